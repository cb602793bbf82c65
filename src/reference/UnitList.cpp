#include "reference/UnitList.h"

#include "storage/NameListStore.h"
#include "storage/engine/Database.h"

#include <QComboBox>

void FillUnitList(QComboBox* box, Database& db)
{
    box->clear();
    box->addItems(NameListStore(db).ReadNames(NameListKind::Units).value_or(QStringList()));
}
