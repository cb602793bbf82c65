/*
 * Reads income reports from 存单 (实付 per order) and sales reports from 存单详单 (小计 per line), by year,
 * quarter, month and day. Each report has a totals form, read as one count and sum by totals(),
 * and a list form. Lists are read by periods() from a grouped query, by byMonth one query per
 * month, or as raw rows for a day. Periods are yyyy-mm or yyyy-mm-dd texts, so their text order is
 * date order. Sales statements splice the SalesFilter fragment in right after "where".
 */
#include "storage/ReportStore.h"

#include "storage/Connection.h"
#include "storage/SqlQuoting.h"

#include <algorithm>

namespace {

QString dayRange(const QString& column, const QString& day)
{
    // The day text is joined directly to the hour parts for cdate to read. The range runs from
    // strictly after 0时0分0秒 up to and including 23时59分59秒.
    return column + QStringLiteral(">cdate('") + day + QStringLiteral("0时0分0秒') and ") + column
        + QStringLiteral("<=cdate('") + day + QStringLiteral("23时59分59秒')");
}

} // namespace

ReportStore::Totals ReportStore::totals(const QString& statement)
{
    Totals result;
    // A failed open or an empty result leaves the zero Totals; closeQuery below runs in either
    // case.
    if (m_db.openQuery(statement) && !m_db.atEnd()) {
        result.count = m_db.integer(0);
        // Column 0 must hold the count and column 1 the sum; every statement passed here selects
        // count(*) first.
        result.sum = m_db.number(1);
    }
    m_db.closeQuery();
    return result;
}

// Adds up a list's own rows, so the total shown matches those rows without running another query.
ReportStore::Totals ReportStore::SumOf(const QVector<PeriodRow>& rows)
{
    Totals sum;
    for (const PeriodRow& row : rows) {
        sum.count += row.count;
        sum.sum += row.sum;
    }
    return sum;
}

// A year's months one query each: each reads its own range of the time
// index, where one grouped query would sort the whole year's rows by month.
QVector<ReportStore::PeriodRow> ReportStore::byMonth(const QString& year,
                                                     const std::function<Totals(const QString&)>& monthTotals)
{
    QVector<PeriodRow> rows;
    for (int month = 1; month <= 12; ++month) {
        // rightJustified pads the month to two digits, so month 3 gives "03", which matches
        // format(...,'yyyy-mm').
        const QString yearMonth = year + u'-' + QString::number(month).rightJustified(2, u'0');
        const Totals totals = monthTotals(yearMonth);
        // Months with nothing in them are left out, so the list can have fewer than 12 rows.
        if (totals.count > 0)
            rows.append({yearMonth, totals.count, totals.sum});
    }
    return rows;
}

QVector<ReportStore::PeriodRow> ReportStore::periods(const QString& statement, int periodField,
                                                     int countField, int sumField)
{
    QVector<PeriodRow> rows;
    if (m_db.openQuery(statement)) {
        for (; !m_db.atEnd(); m_db.moveNext())
            rows.append({m_db.text(periodField), m_db.integer(countField), m_db.number(sumField)});
    }
    m_db.closeQuery();
    // Grouped rows arrive in whatever order the database gives. Sorting the period texts puts them
    // in date order, and stable_sort keeps equal periods in the order they came.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PeriodRow& a, const PeriodRow& b) { return a.period < b.period; });
    return rows;
}

QVector<ReportStore::PeriodRow> ReportStore::YearIncomeByMonth(const QString& year)
{
    return byMonth(year, [this](const QString& yearMonth) { return MonthIncomeTotals(yearMonth); });
}

ReportStore::Totals ReportStore::QuarterIncomeTotals(const QString& start, const QString& stop)
{
    // start is inclusive and stop exclusive, and both are yyyy-mm texts compared as strings. So a
    // start of month 01 and a stop of month 04 of one year cover months 01 to 03.
    return totals(QStringLiteral("select count(*),sum(实付) from 存单 where format(时间,'yyyy-mm')>='") + start
                  + QStringLiteral("'and format(时间,'yyyy-mm')<'") + stop + u'\'');
}

QVector<ReportStore::PeriodRow> ReportStore::QuarterIncomeByMonth(const QString& start, const QString& stop)
{
    // 1, 0, 2: this statement selects the count, the period and the sum, in that order.
    return periods(QStringLiteral("select count(*),format(时间,'yyyy-mm'),sum(实付) from 存单 where "
                                  "format(时间,'yyyy-mm')>='")
                       + start + QStringLiteral("'and format(时间,'yyyy-mm')<'") + stop
                       + QStringLiteral("'  group by format(时间,'yyyy-mm')"),
                   1, 0, 2);
}

