// Order numbers of tills sharing one server.
#include "storage/OrderStore.h"
#include "support/PgTestServer.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

namespace {

class PgSettleNumbers : public ::testing::Test {
protected:
    void SetUp() override
    {
        MAROVELL_REQUIRE_PG_SERVER();
        QString error;
        ASSERT_TRUE(m_shop.open(m_db, m_folder.iniPath(), &error)) << error.toStdString();
    }
    QString scalar(const QString& query) { return firstField(m_db, query); }

    TestDataFolder m_folder;
    PgConnection m_db;
    PgTestShop m_shop;
};

OrderRecord order(const QString& number, bool proposed, const QString& time, const QString& telephone = {})
{
    OrderRecord o;
    o.number = number;
    o.numberProposed = proposed;
    o.time = time;
    o.total = o.paid = o.charged = QStringLiteral("12.5");
    o.telephone = telephone;
    o.lines = {{QStringLiteral("酸菜鱼"), QStringLiteral("1"), QStringLiteral("份"), QStringLiteral("12.5")}};
    return o;
}

TEST_F(PgSettleNumbers, ProposedNumbersComeFromTheDaysCounterAndTypedOnesRaiseIt)
{
    // An order stored before the counter existed seeds it.
    ASSERT_TRUE(m_db.execute(QStringLiteral("insert into 存单 (编号,时间,实付) values (4,'2024-03-05 08:00:00',1)")));
    const struct {
        const char* number;
        bool proposed;
        const char* time;
        int stored;
    } settles[] = {
        {"1", true, "2024-03-05 09:00:00", 5},    // the form proposed a number already taken
        {"1", true, "2024-03-05 09:01:00", 6},
        {"50", false, "2024-03-05 09:02:00", 50}, // typed: kept, and the counter follows it
        {"7", true, "2024-03-05 09:03:00", 51},
        {"3", false, "2024-03-05 09:04:00", 3},   // typed below the counter: kept, counter stays
        {"52", true, "2024-03-05 09:05:00", 52},
        {"1", true, "2024-03-06 00:00:00", 53},   // midnight still counts to the day before
        {"9", true, "2024-03-06 00:00:01", 1},    // a new day starts at 1
    };
    for (const auto& s : settles) {
        SCOPED_TRACE(s.time);
        const std::optional<qint64> id = OrderStore(m_db).InsertOrder(
            order(QString::fromUtf8(s.number), s.proposed, QString::fromUtf8(s.time)));
        ASSERT_TRUE(id.has_value()) << m_db.lastError().toStdString();
        EXPECT_EQ(OrderStore(m_db).ReadOrder(*id)->order.number, QString::number(s.stored));
    }
    // A settle that fails gives its number back.
    OrderRecord refused = order(QStringLiteral("1"), true, QStringLiteral("2024-03-06 10:00:00"));
    refused.table = QString(40, u'桌');
    EXPECT_FALSE(OrderStore(m_db).InsertOrder(refused).has_value());
    const std::optional<qint64> next =
        OrderStore(m_db).InsertOrder(order(QStringLiteral("1"), true, QStringLiteral("2024-03-06 10:01:00")));
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(OrderStore(m_db).ReadOrder(*next)->order.number, QStringLiteral("2"));
}

} // namespace
