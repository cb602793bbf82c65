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

// A settle while the connection is gone fails as unreachable and stores
// nothing; the same settle again, the server back, is stored once.
TEST_F(PgConnectionLoss, ASettleFailsClearlyThenTheSameSettleStoresOnce)
{
    OrderRecord o;
    o.number = QStringLiteral("1");
    o.numberProposed = true;
    o.time = QStringLiteral("2024-03-05 12:00:00");
    o.charged = QStringLiteral("8");
    o.lines = {{QStringLiteral("王老吉"), QStringLiteral("1"), QStringLiteral("瓶"), QStringLiteral("8")}};
    dropTillsConnection();
    EXPECT_FALSE(OrderStore(m_db).InsertOrder(o).has_value());
    EXPECT_EQ(m_db.lastFailure(), StorageFailure::IoError);
    EXPECT_TRUE(m_db.lastError().startsWith(QStringLiteral("无法连接数据库服务器："))) << m_db.lastError().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 存单")), QStringLiteral("0"));

    const std::optional<qint64> id = OrderStore(m_db).InsertOrder(o);
    ASSERT_TRUE(id.has_value()) << m_db.lastError().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 存单")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select 编号 from 存单")), QStringLiteral("1"));
}

} // namespace
