/*
 * Refills a combo box with the unit names, leaving it empty when the read gives nothing.
 */
#include "reference/UnitList.h"

#include "storage/NameListStore.h"
#include "storage/Connection.h"

#include <QComboBox>

void FillUnitList(QComboBox* box, Connection& db)
{
    box->clear();
    box->addItems(NameListStore(db).ReadNames(NameListKind::Units).value_or(QStringList()));
}
