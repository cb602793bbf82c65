/*
 * Runs CopyShop both ways between a data folder holding an .mdb database and a PostgreSQL database
 * made fresh for each test. SetUp skips or fails the test when no server is named, then creates
 * the database and keeps its URI as the copy's target or source. The first test fills a folder,
 * copies it up and shows that a second copy into the same target is refused. It then copies down
 * into an empty folder and reads rows back. The other tests check the refusals for a column the
 * target lacks and for a folder without a database.
 */
#include "storage/OrderStore.h"
#include "storage/postgres/ShopCopy.h"
#include "support/PgTestServer.h"
#include "support/TestDataFolder.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ShopCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MAROVELL_REQUIRE_PG_SERVER();
        QString error;
        // create appends the process ID to "copy_test", and the database is dropped when
        // m_database is destroyed.
        ASSERT_TRUE(m_database.create(QStringLiteral("copy_test"), &error)) << error.toStdString();
        m_uri = m_database.uri();
    }

    PgTestDatabase m_database;
    QString m_uri;
};

TEST_F(ShopCopyTest, FolderToServerAndBackKeepsEveryRowAndRefusesATargetWithOrders)
{
    // value_or(0) records 0 for a failed insert instead of throwing.
    QVector<qint64> ids;
    {
        TestDataFolder shop;
        for (int i = 1; i <= 3; ++i) {
            OrderRecord o;
            o.number = QString::number(i);
            // The minute digit follows i, giving times 12:01 to 12:03.
            o.time = QStringLiteral("2024-03-05 12:0%1:00").arg(i);
            o.total = o.paid = o.charged = QStringLiteral("10.35");
            o.telephone = QStringLiteral("13800000000");
            // A single quote in the name checks that text values are quoted correctly on both legs
            // of the copy.
            o.name = QStringLiteral("王'先生");
            o.note = QStringLiteral("备注%1").arg(i);
            o.lines = {{QStringLiteral("酸菜鱼"), QStringLiteral("1.5"), QStringLiteral("份"), QStringLiteral("10.35")}};
            ids << OrderStore(shop.db()).InsertOrder(o).value_or(0);
        }
        // Deleting the first order leaves two, which is why the report must read "存单 2 行".
        OrderStore(shop.db()).DeleteOrder(ids[0]); // IDs with a gap stay as they are
        // A column our own schema steps added after the template.
        shop.exec(QStringLiteral("update 菜单 set 条码='06901234567892' where 菜名='酸菜鱼'"));
        // A sum's last digits travel too.
        shop.exec(QStringLiteral("update 存单 set 已付=0.1+0.2 where ID=%1").arg(ids[2]));
        shop.db().close();

        const ShopCopyResult up = CopyShop(shop.path(), m_uri);
        ASSERT_TRUE(up.ok) << up.report.toStdString();
        EXPECT_TRUE(up.report.contains(QStringLiteral("存单 2 行"))) << up.report.toStdString();

        // The target now holds orders, so the copy is refused with this fixed report.
        const ShopCopyResult again = CopyShop(shop.path(), m_uri);
        EXPECT_FALSE(again.ok);
        EXPECT_EQ(again.report, QStringLiteral("目标数据库中已有存单，不能复制到其中。"));
    }
    QTemporaryDir back;
    // Copying from the server into an empty folder creates data/data.mdb there.
    const ShopCopyResult down = CopyShop(m_uri, back.path());
    ASSERT_TRUE(down.ok) << down.report.toStdString();

    Database copy;
    ASSERT_TRUE(copy.open(back.path() + QStringLiteral("/data/data.mdb")));
    // ids[2] is looked up in the copy, which shows that the IDs were kept as in the source.
    const auto order = OrderStore(copy).ReadOrder(ids[2]);
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(order->order.number, QStringLiteral("3"));
    EXPECT_EQ(order->order.name, QStringLiteral("王'先生"));
    EXPECT_EQ(order->order.note, QStringLiteral("备注3"));
    EXPECT_EQ(order->order.charged, QStringLiteral("10.35"));
    ASSERT_TRUE(copy.openQuery(QStringLiteral("select 条码 from 菜单 where 菜名='酸菜鱼'")));
    EXPECT_EQ(copy.text(0), QStringLiteral("06901234567892"));
    ASSERT_TRUE(copy.openQuery(QStringLiteral("select 已付 from 存单 where ID=%1").arg(ids[2])));
    EXPECT_EQ(copy.number(0), 0.1 + 0.2);
    copy.closeQuery();
    // The line's quantity keeps its decimal text.
    EXPECT_EQ(OrderStore(copy).ReadOrderLines(ids[2], QStringLiteral("2024年3月5日")).value(0).quantity,
              QStringLiteral("1.5"));
    // New rows continue after the copied IDs.
    ASSERT_TRUE(copy.execute(QStringLiteral("insert into 菜单 (菜名) values ('新菜')")));
    EXPECT_GT(copy.lastInsertId(), 28);
}

TEST_F(ShopCopyTest, AColumnTheTargetLacksIsRefusedNotDropped)
{
    TestDataFolder shop;
    // The folder's 客户 gains a column that the server's table lacks.
    shop.exec(QStringLiteral("alter table 客户 add 生日 varchar(10)"));
    shop.exec(QStringLiteral("insert into 客户 (电话,姓名,生日) values ('13800000000','王先生','05-01')"));
    shop.db().close();
    const ShopCopyResult copy = CopyShop(shop.path(), m_uri);
    EXPECT_FALSE(copy.ok);
    // The copy fails naming the table and column, and the report states that the target was not
    // changed.
    EXPECT_EQ(copy.report, QStringLiteral("复制失败，目标数据库未改动：目标数据库的表 客户 中没有列 生日"));
    PgConnection target;
    ASSERT_TRUE(target.open(m_uri));
    // A fresh connection confirms that the customer row never reached the target.
    EXPECT_EQ(firstField(target, QStringLiteral("select count(*) from 客户 where 姓名='王先生'")), QStringLiteral("0"));
}

TEST_F(ShopCopyTest, AFolderWithoutADatabaseIsNoSource)
{
    QTemporaryDir empty;
    const ShopCopyResult copy = CopyShop(empty.path(), m_uri);
    EXPECT_FALSE(copy.ok);
    // Only the prefix is checked; the rest of the report follows it.
    EXPECT_TRUE(copy.report.startsWith(QStringLiteral("数据文件夹中没有数据库："))) << copy.report.toStdString();
}

} // namespace
