/*
 * Builds the year, month and day sales statistics as SalesReport values, without any window.
 * startReport makes the title and header rows, fillRows adds the data rows, the coloured columns
 * and the total rows, and periodReport also builds the line chart bytes for the year and month
 * statistics. The Build functions query ReportStore and set SalesReport::chart to tell the window
 * what to do with the chart. CurrentSalesState holds the one program-wide state that the window
 * reads and updates.
 */
#include "reports/SalesStatistics.h"

#include "common/Numbers.h"
#include "reports/LineChartBuilder.h"
#include "storage/ReportStore.h"

namespace {

const QString kTotalAmount = QStringLiteral("总销售额(仅作参考，请以实付金额为准)：");
const QString kTotalCount = QStringLiteral("总销售量：");

// Row 0 holds the title merged across the three columns and row 1 the header; both are centred.
// found stays false, so a report returned straight from here stands for no data.
SalesReport startReport(const QString& title, const QStringList& header)
{
    SalesReport report;
    report.title = title;
    report.grid.setRowCount(2);
    report.grid.mergeRow(0, title);
    report.grid.setRow(1, header);
    report.grid.centreRows(0, 1);
    return report;
}

// Data rows 2..u as three columns, then the total rows.
void fillRows(SalesReport& report, const QList<QStringList>& rows, double amount, const QString& count)
{
    ReportGrid& grid = report.grid;
    const int k = static_cast<int>(rows.size());
    // The grid gets k data rows plus 5: two heading rows, one empty merged row and two total rows.
    // With k = 3 the data fills rows 2..4, u = 4, row 5 is merged and empty, and rows 6 and 7 hold
    // the totals.
    grid.setRowCount(k + 5);
    for (int i = 1; i <= k; ++i)
        grid.setRow(i + 1, rows[i - 1]);
    const int u = k + 1;
    // Only the data rows get colours: column 1 blue, column 2 red.
    grid.colourColumn(1, 2, u, Qt::blue);
    grid.colourColumn(2, 2, u, Qt::red);
    grid.merge(u + 1, 0, 2);
    grid.mergeRow(u + 2, kTotalAmount + numberToText(amount));
    grid.mergeRow(u + 3, kTotalCount + count);
}

// The year and month statistics: grid rows by period and their line chart.
SalesReport periodReport(const QString& title, const QStringList& header, const ReportStore::Totals& totals,
                         const QVector<ReportStore::PeriodRow>& periods, const QChar& unit,
                         const QString& chartTitle)
{
    SalesReport report = startReport(title, header);
    QList<QStringList> rows;
    QStringList labels;
    QStringList amounts;
    QStringList counts;
    double maximum = 0;
    for (const ReportStore::PeriodRow& period : periods) {
        // Each period's sum is rounded to one decimal, and the same rounded text goes into both
        // the grid and the chart.
        const double amount = roundHalfAway(period.sum, 1);
        // The label is the last two characters of the period text plus the unit, so a period
        // ending in 05 with unit 月 gives 05月.
        labels.append(period.period.right(2) + unit);
        amounts.append(numberToText(amount));
        counts.append(QString::number(period.count));
        // The grid row puts the count before the amount, in the header's column order.
        rows.append({labels.back(), counts.back(), amounts.back()});
        // The running maximum goes to AxisTop to set the chart's axis.
        maximum = RaiseMaximum(maximum, amount, period.count);
    }
    fillRows(report, rows, roundHalfAway(totals.sum, 1), QString::number(totals.count));

    LineChartBuilder chart;
    chart.Setup(LineChartLayout::Standard(AxisTop(maximum)));
    chart.AddParagraph(ParagraphAlign::Centre, true, std::nullopt, 16, 45, 10, 500, chartTitle);
    chart.AddSerie(ColourFromRgb(0xFF0000), 2, ColourFromRgb(0xFFA8FF), QStringLiteral("销售额"));
    chart.AddSerie(ColourFromRgb(0x0000FF), 2, ColourFromRgb(0x00E080), QStringLiteral("销售量"));
    chart.SetPeriods(labels);
    chart.AddValues(amounts);
    chart.AddValues(counts);
    // A third value list, an empty one, follows the amount and count lists.
    chart.AddValues({});
    report.chartBytes = chart.Bytes();
    report.found = true;
    return report;
}

} // namespace

SalesState& CurrentSalesState()
{
    static SalesState state;
    return state;
}

SalesReport BuildYearSales(ReportStore& store, const QString& filter, const QString& item, const QString& year)
{
    const QString title = year + QStringLiteral("年 ") + item + QStringLiteral("销售表");
    const QStringList header{QStringLiteral("月份"), QStringLiteral("销售数量"), QStringLiteral("销售金额")};
    // The months hold every line of the year, so their sums are the year's
    // totals: one pass over the year's lines instead of two.
    const QVector<ReportStore::PeriodRow> months = store.YearSalesByMonth(filter, year);
    const ReportStore::Totals totals = ReportStore::SumOf(months);
    // A year with no lines keeps only the title and header rows, and is marked Cleared so that the
    // window empties the line chart file.
    if (totals.count == 0) {
        SalesReport report = startReport(title, header);
        report.chart = SalesReport::Chart::Cleared;
        return report;
    }
    return periodReport(title, header, totals, months, u'月',
                        year + QStringLiteral("年 ") + item + QStringLiteral("销售参考数据"));
}

SalesReport BuildMonthSales(ReportStore& store, const QString& filter, const QString& item,
                            const QString& yearMonth)
{
    const QString title = yearMonth + QStringLiteral("月 ") + item + QStringLiteral("销售表");
    const QStringList header{QStringLiteral("时间"), QStringLiteral("销售数量"), QStringLiteral("销售金额")};
    const ReportStore::Totals totals = store.MonthSalesTotals(filter, yearMonth);
    // An empty month returns the bare report with chart left as Line. The window then shows the
    // no-data message without drawing, and unlike the year statistic it does not empty the file.
    if (totals.count == 0)
        return startReport(title, header);
    return periodReport(title, header, totals, store.MonthSalesByDay(filter, yearMonth), u'日',
                        yearMonth + QStringLiteral("月 ") + item + QStringLiteral("销售参考数据"));
}

SalesReport BuildDaySales(ReportStore& store, const QString& filter, const QString& item, const QString& day)
{
    SalesReport report = startReport(day + item + QStringLiteral("销售表"),
                                     {QStringLiteral("时间"), QStringLiteral("商品名称"), QStringLiteral("销售金额")});
    // The day statistic never has a chart, whether or not data is found.
    report.chart = SalesReport::Chart::Hidden;
    const ReportStore::Totals totals = store.DaySalesTotals(filter, day);
    if (totals.count == 0)
        return report;
    // Quantities are kept as they are: 1.5 kg shows as (1.5) and adds 1.5.
    double quantity = 0;
    QList<QStringList> rows;
    for (const ReportStore::SalesLine& line : store.DaySalesLines(filter, day)) {
        // Each row holds the time, the name with its quantity in brackets, and the amount rounded
        // to one decimal.
        rows.append({line.time, line.name + u'(' + numberToText(line.quantity) + u')',
                     numberToText(roundHalfAway(line.amount, 1))});
        quantity += line.quantity;
    }
    // The total amount comes from DaySalesTotals, while the total quantity is the sum of the
    // listed lines.
    fillRows(report, rows, roundHalfAway(totals.sum, 1), numberToText(quantity));
    report.found = true;
    return report;
}
