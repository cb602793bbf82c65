/*
 * Tests history browsing and listing. HistoryBrowsing pairs a query condition with the label shown
 * to the operator. HistoryListing applies it, loads pages of 200 orders by rising ID, and builds
 * three status texts: the count and the 合计 and 实付 sums, both cut toward zero. The tests fill a
 * test database through the shared helpers, and change it through a second SQLite connection to
 * check that counts and pages are read afresh. A lock held by that connection must leave the shown
 * list unchanged, with one readFailed message for each failed read.
 */
#include "common/Gbk.h"
#include "history/CsvExport.h"
#include "history/HistoryBrowsing.h"
#include "history/HistoryListing.h"
#include "history/HistoryOrders.h"
#include "storage/FilterConditions.h"
#include "storage/OrderStore.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace history_test;

namespace {

// Reads the ID column of the rows currently shown.
QStringList listedIds(HistoryListing& listing)
{
    QStringList ids;
    for (int row = 0; row < listing.rows().rowCount(); ++row)
        ids << listing.cell(row, HistoryListing::ColId);
    return ids;
}

// Both ends are included: idRange(1, 3) gives "1", "2", "3".
QStringList idRange(int first, int last)
{
    QStringList ids;
    for (int id = first; id <= last; ++id)
        ids << QString::number(id);
    return ids;
}

} // namespace

TEST(HistoryBrowsingTest, ConditionsAndLabels)
{
    struct Case {
        HistoryBrowsing browsing;
        QString condition;
        QString label;
    };
    // A day runs from after its own date up to and including the next date, so 2024-12-31 ends on
    // 2025-01-01. The period ending on 2024-02-29 ends on 03-01. The customer's quote is doubled
    // in the condition, while the label keeps the text and its spaces as typed.
    const Case cases[] = {
        {HistoryBrowsing::All(), "", "正在浏览全部数据"},
        {HistoryBrowsing::Day(QDate(2024, 3, 4)), " and 时间>cdate('2024年3月4日') and 时间<=cdate('2024年3月5日')",
         "正在浏览：2024年3月4日 的数据"},
        {HistoryBrowsing::Day(QDate(2024, 12, 31)), " and 时间>cdate('2024年12月31日') and 时间<=cdate('2025年1月1日')",
         "正在浏览：2024年12月31日 的数据"},
        {HistoryBrowsing::Period(QDate(2024, 2, 28), QDate(2024, 2, 29)),
         " and 时间>cdate('2024年2月28日') and 时间<=cdate('2024年3月1日')", "正在浏览从：2024年2月28日到2024年2月29日 的数据"},
        {HistoryBrowsing::Customer(" 138'00 "), " and 电话 = ' 138''00 '", "正在浏览客户： 138'00  的数据"},
        {HistoryBrowsing::Delivery(), " and 地址 <> ''", "正在浏览外卖数据"},
        {HistoryBrowsing::DineIn(), " and 桌号 <> ''", "正在浏览店内数据"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        EXPECT_EQ(historyCondition(c.browsing.filter), c.condition);
        EXPECT_EQ(c.browsing.label, c.label);
    }
}

TEST(HistoryListingTest, LargeSumsAndAmountsAreWrittenInFull)
{
    // A wholesaler's ten orders of three hundred million: beyond the 32-bit
    // range in sum, and each 合计 past what six digits can show.
    TestDataFolder data;
    // The second argument is 合计 and the third 实付. 合计 sums to 10 × 300000000 + 1234567.5 =
    // 3001234567.5, shown as 3001234567; 实付 sums to 10 × 300000000.5 = 3000000005. Both are above
    // 2147483647.
    for (int i = 0; i < 10; ++i)
        InsertOrder(data, "2024-03-05 10:00:00", "300000000", "300000000.5");
    InsertOrder(data, "2024-03-05 11:00:00", "1234567.5", "0");
    HistoryListing listing(data.db());
    listing.LoadPage(1);
    EXPECT_EQ(listing.statusTexts(), QStringList({"共有数据:11条", "合计总额:3001234567", "实付总额:3000000005"}));
    QStringList totals;
    for (int row = 0; row < listing.rows().rowCount(); ++row)
        totals << listing.cell(row, HistoryListing::ColTotal);
    // Cells show amounts as stored, with no exponent and no rounding.
    EXPECT_EQ(totals.count("300000000"), 10);
    EXPECT_TRUE(totals.contains("1234567.5"));

    const QString path = data.path() + "/导出.csv";
    ASSERT_EQ(ExportOrders(data.db(), listing.filter(), listing.browsingLabel(), listing.statusTexts(),
                           path, {})
                  .kind,
              ExportResult::Done);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fromGbk(file.readAll()).endsWith("\r\n共有数据,11条\r\n合计总额,3001234567\r\n实付总额,3000000005"));
}

