/*
 * Loads the menu items and keeps five parallel lists of them, so one index names, prices, codes,
 * letters and units the same item. `fill` clears all five lists first, so a reload never keeps
 * stale entries.
 */
#include "session/MenuCatalogue.h"

#include "common/Numbers.h"
#include "storage/MenuStore.h"
#include "storage/Connection.h"

void MenuCatalogue::load(Connection& db) { fill(MenuStore(db).LoadMenuItems()); }

void MenuCatalogue::fill(const QVector<MenuItem>& items)
{
    names.clear();
    prices.clear();
    codes.clear();
    letters.clear();
    units.clear();
    for (const MenuItem& item : items) {
        names << item.name;
        prices << singleToText(item.price);
        codes << item.code;
        letters << item.letters;
        units << item.unit;
    }
}
