#include "history/HistoryFilter.h"
#include "history/HistoryListing.h"
#include "history/HistoryOrders.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace history_test;

TEST(HistoryFilterTest, FragmentsAndLabels)
{
    struct Case {
        HistoryFilter filter;
        QString fragment;
        QString label;
    };
    const Case cases[] = {
        {HistoryFilter::All(), "", "正在浏览全部数据"},
        {HistoryFilter::Day(QDate(2024, 3, 4)), " and 时间>cdate('2024年3月4日') and 时间<=cdate('2024年3月5日')",
         "正在浏览：2024年3月4日 的数据"},
        {HistoryFilter::Day(QDate(2024, 12, 31)), " and 时间>cdate('2024年12月31日') and 时间<=cdate('2025年1月1日')",
         "正在浏览：2024年12月31日 的数据"},
        {HistoryFilter::Period(QDate(2024, 2, 28), QDate(2024, 2, 29)),
         " and 时间>cdate('2024年2月28日') and 时间<=cdate('2024年3月1日')", "正在浏览从：2024年2月28日到2024年2月29日 的数据"},
        {HistoryFilter::Customer(" 138'00 "), " and 电话 = ' 138''00 '", "正在浏览客户： 138'00  的数据"},
        {HistoryFilter::Delivery(), " and 地址 <> ''", "正在浏览外卖数据"},
        {HistoryFilter::DineIn(), " and 桌号 <> ''", "正在浏览店内数据"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        EXPECT_EQ(c.filter.fragment, c.fragment);
        EXPECT_EQ(c.filter.label, c.label);
    }
}

TEST(HistoryListingTest, NoOrdersShowsZeroes)
{
    TestDataFolder data;
    HistoryListing listing(data.db());
    listing.LoadPage(1);
    EXPECT_EQ(listing.statusTexts(), QStringList({"共有数据:0条", "合计总额:0", "实付总额:0"}));
    EXPECT_EQ(listing.paging().currentPageText(), "0");
    EXPECT_EQ(listing.paging().pageCountText(), "/0");
    EXPECT_EQ(listing.rows().rowCount(), 0);
    EXPECT_EQ(listing.browsingLabel(), "正在浏览全部数据");
}

TEST(HistoryListingTest, SumsAreTruncatedTowardZero)
{
    TestDataFolder data;
    InsertOrder(data, "2024-03-05 10:00:00", "123.9", "-0.5");
    HistoryListing listing(data.db());
    listing.LoadPage(1);
    EXPECT_EQ(listing.statusTexts(), QStringList({"共有数据:1条", "合计总额:123", "实付总额:0"}));
    EXPECT_EQ(listing.cell(0, HistoryListing::ColTotal), "123.9");
    EXPECT_EQ(listing.cell(0, HistoryListing::ColCharged), "-0.5");
    EXPECT_EQ(listing.cell(0, HistoryListing::ColDate), "2024年3月5日");
}

TEST(HistoryListingTest, PagesHoldTheOldestOrdersFirst)
{
    TestDataFolder data;
    InsertOrders(data, 401);
    HistoryListing listing(data.db());
    listing.LoadPage(1);
    EXPECT_EQ(listing.rows().rowCount(), 200);
    EXPECT_EQ(listing.cell(0, HistoryListing::ColId), "1");
    EXPECT_EQ(listing.cell(199, HistoryListing::ColId), "200");
    EXPECT_EQ(listing.statusTexts().value(0), "共有数据:401条");
    listing.LoadPage(-1);
    EXPECT_EQ(listing.paging().currentPageText(), "3");
    ASSERT_EQ(listing.rows().rowCount(), 1);
    EXPECT_EQ(listing.cell(0, HistoryListing::ColId), "401");
    listing.LoadPage(2);
    EXPECT_EQ(listing.cell(0, HistoryListing::ColId), "201");
    EXPECT_EQ(listing.cell(199, HistoryListing::ColId), "400");
}

TEST(HistoryListingTest, EachFilterSelectsItsOrders)
{
    TestDataFolder data;
    // Exactly midnight belongs to the previous day.
    InsertOrder(data, "2024-03-05 00:00:00", "1", "1");
    InsertOrder(data, "2024-03-05 00:00:01", "1", "1", "13800000001", "人民路1号");
    InsertOrder(data, "2024-03-06 12:00:00", "1", "1", "13800000002");
    HistoryListing listing(data.db());
    struct Case {
        HistoryFilter filter;
        QStringList ids;
    };
    const Case cases[] = {
        {HistoryFilter::Day(QDate(2024, 3, 4)), {"1"}},
        {HistoryFilter::Day(QDate(2024, 3, 5)), {"2"}},
        {HistoryFilter::Period(QDate(2024, 3, 5), QDate(2024, 3, 6)), {"2", "3"}},
        {HistoryFilter::Customer("13800000002"), {"3"}},
        {HistoryFilter::Customer("x' or '1'='1"), {}},
        {HistoryFilter::Delivery(), {"2"}},
        {HistoryFilter::All(), {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.label.toStdString());
        listing.ApplyFilter(c.filter);
        QStringList ids;
        for (int row = 0; row < listing.rows().rowCount(); ++row)
            ids << listing.cell(row, HistoryListing::ColId);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(listing.browsingLabel(), c.filter.label);
        EXPECT_EQ(listing.statusTexts().value(0), QStringLiteral("共有数据:%1条").arg(c.ids.size()));
    }
}

// The count is kept while paging, and counted again once the file changed,
// here or in another program.
TEST(HistoryListingTest, TheCountFollowsChangesFromAnywhere)
{
    TestDataFolder data;
    InsertOrder(data, "2024-03-05 10:00:00", "10", "10");
    HistoryListing listing(data.db());
    listing.LoadPage(1);
    EXPECT_EQ(listing.statusTexts().value(0), "共有数据:1条");

    InsertOrder(data, "2024-03-05 11:00:00", "20", "20");
    listing.LoadPage(1);
    EXPECT_EQ(listing.statusTexts().value(0), "共有数据:2条");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(data.db().path().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "delete from 存单 where 实付 = 20", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    listing.LoadPage(1);
    EXPECT_EQ(listing.statusTexts(), QStringList({"共有数据:1条", "合计总额:10", "实付总额:10"}));
}