TEST(HistoryListingTest, NoOrdersShowsZeroes)
{
    TestDataFolder data;
    HistoryListing listing(data.db());
    listing.LoadPage(1);
    EXPECT_EQ(listing.statusTexts(), QStringList({"共有数据:0条", "合计总额:0", "实付总额:0"}));
    // With no orders, the page reads 0 of /0.
    EXPECT_EQ(listing.paging().currentPageText(), "0");
    EXPECT_EQ(listing.paging().pageCountText(), "/0");
    EXPECT_EQ(listing.rows().rowCount(), 0);
    EXPECT_EQ(listing.browsingLabel(), "正在浏览全部数据");
}

TEST(HistoryListingTest, SumsAreTruncatedTowardZero)
{
    TestDataFolder data;
    // Cutting toward zero gives 123 from 123.9 and 0, not -1, from -0.5.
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
    // 401 orders give pages of 200, 200 and 1. LoadPage(-1) loads the last one, page 3.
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
        HistoryBrowsing browsing;
        QStringList ids;
    };
    // Order 1, at midnight on 03-05, falls under 03-04. The text containing quotes is compared
    // whole with 电话, so it matches nothing.
    const Case cases[] = {
        {HistoryBrowsing::Day(QDate(2024, 3, 4)), {"1"}},
        {HistoryBrowsing::Day(QDate(2024, 3, 5)), {"2"}},
        {HistoryBrowsing::Period(QDate(2024, 3, 5), QDate(2024, 3, 6)), {"2", "3"}},
        {HistoryBrowsing::Customer("13800000002"), {"3"}},
        {HistoryBrowsing::Customer("x' or '1'='1"), {}},
        {HistoryBrowsing::Delivery(), {"2"}},
        {HistoryBrowsing::All(), {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.browsing.label.toStdString());
        listing.ApplyFilter(c.browsing);
        EXPECT_EQ(listedIds(listing), c.ids);
        EXPECT_EQ(listing.browsingLabel(), c.browsing.label);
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

    // Inserted through the listing's own database, yet the count is only renewed on the next load.
    InsertOrder(data, "2024-03-05 11:00:00", "20", "20");
    listing.LoadPage(1);
    EXPECT_EQ(listing.statusTexts().value(0), "共有数据:2条");

    // A second connection changes the file outside the listing's database object, and the next
    // load still counts again.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(data.db().path().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "delete from 存单 where 实付 = 20", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    listing.LoadPage(1);
    EXPECT_EQ(listing.statusTexts(), QStringList({"共有数据:1条", "合计总额:10", "实付总额:10"}));
}


// Under a date filter the orders are found through their times; a page still
// holds them by ID, here where the times run against the IDs (orders keyed in
// later for earlier days).
TEST(HistoryListingTest, PagesFollowTheIdsWhateverTheOrderOfTheirTimes)
{
    TestDataFolder data;
    // Order x lies (x*37 % 450) hours before 2024-03-31 20:00. As 37 and 450 share no factor, all
    // 450 offsets differ and run against the IDs, and all fall within 2024.
    ASSERT_TRUE(data.db().executeScript(QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<450) "
        "INSERT INTO 存单 (ID,编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,桌号,电话,姓名,地址,是否结算,备注) "
        "SELECT x,x,'','',datetime('2024-03-31 20:00:00','-'||(x*37%450)||' hours'),'',0,0,1,'现金支付',1,1,'','','','',1,'' "
        "FROM n;")));
    HistoryListing listing(data.db());
    listing.ApplyFilter(HistoryBrowsing::Period(QDate(2024, 1, 1), QDate(2024, 12, 31)));
    EXPECT_EQ(listing.statusTexts(), QStringList({"共有数据:450条", "合计总额:450", "实付总额:450"}));
    EXPECT_EQ(listedIds(listing), idRange(1, 200));
    listing.LoadPage(2);
    EXPECT_EQ(listedIds(listing), idRange(201, 400));
    listing.LoadPage(-1);
    EXPECT_EQ(listedIds(listing), idRange(401, 450));
}

