#include "storage/OrderStore.h"
#include "support/PgTestServer.h"
#include "support/TestDataFolder.h"

#include <libpq-fe.h>

#include <gtest/gtest.h>

namespace {

class PgConnectionLoss : public ::testing::Test {
protected:
    void SetUp() override
    {
        MAROVELL_REQUIRE_PG_SERVER();
        QString error;
        ASSERT_TRUE(m_shop.open(m_db, m_folder.iniPath(), &error)) << error.toStdString();
        ASSERT_TRUE(m_admin.open(PgTestServer::uri(), {}, m_shop.schema()));
    }
    // The server ends the till's connection, as when it restarts.
    void dropTillsConnection()
    {
        ASSERT_TRUE(m_admin.runNative(QStringLiteral("select pg_terminate_backend($1::integer)"),
                                      {QString::number(PQbackendPID(m_db.handle()))}));
        m_admin.closeQuery();
    }
    QString scalar(const QString& query) { return firstField(m_admin, query); }

    TestDataFolder m_folder;
    PgConnection m_db;
    PgConnection m_admin;
    PgTestShop m_shop;
};

OrderRecord order(const QString& key, const QString& telephone = {})
{
    OrderRecord o;
    o.number = QStringLiteral("1");
    o.numberProposed = true;
    o.time = QStringLiteral("2024-03-05 12:00:00");
    o.charged = QStringLiteral("8");
    o.telephone = telephone;
    o.settleKey = key;
    o.lines = {{QStringLiteral("王老吉"), QStringLiteral("1"), QStringLiteral("瓶"), QStringLiteral("8")}};
    return o;
}

// The server restarted between two statements: the till only learns it from
// the next one. Reads and the settle's begin go again on a new connection,
// so the first settle after the restart is stored at once, and only once.
TEST_F(PgConnectionLoss, TheFirstSettleAfterARestartIsStoredOnce)
{
    dropTillsConnection();
    EXPECT_EQ(firstField(m_db, QStringLiteral("select count(*) from 存单")), QStringLiteral("0"));
    dropTillsConnection();
    const std::optional<qint64> id = OrderStore(m_db).InsertOrder(order(QStringLiteral("k1")));
    ASSERT_TRUE(id.has_value()) << m_db.lastError().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 存单")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select 编号 from 存单")), QStringLiteral("1"));
}

// A connection lost inside a transaction is not made again behind the
// caller's back: the statement fails as unreachable, the transaction is
// lost, and after the rollback the connection works again.
TEST_F(PgConnectionLoss, ALossInsideATransactionFailsAsUnreachable)
{
    ASSERT_TRUE(m_db.begin());
    dropTillsConnection();
    EXPECT_FALSE(m_db.execute(QStringLiteral("insert into 单位 (单位名称) values ('托盘')")));
    EXPECT_EQ(m_db.lastFailure(), StorageFailure::Unreachable);
    EXPECT_TRUE(m_db.lastError().startsWith(QStringLiteral("无法连接数据库服务器："))) << m_db.lastError().toStdString();
    EXPECT_TRUE(m_db.transactionLost());
    m_db.rollback();
    EXPECT_TRUE(m_db.execute(QStringLiteral("insert into 单位 (单位名称) values ('托盘')"))) << m_db.lastError().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 单位 where 单位名称 = '托盘'")), QStringLiteral("1"));
}

// A settle whose answer was lost is sent again with the same key: the
// answer is the order it stored, with nothing stored, numbered or counted
// twice. A key whose order was deleted since stores the order anew.
TEST_F(PgConnectionLoss, ASettleSentAgainIsAnsweredWithTheOrderItStored)
{
    const OrderRecord o = order(QStringLiteral("5f0c8a4e-0000-4000-8000-000000000001"), QStringLiteral("139"));
    const std::optional<qint64> first = OrderStore(m_db).InsertOrder(o);
    ASSERT_TRUE(first.has_value()) << m_db.lastError().toStdString();
    const std::optional<qint64> again = OrderStore(m_db).InsertOrder(o);
    ASSERT_TRUE(again.has_value()) << m_db.lastError().toStdString();
    EXPECT_EQ(*again, *first);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 存单")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 存单详单")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select 订餐次数 from 客户 where 电话 = '139'")), QStringLiteral("1"));

    const std::optional<qint64> other = OrderStore(m_db).InsertOrder(order(QStringLiteral("another")));
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(OrderStore(m_db).ReadOrder(*other)->order.number, QStringLiteral("2"));

    ASSERT_TRUE(OrderStore(m_db).DeleteOrder(*first));
    const std::optional<qint64> anew = OrderStore(m_db).InsertOrder(o);
    ASSERT_TRUE(anew.has_value()) << m_db.lastError().toStdString();
    EXPECT_NE(*anew, *first);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 存单")), QStringLiteral("2"));
}

} // namespace
