/*
 * Turns one page of a list into ranks and a two-level top query: pageRanks clips the page end to
 * the count, and pageQuery reads from whichever end is nearer.
 */
#include "storage/PageQuery.h"

#include <algorithm>

QString whereFromFilter(const QString& filter)
{
    if (filter.isEmpty())
        return {};
    // mid(4) drops the leading " and", so " and x=1" becomes " where x=1".
    return QStringLiteral(" where") + filter.mid(4);
}

PageRanks pageRanks(int upper, int take, int count)
{
    const int last = std::min(upper, count);
    return {std::max(1, last - take + 1), last};
}

PageStatement pageQuery(const QString& table, const QString& filter, int upper, int take, int count)
{
    // From the end, ranks first..last are the first `rows` of the last `depth`.
    const auto [first, last] = pageRanks(upper, take, count);
    const int depth = count - first + 1;
    const int rows = last - first + 1;
    // For count 100 and take 10: upper 20 gives ranks 11..20 and depth 90, read from the start,
    // newest first; upper 95 gives ranks 86..95 and depth 15, read from the end, oldest first.
    if (upper <= depth) {
        return {QStringLiteral("select top ") + QString::number(take) + QStringLiteral(" * from (select top ")
                    + QString::number(upper) + QStringLiteral(" * from ") + table + whereFromFilter(filter)
                    + QStringLiteral(" order by [id])order by [id] desc"),
                true};
    }
    return {QStringLiteral("select top ") + QString::number(rows) + QStringLiteral(" * from (select top ")
                + QString::number(depth) + QStringLiteral(" * from ") + table + whereFromFilter(filter)
                + QStringLiteral(" order by [id] desc) order by [id]"),
            false};
}