ReportStore::Totals ReportStore::MonthIncomeTotals(const QString& yearMonth)
{
    return totals(QStringLiteral("select count(*),sum(实付) from 存单  where format(时间,'yyyy-mm')='")
                  + yearMonth + u'\'');
}

QVector<ReportStore::PeriodRow> ReportStore::MonthIncomeByDay(const QString& yearMonth)
{
    return periods(QStringLiteral("select count(*),format(时间,'yyyy-mm-dd'),sum(实付) from 存单 where "
                                  "format(时间,'yyyy-mm')='")
                       + yearMonth + QStringLiteral("' group by format(时间,'yyyy-mm-dd')"),
                   1, 0, 2);
}

ReportStore::Totals ReportStore::DayIncomeTotals(const QString& day)
{
    return totals(QStringLiteral("select count(*),sum(实付) from 存单 where ") + dayRange(QStringLiteral("时间"), day));
}

QVector<ReportStore::OrderRow> ReportStore::DayOrders(const QString& day)
{
    QVector<OrderRow> rows;
    // Each row is one order's 时间 and 实付, in time order.
    if (m_db.openQuery(QStringLiteral("select 时间,实付 from 存单 where ") + dayRange(QStringLiteral("时间"), day)
                       + QStringLiteral(" order by 时间"))) {
        for (; !m_db.atEnd(); m_db.moveNext())
            rows.append({m_db.dateTime(0), m_db.number(1)});
    }
    m_db.closeQuery();
    return rows;
}

QString ReportStore::SalesFilter(const QString& itemName)
{
    // An empty item name gives an empty filter, which leaves "where" directly before the date
    // condition.
    if (itemName.isEmpty())
        return QString();
    // The fragment ends in "and" with no trailing space; each sales statement adds the space
    // before its next condition.
    return QStringLiteral("菜名='") + sqlText(itemName) + QStringLiteral("'and");
}

QVector<ReportStore::PeriodRow> ReportStore::YearSalesByMonth(const QString& filter, const QString& year)
{
    // filter is captured by reference, which holds because byMonth calls the lambda before
    // returning.
    return byMonth(year, [this, &filter](const QString& yearMonth) { return MonthSalesTotals(filter, yearMonth); });
}

ReportStore::Totals ReportStore::MonthSalesTotals(const QString& filter, const QString& yearMonth)
{
    return totals(QStringLiteral("select count(*),sum(小计) from 存单详单 where ") + filter
                  + QStringLiteral(" format(销售时间,'yyyy-mm')='") + yearMonth + u'\'');
}

QVector<ReportStore::PeriodRow> ReportStore::MonthSalesByDay(const QString& filter, const QString& yearMonth)
{
    // 0, 1, 2: here the period is selected first, then the count and the sum.
    return periods(QStringLiteral("select format(销售时间,'yyyy-mm-dd'),count(*),sum(小计) from 存单详单 where ")
                       + filter + QStringLiteral(" format(销售时间,'yyyy-mm')='") + yearMonth
                       + QStringLiteral("'  group by format(销售时间,'yyyy-mm-dd')"),
                   0, 1, 2);
}

ReportStore::Totals ReportStore::DaySalesTotals(const QString& filter, const QString& day)
{
    return totals(QStringLiteral("select count(*),sum(小计) from 存单详单 where ") + filter + QStringLiteral("  ")
                  + dayRange(QStringLiteral("销售时间"), day));
}

QVector<ReportStore::SalesLine> ReportStore::DaySalesLines(const QString& filter, const QString& day)
{
    QVector<SalesLine> lines;
    // Each line gives its 销售时间 as text, its name, its quantity and its 小计, ordered by sale time.
    if (m_db.openQuery(QStringLiteral("select 销售时间,菜名,数量,小计 from 存单详单 where ") + filter
                       + QStringLiteral(" ") + dayRange(QStringLiteral("销售时间"), day)
                       + QStringLiteral(" order by 销售时间"))) {
        for (; !m_db.atEnd(); m_db.moveNext())
            lines.append({m_db.text(0), m_db.text(1), m_db.number(2), m_db.number(3)});
    }
    m_db.closeQuery();
    return lines;
}
