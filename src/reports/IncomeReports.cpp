/*
 * Builds the income reports as data. Each Build function queries the ReportStore, fills a
 * four-column ReportGrid and, for the year, quarter and month, produces the chart file bytes. The
 * year, quarter and month reports share one layout: startPeriodReport writes the title and header
 * rows, fillPeriodRows adds one row per period and the totals beneath, and the PeriodWords set
 * supplies the headers and captions. A period whose order count is zero returns right after the
 * header rows, with found false and no chart bytes. The day report lays out its own grid of order
 * times and amounts and has no chart.
 */
#include "reports/IncomeReports.h"

#include "common/DateText.h"
#include "common/Numbers.h"
#include "reports/LineChartBuilder.h"
#include "reports/PieChartFile.h"
#include "storage/ReportStore.h"

#include <cmath>

namespace {

const QColor kIncomeColour = Qt::red;
const QColor kCountColour = Qt::blue;
const ChartColourValue kPieText = ColourFromRgb(0x0060C0);

// The words that differ between the year, quarter and month reports.
struct PeriodWords {
    QString periodHeader;   // 月份 / 日期
    QString incomeHeader;   // 月收入 / 日收入
    QString countHeader;    // 月点单数量 / 日点单数量
    QString totalIncome;    // 本年度总计收入：
    QString missingBefore;  // 本年度有
    QString missingAfter;   // 个月的数据缺损
    QString totalCount;     // 年度总点单数量：
    QString average;        // 年度点单均价：
};

// The mean per order, rounded to one decimal by roundHalfAway; for example, 125 over 4 orders is
// 31.25 before rounding.
QString average(double sum, int count) { return numberToText(roundHalfAway(sum / count, 1)); }

// Rows 0 and 1, as every month, quarter and year report starts.
IncomeReport startPeriodReport(const QString& title, const PeriodWords& words)
{
    IncomeReport report;
    report.title = title;
    // Row 0 is the title merged across the row and row 1 the four column headers; period rows
    // start at row 2.
    report.grid.setRowCount(2);
    report.grid.mergeRow(0, title);
    report.grid.setRow(1, {words.periodHeader, words.incomeHeader, words.countHeader, QStringLiteral("平均点单价格")});
    report.grid.centreRows(0, 1);
    return report;
}

// The period rows and the totals below them.
void fillPeriodRows(IncomeReport& report, const ReportStore::Totals& totals,
                   const QVector<ReportStore::PeriodRow>& rows, int rowCount, int periodsInTotal,
                   const PeriodWords& words)
{
    ReportGrid& grid = report.grid;
    // rowCount is only a starting size. 17 fits a full year (2 header rows, 12 months, 3 total
    // rows) and 36 fits a 31-day month; the grid grows when more rows arrive and is cut back to d
    // + 4 at the end.
    grid.setRowCount(rowCount);
    // d is the last row written; it starts on the header row, so an empty list leaves it at 1.
    int d = 1;
    for (const ReportStore::PeriodRow& row : rows) {
        ++d;
        if (d >= grid.rowCount())
            grid.setRowCount(d + 1);
        grid.setRow(d, {row.period, numberToText(row.sum), QString::number(row.count), average(row.sum, row.count)});
    }
    // Colours columns 1 and 2 from row 2 down to d.
    grid.colourColumn(1, 2, d, kIncomeColour);
    grid.colourColumn(2, 2, d, kCountColour);
    grid.setRowCount(std::max(grid.rowCount(), d + 4));
    // Row d + 1 is merged across all four columns as a blank separator.
    grid.merge(d + 1, 0, 3);
    // The number of periods without a row: a year with rows for 9 months ends with d = 10, so 12 +
    // 1 - 10 = 3 months are reported as missing.
    const int missing = periodsInTotal + 1 - d;
    const QString income = words.totalIncome + numberToText(totals.sum);
    // With gaps, the income total shares row d + 2 with the missing note (columns 0-1 and 2-3);
    // without gaps, it spans the whole row.
    if (missing != 0) {
        grid.merge(d + 2, 0, 1);
        grid.setText(d + 2, 0, income);
        grid.merge(d + 2, 2, 3);
        grid.setText(d + 2, 2, words.missingBefore + QString::number(missing) + words.missingAfter);
    } else {
        grid.mergeRow(d + 2, income);
    }
    grid.merge(d + 3, 0, 1);
    grid.setText(d + 3, 0, words.totalCount + QString::number(totals.count));
    grid.merge(d + 3, 2, 3);
    grid.setText(d + 3, 2, words.average + average(totals.sum, totals.count));
    // Trims rows left over from the starting size, so the grid ends at the totals row d + 3.
    grid.setRowCount(d + 4);
}

// Settings for one pie. titleY, centreY and legendY are the same for both pies, so only their
// horizontal places differ.
PieSettings pie(const QString& title, int titleX, int centreX, int legendX, const QList<qint64>& values,
                const QStringList& names, bool open)
{
    PieSettings p;
    p.title = title;
    p.titleX = titleX;
    p.titleY = 20;
    p.titleSize = 16;
    p.titleBold = true;
    p.titleColour = kPieText;
    p.values = values;
    p.names = names;
    p.colours = PieColourTable();
    // Twelve entries for showNames and open, one for each possible month; open applies the same
    // flag to every sector.
    p.showNames = QList<bool>(12, true);
    p.open = QList<bool>(12, open);
    p.centreX = centreX;
    p.centreY = 160;
    p.legendX = legendX;
    p.legendY = 40;
    return p;
}

// The pie pair of the year and quarter reports.
QByteArray pieChart(const QVector<ReportStore::PeriodRow>& rows, const QString& incomeTitle,
                    const QString& countTitle, int pie1TitleX, int pie1CentreX, bool open)
{
    QList<qint64> income;
    QList<qint64> counts;
    QStringList labels;
    for (const ReportStore::PeriodRow& row : rows) {
        // The label is the period's last two characters plus 月; a period ending in 07 becomes 07月.
        labels.append(row.period.right(2) + u'月');
        // Pie values are whole numbers: std::trunc drops the fraction, so 1234.9 becomes 1234.
        income.append(static_cast<qint64>(std::trunc(row.sum)));
        counts.append(row.count);
    }
    PieChartSettings settings;
    settings.background = ColourFromRgb(0xD5EAFF);
    settings.sectorTextColour = kPieText;
    settings.legendTextColour = kPieText;
    settings.percentMode = QStringLiteral("num");
    settings.pies[0] = pie(incomeTitle, pie1TitleX, pie1CentreX, 420, income, labels, open);
    // The count pie sits at fixed places on the right; only the income pie's title and centre
    // differ between the year and quarter reports.
    settings.pies[1] = pie(countTitle, 580, 680, 880, counts, labels, open);
    return PieChartBytes(settings);
}

const PeriodWords kYearWords{QStringLiteral("月份"), QStringLiteral("月收入"), QStringLiteral("月点单数量"),
                             QStringLiteral("本年度总计收入："), QStringLiteral("本年度有"),
                             QStringLiteral("个月的数据缺损"), QStringLiteral("年度总点单数量："),
                             QStringLiteral("年度点单均价：")};
const PeriodWords kQuarterWords{QStringLiteral("月份"), QStringLiteral("月收入"), QStringLiteral("月点单数量"),
                                QStringLiteral("本季度总计收入："), QStringLiteral("本季度有"),
                                QStringLiteral("个月的数据缺损"), QStringLiteral("季度总点单数量："),
                                QStringLiteral("季度点单均价：")};
const PeriodWords kMonthWords{QStringLiteral("日期"), QStringLiteral("日收入"), QStringLiteral("日点单数量"),
                              QStringLiteral("本月总计收入："), QStringLiteral("本月有"),
                              QStringLiteral("日的数据缺损"), QStringLiteral("月总点单数量："),
                              QStringLiteral("月点单均价：")};

} // namespace

