#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>

class Connection;

// The report queries: they only read 存单 and 存单详单. A query that fails
// reads as no rows.
class ReportStore {
public:
    explicit ReportStore(Connection& db) : m_db(db) {}

    struct Totals {
        int count = 0;
        double sum = 0;
    };
    // One group of a grouped query: its period text (2016-05 or 2016-05-03).
    struct PeriodRow {
        QString period;
        int count = 0;
        double sum = 0;
    };
    struct OrderRow {
        QDateTime time;
        double paid = 0;
    };
    struct SalesLine {
        QString time; // 2016-05-03 09:30:05
        QString name;
        double quantity = 0;
        double amount = 0;
    };

    // The totals of a set of periods.
    static Totals SumOf(const QVector<PeriodRow>& rows);

    // Income of 存单 (sum of 实付). Year Y; quarter months from start up to,
    // not including, stop (both yyyy-mm); month ym (yyyy-mm); day Dt (2016年5月3日).
    QVector<PeriodRow> YearIncomeByMonth(const QString& year);
    Totals QuarterIncomeTotals(const QString& start, const QString& stop);
    QVector<PeriodRow> QuarterIncomeByMonth(const QString& start, const QString& stop);
    Totals MonthIncomeTotals(const QString& yearMonth);
    QVector<PeriodRow> MonthIncomeByDay(const QString& yearMonth);
    Totals DayIncomeTotals(const QString& day);
    QVector<OrderRow> DayOrders(const QString& day);

    // The filter fragment of the sales statistics: empty for all items, else
    // the lines of the one item (its name quoted, apostrophes included).
    static QString SalesFilter(const QString& itemName);

    // Line sales of 存单详单 (sum of 小计), under a SalesFilter fragment.
    QVector<PeriodRow> YearSalesByMonth(const QString& filter, const QString& year);
    Totals MonthSalesTotals(const QString& filter, const QString& yearMonth);
    QVector<PeriodRow> MonthSalesByDay(const QString& filter, const QString& yearMonth);
    Totals DaySalesTotals(const QString& filter, const QString& day);
    QVector<SalesLine> DaySalesLines(const QString& filter, const QString& day);

private:
    // count in field countField, sum in sumField of the first row.
    Totals totals(const QString& statement);
    // The months of `year` that have rows, in order, each from monthTotals(yyyy-mm).
    QVector<PeriodRow> byMonth(const QString& year, const std::function<Totals(const QString&)>& monthTotals);
    // Rows in ascending period order, whatever order the engine returns.
    QVector<PeriodRow> periods(const QString& statement, int periodField, int countField, int sumField);

    Connection& m_db;
};
