#include "storage/DatabaseBackup.h"

#include "storage/Connection.h"

#include <cmath>

bool BookFigures::sameBooks(const BookFigures& other) const
{
    // Both sums run over the same rows in the same order; the margin only
    // absorbs the last bit of a long sum.
    return orders == other.orders && lastOrder == other.lastOrder
        && std::abs(total - other.total) <= 1e-7 + 1e-12 * std::abs(total);
}

std::optional<BookFigures> ReadBookFigures(Connection& db)
{
    if (!db.openQuery(QStringLiteral("select count(*),sum(实付),max(时间) from 存单")))
        return std::nullopt;
    BookFigures figures;
    figures.orders = db.number(0) > 0 ? static_cast<qint64>(db.number(0)) : 0;
    figures.total = db.number(1);
    figures.lastOrder = db.dateTime(2);
    db.closeQuery();
    return figures;
}