// Another tool may store an order under any ID, also one below 1.
TEST(HistoryListingTest, EveryIdIsListedAsStored)
{
    TestDataFolder data;
    for (const char* id : {"5", "0", "-3"})
        data.exec(QStringLiteral("insert into 存单 (ID,编号,时间,合计,实付) values (%1,1,'2024-03-05 10:00:00',1,1)")
                      .arg(QString::fromUtf8(id)));
    HistoryListing listing(data.db());
    listing.LoadPage(1);
    // IDs are listed in rising order, including 0 and negative ones.
    EXPECT_EQ(listedIds(listing), QStringList({"-3", "0", "5"}));
}

// Amounts with decimals add up as written: ten orders of 0.1 are 1, which a
// plain floating-point sum (0.9999999999999999) would show as 0 once cut.
TEST(HistoryListingTest, TotalsAddDecimalAmountsExactly)
{
    TestDataFolder data;
    for (int i = 0; i < 10; ++i)
        InsertOrder(data, "2024-03-05 10:00:00", "0.1", "0.1");
    HistoryListing listing(data.db());
    listing.LoadPage(1);
    EXPECT_EQ(listing.statusTexts(), QStringList({"共有数据:10条", "合计总额:1", "实付总额:1"}));
}

// A page asked for under a count that no longer holds (another program
// changed the orders meanwhile) is read afresh, never by the IDs counted before.
TEST(HistoryListingTest, APageAfterAChangeElsewhereIsReadAfresh)
{
    TestDataFolder data;
    InsertOrders(data, 5);
    OrderStore store(data.db());
    // Counted before the other connection's change.
    const int count = store.CountHistory(HistoryFilter::All()).value().count;
    ASSERT_EQ(count, 5);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(data.db().path().toUtf8().constData(), &other), SQLITE_OK);
    // Deleting 2 and adding 6 keeps five rows, so the old count still looks valid although the IDs
    // differ.
    ASSERT_EQ(sqlite3_exec(other,
                           "delete from 存单 where ID = 2;"
                           "insert into 存单 (ID,时间,合计,实付) values (6,'2024-03-02 08:00:00',1,1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    QStringList ids;
    const QVector<OrderStore::HistoryRow> page = store.ReadHistoryPage(HistoryFilter::All(), 200, 200, count).value();
    for (const OrderStore::HistoryRow& row : page)
        ids << row.id;
    // The page holds the new 6 and not the deleted 2, so it was read from the table as it now
    // stands.
    EXPECT_EQ(ids, QStringList({"6", "5", "4", "3", "1"}));
}

TEST(HistoryListingTest, ALockedDatabaseIsToldOnceAndTheListKeepsWhatItShowed)
{
    TestDataFolder data;
    InsertOrders(data, 250);
    HistoryListing listing(data.db());
    QStringList told;
    // Collects each readFailed message so the test can count them.
    QObject::connect(&listing, &HistoryListing::readFailed, [&](const QString& message) { told << message; });
    listing.LoadPage(1);
    ASSERT_EQ(listing.rows().rowCount(), 200);
    const QStringList status = listing.statusTexts();

    // Another program holds the file with an exclusive lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(data.db().path().toUtf8().constData(), &other), SQLITE_OK);
    // The exclusive transaction in the other connection makes the listing's reads fail as busy.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString busy = QStringLiteral("数据库正被其他程序使用，请稍后再试。");

    // The failed Next gives one message, and the page, rows and status texts stay as before.
    listing.paging().Next();
    EXPECT_EQ(told, QStringList{busy});
    EXPECT_EQ(listedIds(listing), idRange(1, 200));
    EXPECT_EQ(listing.paging().currentPageText(), QStringLiteral("1"));
    EXPECT_EQ(listing.statusTexts(), status);

    // The failed filter keeps the earlier label and rows.
    listing.ApplyFilter(HistoryBrowsing::Delivery());
    EXPECT_EQ(told, (QStringList{busy, busy}));
    EXPECT_EQ(listing.browsingLabel(), QStringLiteral("正在浏览全部数据"));
    EXPECT_EQ(listedIds(listing), idRange(1, 200));

    // A window opened meanwhile shows no count rather than "共有数据:0条".
    HistoryListing opened(data.db());
    QObject::connect(&opened, &HistoryListing::readFailed, [&](const QString& message) { told << message; });
    opened.LoadPage(1);
    EXPECT_EQ(told.size(), 3);
    EXPECT_NE(opened.statusTexts().value(0), QStringLiteral("共有数据:0条"));

    // Once the lock is released, Next reaches page 2 (IDs 201 to 250) with no new message.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    listing.paging().Next();
    EXPECT_EQ(listedIds(listing), idRange(201, 250));
    EXPECT_EQ(told.size(), 3);
}
