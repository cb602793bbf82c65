/*
 * Builds sales reports straight from a ReportStore through BuildYearSales, BuildMonthSales and
 * BuildDaySales, with no window involved. It checks their titles, grid texts, colours, chart kind
 * and chart bytes, and dataRows reduces a grid to its data rows so they can be compared as lists.
 */
#include "reports/SalesStatistics.h"
#include "reports/ReportFixture.h"

namespace {

class SalesStatisticsTest : public ReportFixture {};

// Rows 0 and 1 are headings and the last three rows are the footer, so a grid of seven rows yields
// rows 2 and 3.
QList<QStringList> dataRows(const ReportGrid& grid)
{
    QList<QStringList> texts;
    for (int row = 2; row < grid.rowCount() - 3; ++row)
        texts.append({grid.text(row, 0), grid.text(row, 1), grid.text(row, 2)});
    return texts;
}

TEST_F(SalesStatisticsTest, YearByMonthRoundsRowsAndTotalSeparately)
{
    // Each row rounds on its own: January's 0.05 shows as 0.1 and March's 0.05 + 28 as 28.1, while
    // the total is 28.1, rounded once from 28.1 rather than summed from 0.1 and 28.1. The 2015
    // line is left out, the midnight line counts in March, and period rows count lines, so March
    // shows 2 and the total quantity is 3.
    addLine("2016-01-05 10:00:00", "红烧排骨饭", 1, 0.05);
    addLine("2016-03-05 10:00:00", "红烧排骨饭", 1, 0.05);
    addLine("2016-03-06 00:00:00", "茄子豆角", 2, 28);
    addLine("2015-03-06 10:00:00", "茄子豆角", 2, 28);
    const SalesReport report = BuildYearSales(store, "", "所有商品", "2016");
    ASSERT_TRUE(report.found);
    EXPECT_EQ(report.title, "2016年 所有商品销售表");
    EXPECT_EQ(report.grid.text(1, 0), "月份");
    EXPECT_EQ(dataRows(report.grid), (QList<QStringList>{{"01月", "1", "0.1"}, {"03月", "2", "28.1"}}));
    EXPECT_EQ(report.grid.text(5, 0), "总销售额(仅作参考，请以实付金额为准)：28.1");
    EXPECT_EQ(report.grid.text(6, 0), "总销售量：3");
    EXPECT_EQ(report.grid.colourAt(3, 1), QColor(Qt::blue));
    EXPECT_EQ(report.grid.colourAt(3, 2), QColor(Qt::red));
    EXPECT_EQ(report.chart, SalesReport::Chart::Line);
    EXPECT_TRUE(QString::fromUtf8(report.chartBytes).contains("text=\"2016年 所有商品销售参考数据\""));
}

TEST_F(SalesStatisticsTest, ItemFilterSelectsOnlyThatItemApostropheIncluded)
{
    const QString name = QStringLiteral("Tom's 饭");
    addLine("2016-05-03 10:00:00", name, 1, 10);
    addLine("2016-05-03 11:00:00", name, 1, 12);
    addLine("2016-05-04 11:00:00", "茄子豆角", 2, 28);
    const SalesReport report = BuildMonthSales(store, ReportStore::SalesFilter(name), name, "2016-05");
    ASSERT_TRUE(report.found);
    EXPECT_EQ(report.title, "2016-05月 Tom's 饭销售表");
    EXPECT_EQ(dataRows(report.grid), (QList<QStringList>{{"03日", "2", "22"}}));
    // An empty name gives no filter; otherwise the quoted fragment ends in "and", with no space
    // before it, so that further conditions can follow.
    EXPECT_EQ(ReportStore::SalesFilter(""), "");
    EXPECT_EQ(ReportStore::SalesFilter("饭"), "菜名='饭'and");
}

TEST_F(SalesStatisticsTest, DayListsLinesWithTheirQuantitiesAsTheyAre)
{
    // A day sums the quantities, 2 + 3 + 1.5 = 6.5, and the amounts, 36 + 54 + 27.25 = 117.25,
    // shown as 117.3; the line of 27.25 shows as 27.3.
    addLine("2016-05-03 00:00:00", "红烧排骨饭", 7, 126); // midnight: no day's line
    addLine("2016-05-03 09:30:05", "红烧排骨饭", 2, 36);
    addLine("2016-05-03 12:00:00", "红烧排骨饭", 3, 54);
    addLine("2016-05-03 13:00:00", "空心菜", 1.5, 27.25);
    const SalesReport report = BuildDaySales(store, "", "所有商品", "2016年5月3日");
    ASSERT_TRUE(report.found);
    EXPECT_EQ(report.chart, SalesReport::Chart::Hidden);
    EXPECT_EQ(report.title, "2016年5月3日所有商品销售表");
    EXPECT_EQ(dataRows(report.grid), (QList<QStringList>{{"2016-05-03 09:30:05", "红烧排骨饭(2)", "36"},
                                                          {"2016-05-03 12:00:00", "红烧排骨饭(3)", "54"},
                                                          {"2016-05-03 13:00:00", "空心菜(1.5)", "27.3"}}));
    EXPECT_EQ(report.grid.text(6, 0), "总销售额(仅作参考，请以实付金额为准)：117.3");
    EXPECT_EQ(report.grid.text(7, 0), "总销售量：6.5");
    // The month counts lines, the midnight one included.
    EXPECT_EQ(BuildMonthSales(store, "", "所有商品", "2016-05").grid.text(2, 1), "4");
}

TEST_F(SalesStatisticsTest, AYearWithoutLinesClearsTheChartOthersLeaveIt)
{
    // Only a year with no lines asks for the chart to be cleared; an empty day reports not found
    // and keeps only its two heading rows.
    EXPECT_EQ(BuildYearSales(store, "", "所有商品", "2016").chart, SalesReport::Chart::Cleared);
    EXPECT_NE(BuildMonthSales(store, "", "所有商品", "2016-05").chart, SalesReport::Chart::Cleared);
    const SalesReport day = BuildDaySales(store, "", "所有商品", "2016年5月3日");
    EXPECT_FALSE(day.found);
    EXPECT_EQ(day.grid.rowCount(), 2);
}

} // namespace
