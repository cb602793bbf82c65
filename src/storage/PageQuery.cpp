#include "storage/PageQuery.h"

QString whereFromFilter(const QString& filter)
{
    if (filter.isEmpty())
        return {};
    return QStringLiteral(" where") + filter.mid(4);
}

QString pageQuery(const QString& table, const QString& filter, int upper, int take)
{
    return QStringLiteral("select top ") + QString::number(take) + QStringLiteral(" * from (select top ")
        + QString::number(upper) + QStringLiteral(" * from ") + table + whereFromFilter(filter)
        + QStringLiteral(" order by [id])order by [id] desc");
}
