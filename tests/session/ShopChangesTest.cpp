// Two tills on one shop: what one writes, the other's feed tells and its
// connection's stamp shows; the file's single till has no feed.
#include "session/ShopChanges.h"
#include "storage/OrderStore.h"
#include "storage/postgres/PgSchema.h"
#include "support/PgTestServer.h"
#include "support/TestDataFolder.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kToldWithinMs = 5000;

OrderRecord order(const QString& number, const QString& charged)
{
    OrderRecord o;
    o.number = number;
    o.time = QStringLiteral("2024-03-05 12:00:00");
    o.total = charged;
    o.paid = charged;
    o.charged = charged;
    o.lines = {{QStringLiteral("王老吉"), QStringLiteral("1"), QStringLiteral("瓶"), charged}};
    return o;
}

class TwoTills : public ::testing::Test {
protected:
    void SetUp() override
    {
        MAROVELL_REQUIRE_PG_SERVER();
        QString error;
        ASSERT_TRUE(m_shop.open(m_first, m_folder.iniPath(), &error)) << error.toStdString();
        ASSERT_TRUE(m_second.open(PgTestServer::uri(), {}, m_shop.schema())) << m_second.lastError().toStdString();
    }
    void write(PgConnection& till, const QString& statement)
    {
        ASSERT_TRUE(till.execute(statement)) << till.lastError().toStdString();
    }
    // The server ends the connections named so, as when it restarts.
    void endConnections(const QString& application)
    {
        ASSERT_TRUE(m_first.runNative(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity"
                                                     " where application_name = $1 and pid <> pg_backend_pid()"),
                                      {application}));
        m_first.closeQuery();
    }

    TestDataFolder m_folder;
    PgConnection m_first;
    PgConnection m_second;
    PgTestShop m_shop;
};

TEST_F(TwoTills, AWriteOfOneIsToldToTheOtherByTableAndItsOwnWritesAreNot)
{
    ShopChanges feed(m_second);
    QTRY_VERIFY_WITH_TIMEOUT(feed.isWatching(), kToldWithinMs);
    QSignalSpy orders(&feed, &ShopChanges::ordersChanged);
    QSignalSpy customers(&feed, &ShopChanges::customersChanged);
    QSignalSpy items(&feed, &ShopChanges::itemsChanged);
    QSignalSpy names(&feed, &ShopChanges::namesChanged);

    // The second till's own write comes first: were it told, it would be by now.
    write(m_second, QStringLiteral("insert into 菜单 (代码,菜名,价格) values ('9','凉茶',3)"));
    write(m_first, QStringLiteral("insert into 客户 (电话,姓名) values ('13800000000','王')"));
    write(m_first, QStringLiteral("update 客户 set 姓名='李' where 电话='13800000000'"));
    ASSERT_TRUE(customers.wait(kToldWithinMs));
    EXPECT_EQ(customers.count(), 1) << "two writes within half a second are told once";
    EXPECT_EQ(items.count(), 0);
    EXPECT_EQ(orders.count(), 0);

    ASSERT_TRUE(OrderStore(m_first).InsertOrder(order(QStringLiteral("1"), QStringLiteral("8"))).has_value());
    write(m_first, QStringLiteral("insert into 减免 (减免名称) values ('会员')"));
    ASSERT_TRUE(orders.wait(kToldWithinMs));
    QTRY_COMPARE_WITH_TIMEOUT(names.count(), 1, kToldWithinMs);
    EXPECT_EQ(items.count(), 0);
}

TEST_F(TwoTills, TheStampStaysWhileNothingChangesAndMovesWithAnyTillsWrite)
{
    const Connection::DataStamp quiet = m_second.dataStamp();
    ASSERT_TRUE(m_second.openQuery(QStringLiteral("select count(*) from 存单")));
    m_second.closeQuery();
    EXPECT_EQ(m_second.dataStamp(), quiet) << "reads change nothing";

    // Heard on the connection itself, without a feed.
    write(m_first, QStringLiteral("insert into 客户 (电话) values ('1')"));
    QTRY_VERIFY_WITH_TIMEOUT(m_second.dataStamp() != quiet, kToldWithinMs);
    const Connection::DataStamp afterOther = m_second.dataStamp();
    EXPECT_EQ(m_second.dataStamp(), afterOther);

    write(m_second, QStringLiteral("delete * from 客户"));
    EXPECT_NE(m_second.dataStamp(), afterOther) << "its own write";
}

