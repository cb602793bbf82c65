/*
 * Lets the items grid read and write an OrderLine's four texts by column index; any other column
 * reads as empty text and is ignored on write.
 */
#include "storage/OrderRecord.h"

QString OrderLine::cell(int column) const
{
    switch (column) {
    case NameColumn: return name;
    case QuantityColumn: return quantity;
    case UnitColumn: return unit;
    case AmountColumn: return amount;
    default: return QString();
    }
}

void OrderLine::setCell(int column, const QString& text)
{
    switch (column) {
    case NameColumn: name = text; break;
    case QuantityColumn: quantity = text; break;
    case UnitColumn: unit = text; break;
    case AmountColumn: amount = text; break;
    default: break;
    }
}
