#pragma once

#include "reports/ReportGrid.h"

#include <QByteArray>
#include <QDate>
#include <QString>

class ReportStore;

// What one income report shows: the grid, its title and its chart.
struct IncomeReport {
    enum class Chart { Hidden, Pie, Line };

    bool found = false; // false: the period has no orders
    QString title;
    ReportGrid grid{4};
    Chart chart = Chart::Pie;
    // The chart file to write when found: the pie file (year, quarter) or the
    // line chart file (month); empty for the day report.
    QByteArray chartBytes;
};

// The report procedures without their window: each runs its queries and
// builds the grid and the chart file.
IncomeReport BuildYearIncome(ReportStore& store, const QString& year);
IncomeReport BuildQuarterIncome(ReportStore& store, const QString& year, const QString& quarter);
IncomeReport BuildMonthIncome(ReportStore& store, const QString& year, const QString& month);
IncomeReport BuildDayIncome(ReportStore& store, const QDate& day);

// "5" gives "05"; "12" stays.
QString PadTwo(const QString& text);