// The history count is kept under the stamp: a write no till announced
// (triggers off) is not seen, a till's announced order is.
TEST_F(TwoTills, TheHistoryCountIsKeptUntilAnyTillWritesAnOrder)
{
    OrderStore history(m_second);
    ASSERT_EQ(history.CountHistory({})->count, 0);
    write(m_first, QStringLiteral("insert into 存单 (编号) values (1)"));
    QTRY_COMPARE_WITH_TIMEOUT(history.CountHistory({})->count, 1, kToldWithinMs);

    ASSERT_TRUE(m_first.executeScript(QStringLiteral("set session_replication_role = replica;"
                                                     " insert into 存单 (编号) values (2);"
                                                     " set session_replication_role = origin")));
    QTest::qWait(300);
    EXPECT_EQ(history.CountHistory({})->count, 1) << "counted once, kept while nothing was announced";

    write(m_first, QStringLiteral("insert into 存单 (编号) values (3)"));
    QTRY_COMPARE_WITH_TIMEOUT(history.CountHistory({})->count, 3, kToldWithinMs);
}

// A session the server ended may have missed announcements: the stamp
// moves, and the feed, listening again by itself, tells everything once.
TEST_F(TwoTills, AfterALostConnectionTheStampMovesAndTheFeedTellsEverything)
{
    ShopChanges feed(m_second);
    QTRY_VERIFY_WITH_TIMEOUT(feed.isWatching(), kToldWithinMs);
    QSignalSpy orders(&feed, &ShopChanges::ordersChanged);
    QSignalSpy names(&feed, &ShopChanges::namesChanged);
    const Connection::DataStamp before = m_second.dataStamp();

    endConnections(QStringLiteral("marovell listener ") + m_shop.schema());
    QTRY_VERIFY_WITH_TIMEOUT(!feed.isWatching(), kToldWithinMs);
    ASSERT_TRUE(orders.wait(10000));
    EXPECT_EQ(names.count(), 1);
    EXPECT_TRUE(feed.isWatching());
    EXPECT_NE(m_second.dataStamp(), before);

    const Connection::DataStamp listening = m_second.dataStamp();
    ASSERT_TRUE(m_first.runNative(QStringLiteral("select pg_terminate_backend($1::integer)"),
                                  {QString::number(m_second.serverProcess())}));
    m_first.closeQuery();
    QTRY_VERIFY_WITH_TIMEOUT(m_second.dataStamp() != listening, kToldWithinMs);
    EXPECT_EQ(OrderStore(m_second).CountHistory({})->count, 0) << "the next read connects again";
}

// The channel's name has a limit the schema's name may pass: writes there
// are still stored, and heard.
TEST(ShopChangesOnServer, AShopInASchemaWithALongNameIsStillHeard)
{
    MAROVELL_REQUIRE_PG_SERVER();
    const QString schema = QStringLiteral("分店_") + QString(18, u'长') + QString::number(QCoreApplication::applicationPid());
    PgConnection admin;
    ASSERT_TRUE(admin.open(PgTestServer::uri()));
    ASSERT_TRUE(admin.executeScript(QStringLiteral("create schema ") + schema));
    {
        TestDataFolder folder;
        PgConnection till;
        PgConnection other;
        ASSERT_TRUE(till.open(PgTestServer::uri(), {}, schema) && PreparePostgresShop(till, folder.iniPath()))
            << till.lastError().toStdString();
        ASSERT_TRUE(other.open(PgTestServer::uri(), {}, schema));
        ShopChanges feed(till);
        QTRY_VERIFY_WITH_TIMEOUT(feed.isWatching(), kToldWithinMs);
        QSignalSpy customers(&feed, &ShopChanges::customersChanged);
        EXPECT_TRUE(other.execute(QStringLiteral("insert into 客户 (电话) values ('1')"))) << other.lastError().toStdString();
        EXPECT_TRUE(customers.wait(kToldWithinMs));
    }
    admin.executeScript(QStringLiteral("drop schema ") + schema + QStringLiteral(" cascade"));
}

TEST(ShopChangesOnFile, TheFileHasNoFeedAndTellsNothing)
{
    TestDataFolder folder;
    ShopChanges feed(folder.db());
    QSignalSpy orders(&feed, &ShopChanges::ordersChanged);
    folder.exec(QStringLiteral("insert into 存单 (编号) values (1)"));
    QTest::qWait(700);
    EXPECT_FALSE(feed.isWatching());
    EXPECT_EQ(orders.count(), 0);
}

} // namespace
