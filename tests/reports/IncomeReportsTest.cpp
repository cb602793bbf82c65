/*
 * Tests the year, quarter, month and day income reports built from orders the fixture inserts.
 * Each test fills the order table, calls one Build…Income function with the fixture's store, and
 * checks the report's title, its found flag and its grid: cell texts, merged spans, colours and
 * centred columns. rows copies a block of cell texts so whole rows compare at once. merged looks
 * for a span that starts at one cell and ends at a given column.
 */
#include "reports/IncomeReports.h"
#include "reports/ReportFixture.h"

namespace {

class IncomeReportsTest : public ReportFixture {};

// Column texts of rows first..last.
QList<QStringList> rows(const ReportGrid& grid, int first, int last)
{
    QList<QStringList> texts;
    // Both row bounds are included.
    for (int row = first; row <= last; ++row) {
        QStringList cells;
        for (int column = 0; column < grid.columnCount(); ++column)
            cells.append(grid.text(row, column));
        texts.append(cells);
    }
    return texts;
}

bool merged(const ReportGrid& grid, int row, int first, int last)
{
    for (const ReportGrid::Span& span : grid.spans()) {
        // The span must start exactly at first and end exactly at last; a wider or shifted span
        // does not match.
        if (span.row == row && span.column == first && span.column + span.columnSpan - 1 == last)
            return true;
    }
    return false;
}

TEST_F(IncomeReportsTest, YearWithThreeMonthsShowsTheirRowsAndNineMissing)
{
    addOrder("2016-01-05 10:00:00", 10);
    addOrder("2016-01-20 12:30:00", 10);
    addOrder("2016-01-21 12:30:00", 10);
    addOrder("2016-03-01 00:00:00", 1);
    addOrder("2016-11-30 23:59:59", 40);
    // The 2017 order lies outside the year.
    addOrder("2017-01-01 00:00:00", 500);
    const IncomeReport report = BuildYearIncome(store, "2016");
    ASSERT_TRUE(report.found);
    const ReportGrid& grid = report.grid;
    EXPECT_EQ(report.title, "2016年 年报表");
    ASSERT_EQ(grid.rowCount(), 8); // title, header, 3 months, empty, 2 total rows
    // January sums three orders of 10: income 30, count 3, average 10.
    EXPECT_EQ(rows(grid, 0, 4), (QList<QStringList>{{"2016年 年报表", "", "", ""},
                                                     {"月份", "月收入", "月点单数量", "平均点单价格"},
                                                     {"2016-01", "30", "3", "10"},
                                                     {"2016-03", "1", "1", "1"},
                                                     {"2016-11", "40", "1", "40"}}));
    EXPECT_TRUE(merged(grid, 0, 0, 3));
    // Row 5 is the empty row, merged across all four columns.
    EXPECT_TRUE(merged(grid, 5, 0, 3));
    EXPECT_EQ(grid.text(6, 0), "本年度总计收入：71");
    EXPECT_TRUE(merged(grid, 6, 0, 1));
    // Three months have data, so 12 - 3 = 9 are missing; the total shares its row with this note
    // and spans only two columns.
    EXPECT_EQ(grid.text(6, 2), "本年度有9个月的数据缺损");
    EXPECT_EQ(grid.text(7, 0), "年度总点单数量：5");
    // 71 over 5 orders is 14.2.
    EXPECT_EQ(grid.text(7, 2), "年度点单均价：14.2");
    // Income cells are red and count cells blue; the empty row has no colour.
    EXPECT_EQ(grid.colourAt(2, 1), QColor(Qt::red));
    EXPECT_EQ(grid.colourAt(4, 2), QColor(Qt::blue));
    EXPECT_FALSE(grid.colourAt(5, 1).isValid());
    EXPECT_TRUE(grid.isCentred(0) && grid.isCentred(1) && !grid.isCentred(2));
}

TEST_F(IncomeReportsTest, YearWithEveryMonthPutsTheTotalOverTheWholeRow)
{
    // Month m gets one order of m, so the total is 1 + 2 + ... + 12 = 78.
    for (int month = 1; month <= 12; ++month)
        addOrder(QStringLiteral("2016-%1-10 10:00:00").arg(month, 2, 10, QLatin1Char('0')), month);
    const IncomeReport report = BuildYearIncome(store, "2016");
    // The rows are the title, the header, twelve months, the empty row and two total rows.
    ASSERT_EQ(report.grid.rowCount(), 17);
    // With no month missing there is no note, so the total spans the whole row.
    EXPECT_TRUE(merged(report.grid, 15, 0, 3));
    EXPECT_EQ(report.grid.text(15, 0), "本年度总计收入：78");
    EXPECT_EQ(report.grid.text(15, 2), "");
}

TEST_F(IncomeReportsTest, APeriodWithoutOrdersKeepsTitleAndHeaderOnly)
{
    // The only order lies outside every period asked for below.
    addOrder("2015-05-03 09:30:05", 18);
    const struct {
        IncomeReport report;
        const char* title;
    } cases[] = {{BuildYearIncome(store, "2016"), "2016年 年报表"},
                 {BuildQuarterIncome(store, "2015", "1"), "2015年1季度报表"},
                 {BuildMonthIncome(store, "2015", "6"), "2015年6月 月报表"},
                 {BuildDayIncome(store, QDate(2015, 5, 4)), "2015年5月4日 点单报表"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(c.report.found) << c.title;
        EXPECT_EQ(c.report.grid.rowCount(), 2) << c.title;
        EXPECT_EQ(c.report.grid.text(0, 0), c.title);
        // A report without data makes no chart bytes.
        EXPECT_TRUE(c.report.chartBytes.isEmpty()) << c.title;
    }
}

TEST_F(IncomeReportsTest, FourthQuarterTakesOctoberToDecember)
{
    addOrder("2016-09-30 23:59:59", 1000);
    addOrder("2016-10-01 00:00:00", 10);
    addOrder("2016-12-31 23:59:59", 20);
    // The September and January orders lie just outside the quarter.
    addOrder("2017-01-01 00:00:01", 2000);
    const IncomeReport report = BuildQuarterIncome(store, "2016", "4");
    ASSERT_TRUE(report.found);
    EXPECT_EQ(report.title, "2016年4季度报表");
    EXPECT_EQ(rows(report.grid, 2, 3), (QList<QStringList>{{"2016-10", "10", "1", "10"}, {"2016-12", "20", "1", "20"}}));
    EXPECT_EQ(report.grid.text(5, 0), "本季度总计收入：30");
    // November has no order, the one missing month; 30 over 2 orders averages 15.
    EXPECT_EQ(report.grid.text(5, 2), "本季度有1个月的数据缺损");
    EXPECT_EQ(report.grid.text(6, 2), "季度点单均价：15");
}

TEST_F(IncomeReportsTest, MonthCountsMissingDaysOfItsLength)
{
    // February of a leap year: orders on 20 of its 29 days.
    for (int day = 1; day <= 20; ++day)
        addOrder(QStringLiteral("2016-02-%1 12:00:00").arg(day, 2, 10, QLatin1Char('0')), day);
    IncomeReport report = BuildMonthIncome(store, "2016", "2");
    ASSERT_TRUE(report.found);
    EXPECT_EQ(report.title, "2016年2月 月报表");
    EXPECT_EQ(rows(report.grid, 1, 2), (QList<QStringList>{{"日期", "日收入", "日点单数量", "平均点单价格"},
                                                            {"2016-02-01", "1", "1", "1"}}));
    // Rows 2 to 21 hold the 20 days and row 22 is empty, so the total and its note sit on row 23:
    // 29 - 20 = 9 missing days.
    EXPECT_EQ(report.grid.text(23, 2), "本月有9日的数据缺损");

    // These days have two digits and need no padding.
    for (int day = 21; day <= 29; ++day)
        addOrder(QStringLiteral("2016-02-%1 12:00:00").arg(day), 1);
    report = BuildMonthIncome(store, "2016", "2");
    // 2 + 29 + 1 + 2 rows; the total is 210 for days 1 to 20 plus nine orders of 1, giving 219,
    // and with no gap it spans the whole row.
    ASSERT_EQ(report.grid.rowCount(), 34);
    EXPECT_EQ(report.grid.text(32, 0), "本月总计收入：219");
    EXPECT_TRUE(merged(report.grid, 32, 0, 3));
    EXPECT_EQ(report.grid.text(33, 0), "月总点单数量：29");
}

TEST_F(IncomeReportsTest, DayReportListsOrdersAfterMidnightUpToTheNext)
{
    addOrder("2016-05-03 00:00:00", 100); // belongs to no day report
    addOrder("2016-05-03 12:05:00", 3);
    // Inserted after the 12:05 order but listed before it, since rows follow the time of day.
    addOrder("2016-05-03 09:30:05", 3);
    addOrder("2016-05-03 23:59:59", 4);
    // One second past the next midnight is already outside the day.
    addOrder("2016-05-04 00:00:01", 50);
    const IncomeReport report = BuildDayIncome(store, QDate(2016, 5, 3));
    ASSERT_TRUE(report.found);
    EXPECT_EQ(report.chart, IncomeReport::Chart::Hidden);
    const ReportGrid& grid = report.grid;
    EXPECT_EQ(report.title, "2016年5月3日 点单报表");
    EXPECT_EQ(grid.text(1, 0), "时间");
    EXPECT_EQ(grid.text(1, 2), "实付");
    EXPECT_TRUE(merged(grid, 1, 0, 1) && merged(grid, 1, 2, 3));
    ASSERT_EQ(grid.rowCount(), 8);
    // The time text leaves out zero seconds, as 12时5分 shows.
    EXPECT_EQ(rows(grid, 2, 4), (QList<QStringList>{{"2016年5月3日9时30分5秒", "", "3", ""},
                                                     {"2016年5月3日12时5分", "", "3", ""},
                                                     {"2016年5月3日23时59分59秒", "", "4", ""}}));
    EXPECT_TRUE(merged(grid, 3, 0, 1) && merged(grid, 3, 2, 3));
    EXPECT_EQ(grid.colourAt(4, 2), QColor(Qt::red));
    EXPECT_EQ(grid.text(6, 0), "总计收入：10");
    EXPECT_EQ(grid.text(7, 0), "点单数量：3");
    // 10 over 3 orders is 3.33..., shown as 3.3.
    EXPECT_EQ(grid.text(7, 2), "点单均价：3.3");

    // The midnight order still counts in its month.
    EXPECT_EQ(BuildMonthIncome(store, "2016", "5").grid.text(2, 1), "110");
}

TEST_F(IncomeReportsTest, AveragesRoundHalfAwayFromZero)
{
    // 实付 holds whole amounts, so the half shows in the average: 5 over 2 orders.
    addOrder("2016-05-03 09:00:00", 2);
    addOrder("2016-05-03 10:00:00", 3);
    // May 4 has one order of 1 and three of 0, so 1 over 4 is 0.25, which rounds up to 0.3.
    addOrder("2016-05-04 10:00:00", 1);
    addOrder("2016-05-04 11:00:00", 0);
    addOrder("2016-05-04 12:00:00", 0);
    addOrder("2016-05-04 13:00:00", 0);
    const IncomeReport report = BuildMonthIncome(store, "2016", "5");
    EXPECT_EQ(report.grid.text(2, 3), "2.5");
    EXPECT_EQ(report.grid.text(3, 3), "0.3"); // 0.25
    // PadTwo puts a leading zero before a one-digit text and leaves two digits alone.
    EXPECT_EQ(PadTwo("5"), "05");
    EXPECT_EQ(PadTwo("12"), "12");
}

} // namespace