// rightJustified pads on the left but never truncates, so "7" becomes "07" and "123" stays "123".
QString PadTwo(const QString& text) { return text.rightJustified(2, u'0'); }

IncomeReport BuildYearIncome(ReportStore& store, const QString& year)
{
    IncomeReport report = startPeriodReport(year + QStringLiteral("年 年报表"), kYearWords);
    // The months hold every order of the year, so their sums are the year's
    // totals: one pass over the year's orders instead of two.
    const QVector<ReportStore::PeriodRow> rows = store.YearIncomeByMonth(year);
    const ReportStore::Totals totals = ReportStore::SumOf(rows);
    if (totals.count == 0)
        return report;
    // Twelve periods with a starting size of 17; the year passes true for the pies' open flag,
    // where the quarter passes false.
    fillPeriodRows(report, totals, rows, 17, 12, kYearWords);
    report.chartBytes = pieChart(rows, year + QStringLiteral("年 年收入参考"), year + QStringLiteral("年 开单数量参考"),
                                 140, 210, true);
    report.found = true;
    return report;
}

IncomeReport BuildQuarterIncome(ReportStore& store, const QString& year, const QString& quarter)
{
    IncomeReport report = startPeriodReport(year + u'年' + quarter + QStringLiteral("季度报表"), kQuarterWords);
    // A quarter covers months 3q-2 to 3q. start is the first of these and stop the month after the
    // last: quarter 2 gives year-04 and year-07, and quarter 4 gives year-10 and year-13.
    const int q = textToInt(quarter);
    const QString start = year + u'-' + PadTwo(QString::number(q * 3 - 2));
    const QString stop = year + u'-' + PadTwo(QString::number(q * 3 + 1));
    // Totals are queried first, so an empty quarter skips the per-month query.
    const ReportStore::Totals totals = store.QuarterIncomeTotals(start, stop);
    if (totals.count == 0)
        return report;
    const QVector<ReportStore::PeriodRow> rows = store.QuarterIncomeByMonth(start, stop);
    // Three periods, so a quarter with rows for two months reports one missing month (3 + 1 - 3).
    fillPeriodRows(report, totals, rows, 16, 3, kQuarterWords);
    report.chartBytes = pieChart(rows, year + u'年' + quarter + QStringLiteral("季度收入参考"),
                                 year + u'年' + quarter + QStringLiteral("季度开单数量参考"), 100, 190, false);
    report.found = true;
    return report;
}

