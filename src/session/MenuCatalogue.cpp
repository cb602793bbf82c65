#include "session/MenuCatalogue.h"

#include "common/Numbers.h"
#include "storage/MenuStore.h"
#include "storage/engine/Database.h"

void MenuCatalogue::load(Database& db)
{
    names.clear();
    prices.clear();
    codes.clear();
    letters.clear();
    units.clear();
    for (const MenuItem& item : MenuStore(db).LoadMenuItems()) {
        names << item.name;
        prices << singleToText(item.price);
        codes << item.code;
        letters << item.letters;
        units << item.unit;
    }
}