IncomeReport BuildMonthIncome(ReportStore& store, const QString& year, const QString& month)
{
    IncomeReport report = startPeriodReport(year + u'年' + month + QStringLiteral("月 月报表"), kMonthWords);
    // Set before the early return, so Present passes true to ShowGrid even for an empty month, as
    // it does for the pie reports.
    report.chart = IncomeReport::Chart::Line;
    const QString ym = year + u'-' + PadTwo(month);
    const ReportStore::Totals totals = store.MonthIncomeTotals(ym);
    if (totals.count == 0)
        return report;
    const QVector<ReportStore::PeriodRow> rows = store.MonthIncomeByDay(ym);
    // daysInMonth sets the number of periods, for example 29 for a leap-year February, so missing
    // days are counted against the real length of the month.
    const int days = QDate(textToInt(year), textToInt(month), 1).daysInMonth();
    fillPeriodRows(report, totals, rows, 36, days, kMonthWords);

    QStringList labels;
    QStringList income;
    QStringList counts;
    double maximum = 0;
    for (const ReportStore::PeriodRow& row : rows) {
        labels.append(row.period.right(2) + u'日');
        income.append(numberToText(row.sum));
        counts.append(QString::number(row.count));
        // One maximum tracks both amounts and counts. Starting from 0, a day of 250.5 with 6
        // orders raises it to 250, and AxisTop then rounds 250 up to 300.
        maximum = RaiseMaximum(maximum, row.sum, row.count);
    }
    LineChartBuilder chart;
    chart.Setup(LineChartLayout::Standard(AxisTop(maximum)));
    chart.AddParagraph(ParagraphAlign::Centre, true, std::nullopt, 16, 45, 10, 500,
                       year + u'年' + month + QStringLiteral("月份 参考数据"));
    chart.AddSerie(ColourFromRgb(0xFF0000), 2, ColourFromRgb(0xFFA8FF), QStringLiteral("月实付总额"));
    chart.AddSerie(ColourFromRgb(0x0000FF), 2, ColourFromRgb(0x00E080), QStringLiteral("月点单数量"));
    chart.SetPeriods(labels);
    chart.AddValues(income);
    chart.AddValues(counts);
    // An empty third list still gives every period a third value, "0", because AddValues fills
    // missing entries with 0.
    chart.AddValues({});
    report.chartBytes = chart.Bytes();
    report.found = true;
    return report;
}

IncomeReport BuildDayIncome(ReportStore& store, const QDate& day)
{
    IncomeReport report;
    // The day report lists orders only, so Present neither shows nor writes a chart.
    report.chart = IncomeReport::Chart::Hidden;
    const QString dt = dateText(day);
    report.title = dt + QStringLiteral(" 点单报表");
    ReportGrid& grid = report.grid;
    grid.setRowCount(2);
    grid.mergeRow(0, report.title);
    // Each order row below merges columns 0-1 for the time and 2-3 for the amount, the same split
    // as this header row.
    grid.merge(1, 0, 1);
    grid.setText(1, 0, QStringLiteral("时间"));
    grid.merge(1, 2, 3);
    grid.setText(1, 2, QStringLiteral("实付"));
    grid.centreRows(0, 1);

    const ReportStore::Totals totals = store.DayIncomeTotals(dt);
    if (totals.count == 0)
        return report;
    const QVector<ReportStore::OrderRow> orders = store.DayOrders(dt);
    // orders + 5 rows: 2 header rows, one per order, a separator, the total row and the count row;
    // the b + 4 below gives the same number.
    grid.setRowCount(static_cast<int>(orders.size()) + 5);
    int b = 1;
    for (const ReportStore::OrderRow& order : orders) {
        ++b;
        grid.merge(b, 0, 1);
        grid.merge(b, 2, 3);
        grid.setText(b, 0, dateTimeText(order.time));
        grid.setText(b, 2, numberToText(order.paid));
    }
    // Column 2 starts the merged amount cells; they are coloured from row 2 to b.
    grid.colourColumn(2, 2, b, kIncomeColour);
    grid.setRowCount(b + 4);
    grid.merge(b + 1, 0, 3);
    // Unlike the period reports there is no missing-data note, so the income total always spans
    // the whole row.
    grid.mergeRow(b + 2, QStringLiteral("总计收入：") + numberToText(totals.sum));
    grid.merge(b + 3, 0, 1);
    grid.setText(b + 3, 0, QStringLiteral("点单数量：") + QString::number(totals.count));
    grid.merge(b + 3, 2, 3);
    grid.setText(b + 3, 2, QStringLiteral("点单均价：") + average(totals.sum, totals.count));
    report.found = true;
    return report;
}
