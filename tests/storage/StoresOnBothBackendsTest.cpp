// The stores' statements on both backends: every case runs on the SQLite
// file and on a PostgreSQL server, and must read back the same.
#include "storage/CustomerStore.h"
#include "storage/MenuStore.h"
#include "storage/NameListStore.h"
#include "storage/OrderStore.h"
#include "storage/ReportStore.h"
#include "support/PgTestServer.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

namespace {

enum class Backend { Sqlite, Postgres };

// gtest uses this to print the parameter in failure messages.
void PrintTo(Backend backend, std::ostream* os) { *os << (backend == Backend::Sqlite ? "SQLite" : "PostgreSQL"); }

// Runs every test once per backend. SQLite works on the TestDataFolder's file and PostgreSQL on
// m_pg, and the statements must read back the same on both.
class StoresOnBothBackends : public ::testing::TestWithParam<Backend> {
protected:
    // The SQLite case needs nothing more, since m_folder already built the file. For PostgreSQL
    // the server check runs first, then m_shop opens m_pg with the folder's ini path and reports
    // any error text.
    void SetUp() override
    {
        if (GetParam() == Backend::Sqlite)
            return;
        MAROVELL_REQUIRE_PG_SERVER();
        QString error;
        ASSERT_TRUE(m_shop.open(m_pg, m_folder.iniPath(), &error)) << error.toStdString();
    }
    // Both branches must have one type for the conditional operator, so the SQLite database is
    // cast to the shared Connection base.
    Connection& db() { return GetParam() == Backend::Sqlite ? static_cast<Connection&>(m_folder.db()) : m_pg; }
    // Returns the first column of the first row as text, or an empty string when the query cannot
    // be opened.
    QString scalar(const QString& query)
    {
        QString value;
        if (db().openQuery(query)) {
            value = db().text(0);
            db().closeQuery();
        }
        return value;
    }
    // A failed insert is recorded with the connection's last error and gives 0, so the test goes
    // on; tests that need the ID check it with ASSERT_GT.
    qint64 insert(const OrderRecord& order)
    {
        const std::optional<qint64> id = OrderStore(db()).InsertOrder(order);
        EXPECT_TRUE(id.has_value()) << db().lastError().toStdString();
        return id.value_or(0);
    }

    // m_folder is built for both backends, because the PostgreSQL setup also takes its ini path.
    TestDataFolder m_folder;
    PgConnection m_pg;
    PgTestShop m_shop;
};

// Builds an order with two lines: the first item priced at the charged amount and a drink at 7.
// total, paid and charged all take the charged amount. A name, which contains an apostrophe, is
// set only when a telephone is given.
OrderRecord order(const QString& number, const QString& time, const QString& charged, const QString& telephone = {},
                 const QString& address = {})
{
    OrderRecord o;
    o.number = number;
    o.header = QStringLiteral("微信点餐");
    o.shopName = QStringLiteral("白云快餐");
    o.time = time;
    o.discountCount = QStringLiteral("0");
    o.discountAmount = QStringLiteral("0");
    o.total = charged;
    o.payment = QStringLiteral("现金");
    o.paid = charged;
    o.charged = charged;
    o.telephone = telephone;
    o.name = telephone.isEmpty() ? QString() : QStringLiteral("王'先生");
    o.address = address;
    o.lines = {{QStringLiteral("红烧排骨饭"), QStringLiteral("1.5"), QStringLiteral("份"), charged},
               {QStringLiteral("王老吉"), QStringLiteral("2"), QStringLiteral("瓶"), QStringLiteral("7")}};
    return o;
}

TEST_P(StoresOnBothBackends, OrderReadsBackAsStoredWithItsLinesCustomerAndDayTotals)
{
    OrderRecord o = order(QStringLiteral("7"), QStringLiteral("2024-03-05 12:30:05"), QStringLiteral("25.37"),
                         QStringLiteral("13800000000"), QStringLiteral("幸福路1号"));
    o.note = QStringLiteral("少辣");
    const qint64 id = insert(o);
    ASSERT_GT(id, 0);
    EXPECT_EQ(OrderStore(db()).AwaitingReceipt(), id);

    const auto stored = OrderStore(db()).ReadOrder(id);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->order.number, QStringLiteral("7"));
    EXPECT_EQ(stored->order.time, QStringLiteral("2024-03-05 12:30:05"));
    EXPECT_EQ(stored->time, QDateTime(QDate(2024, 3, 5), QTime(12, 30, 5)));
    // The stored total comes back rounded, but charged keeps 25.37.
    EXPECT_EQ(stored->order.total, QStringLiteral("25.4")); // a single-precision column
    EXPECT_EQ(stored->order.charged, QStringLiteral("25.37"));
    EXPECT_EQ(stored->order.name, QStringLiteral("王'先生"));
    EXPECT_EQ(stored->order.note, QStringLiteral("少辣"));

    // Lines are read with a day in 年月日 form. The order is dated March 5, so asking for March 6
    // gives none.
    const QVector<OrderLine> lines = OrderStore(db()).ReadOrderLines(id, QStringLiteral("2024年3月5日"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].quantity, QStringLiteral("1.5"));
    EXPECT_EQ(lines[1].amount, QStringLiteral("7"));
    EXPECT_TRUE(OrderStore(db()).ReadOrderLines(id, QStringLiteral("2024年3月6日")).isEmpty());

    insert(order(QStringLiteral("9"), QStringLiteral("2024-03-05 18:00:00"), QStringLiteral("10"),
                 QStringLiteral("13800000000")));
    // Order 30 falls one second after midnight on March 6, so March 5's totals hold only orders 7
    // and 9: the highest number is 9, the count is 2 and the income is 25.37 + 10 = 35.37.
    insert(order(QStringLiteral("30"), QStringLiteral("2024-03-06 00:00:01"), QStringLiteral("99")));
    const OrderStore::DayTotals day = OrderStore(db()).ReadDayTotals(QDate(2024, 3, 5));
    EXPECT_EQ(day.highestNumber, 9);
    EXPECT_EQ(day.count, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(day.income, 35.37);

    // Both orders with this telephone count toward the customer: 2 orders, the latest at 18:00.
    EXPECT_EQ(CustomerStore(db()).FindByTelephone(QStringLiteral("13800000000"))->name, QStringLiteral("王'先生"));
    EXPECT_EQ(scalar(QStringLiteral("select 订餐次数 from 客户 where 电话='13800000000'")), QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("select 最近订餐日期 from 客户 where 电话='13800000000'")),
              QStringLiteral("2024-03-05 18:00:00"));
}

TEST_P(StoresOnBothBackends, ValueAColumnCannotHoldIsRefusedAndNothingOfTheOrderStays)
{
    OrderRecord o = order(QStringLiteral("1"), QStringLiteral("2024-03-05 12:00:00"), QStringLiteral("5"));
    // 40 characters against a column of 32.
    o.table = QString(40, u'桌'); // 桌号 holds 32
    EXPECT_FALSE(OrderStore(db()).InsertOrder(o).has_value());
    EXPECT_FALSE(db().lastError().isEmpty());
    // Neither the order nor its lines remain, so the whole insert is undone when one value is
    // refused.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 存单")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 存单详单")), QStringLiteral("0"));
    // The connection goes on working after the refusal.
    EXPECT_GT(insert(order(QStringLiteral("1"), QStringLiteral("2024-03-05 12:00:00"), QStringLiteral("5"))), 0);
}

TEST_P(StoresOnBothBackends, HistoryCountsSumsPagesAndDeletes)
{
    QVector<qint64> ids;
    // Order i falls on day i % 9 + 1 (i=1 gives March 2, i=9 gives March 1, i=10 gives March 2),
    // and only odd numbers get an address. Each order charges 0.1.
    for (int i = 1; i <= 10; ++i)
        ids << insert(order(QString::number(i), QStringLiteral("2024-03-0%1 10:00:00").arg(i % 9 + 1),
                            QStringLiteral("0.1"), {}, i % 2 ? QStringLiteral("外卖地址") : QString()));
    // The server writes an updated row after the others: the pages below
    // still find the orders by ID.
    ASSERT_TRUE(db().execute(QStringLiteral("update 存单 set 桌号='2' where ID=") + QString::number(ids[0])));
    OrderStore store(db());
    const auto all = store.CountHistory(HistoryFilter::All());
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->count, 10);
    EXPECT_EQ(all->paidSum, 1.0); // summed without the rounding errors of ten 0.1
    const auto delivered = store.CountHistory(HistoryFilter::Deliveries());
    ASSERT_TRUE(delivered.has_value());
    // The deliveries are orders 1, 3, 5, 7 and 9.
    EXPECT_EQ(delivered->count, 5);

    const auto newest = store.ReadHistoryPage(HistoryFilter::All(), 10, 3, 10);
    ASSERT_TRUE(newest.has_value());
    // The page runs newest first: order 10, then 9, then 8.
    ASSERT_EQ(newest->size(), 3);
    EXPECT_EQ((*newest)[0].id, QString::number(ids[9]));
    EXPECT_EQ((*newest)[2].number, QStringLiteral("8"));
    const auto oldest = store.ReadHistoryPage(HistoryFilter::Deliveries(), 2, 2, 5);
    ASSERT_TRUE(oldest.has_value());
    // This page holds order 3, then order 1, whose day is 1 % 9 + 1 = 2.
    ASSERT_EQ(oldest->size(), 2);
    EXPECT_EQ((*oldest)[0].number, QStringLiteral("3"));
    EXPECT_EQ((*oldest)[1].date, QDate(2024, 3, 2));

    EXPECT_TRUE(store.DeleteOrder(ids[0]));
    // Deleting order 1 also removes its lines from 存单详单.
    EXPECT_EQ(store.CountHistory(HistoryFilter::All())->count, 9);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from 存单详单 where 存单ID=") + QString::number(ids[0])),
              QStringLiteral("0"));

    int exported = 0;
    // The deliveries left after the first order went: orders 3, 5, 7 and 9,
    // a row for each of their two lines.
    EXPECT_TRUE(store.ReadExportRows(HistoryFilter::Deliveries(), [&](const OrderStore::ExportRow&) {
        return ++exported > 0;
    }));
    EXPECT_EQ(exported, 8);
}

TEST_P(StoresOnBothBackends, ReportsByYearMonthDayAndItem)
{
    // Order 1 is the last second of January, order 2 is exactly midnight on February 1, and order
    // 4 falls in 2025.
    insert(order(QStringLiteral("1"), QStringLiteral("2024-01-31 23:59:59"), QStringLiteral("10")));
    insert(order(QStringLiteral("2"), QStringLiteral("2024-02-01 00:00:00"), QStringLiteral("20.5")));
    insert(order(QStringLiteral("3"), QStringLiteral("2024-02-01 12:00:00"), QStringLiteral("30")));
    insert(order(QStringLiteral("4"), QStringLiteral("2025-02-01 12:00:00"), QStringLiteral("40")));
    ReportStore reports(db());

    const QVector<ReportStore::PeriodRow> year = reports.YearIncomeByMonth(QStringLiteral("2024"));
    // 2024 has a January row and a February row; February holds orders 2 and 3, with 20.5 + 30 =
    // 50.5.
    ASSERT_EQ(year.size(), 2);
    EXPECT_EQ(year[1].period, QStringLiteral("2024-02"));
    EXPECT_EQ(year[1].count, 2);
    EXPECT_DOUBLE_EQ(year[1].sum, 50.5);
    // The range 2024-01 to 2024-04 takes all three 2024 orders.
    EXPECT_EQ(reports.QuarterIncomeTotals(QStringLiteral("2024-01"), QStringLiteral("2024-04")).count, 3);
    const QVector<ReportStore::PeriodRow> days = reports.MonthIncomeByDay(QStringLiteral("2024-02"));
    ASSERT_EQ(days.size(), 1);
    EXPECT_EQ(days[0].period, QStringLiteral("2024-02-01"));
    EXPECT_EQ(reports.DayIncomeTotals(QStringLiteral("2024年2月1日")).count, 1); // midnight is the day before's
    // The order at 12:00 on February 1 comes first for that day.
    EXPECT_EQ(reports.DayOrders(QStringLiteral("2024年2月1日")).value(0).time,
              QDateTime(QDate(2024, 2, 1), QTime(12, 0)));

    const QString drink = ReportStore::SalesFilter(QStringLiteral("王老吉"));
    // The drink lines of orders 2 and 3 fall in February: 2 lines, 7 + 7 = 14.
    EXPECT_EQ(reports.MonthSalesTotals(drink, QStringLiteral("2024-02")).count, 2);
    EXPECT_DOUBLE_EQ(reports.MonthSalesTotals(drink, QStringLiteral("2024-02")).sum, 14);
    // With an empty filter, 2025 holds the two lines of order 4.
    EXPECT_EQ(reports.YearSalesByMonth(QString(), QStringLiteral("2025")).value(0).count, 2);
    const QVector<ReportStore::SalesLine> lines = reports.DaySalesLines(drink, QStringLiteral("2024年1月31日"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].time, QStringLiteral("2024-01-31 23:59:59"));
    // The drink line of order 1 keeps its time text, and its quantity of 2 reads as a number.
    EXPECT_DOUBLE_EQ(lines[0].quantity, 2);
}

TEST_P(StoresOnBothBackends, NameListsKeepNamesAsTyped)
{
    for (NameListKind kind : {NameListKind::ReceiptHeaders, NameListKind::ShopNames, NameListKind::Discounts,
                              NameListKind::Units}) {
        SCOPED_TRACE(static_cast<int>(kind));
        NameListStore names(db());
        // The count taken before is restored after the delete, so each list ends as it started.
        // The name contains an apostrophe.
        const int before = names.ReadNames(kind)->size();
        ASSERT_TRUE(names.InsertName(kind, QStringLiteral("老王's"))) << db().lastError().toStdString();
        EXPECT_TRUE(names.ReadNames(kind)->contains(QStringLiteral("老王's")));
        ASSERT_TRUE(names.DeleteName(kind, QStringLiteral("老王's")));
        EXPECT_EQ(names.ReadNames(kind)->size(), before);
    }
}

TEST_P(StoresOnBothBackends, MenuItemsAndCustomersAddChangeAndRemove)
{
    MenuStore menu(db());
    const int before = menu.LoadMenuItems().size();
    ASSERT_TRUE(menu.InsertMenuItem({QStringLiteral("酸辣粉"), 12.3, QStringLiteral("301"), QStringLiteral("slf"),
                                     QStringLiteral("碗")}))
        << db().lastError().toStdString();
    ASSERT_TRUE(menu.UpdateMenuItem({QStringLiteral("酸辣粉"), 13.7, QStringLiteral("302"), QStringLiteral("slf"),
                                     QStringLiteral("份")}));
    const QVector<MenuItem> items = menu.LoadMenuItems();
    ASSERT_EQ(items.size(), before + 1);
    EXPECT_EQ(items.last().code, QStringLiteral("302"));
    // The price comes back at single precision, so it equals 13.7f widened to double rather than
    // 13.7.
    EXPECT_EQ(items.last().price, double(13.7f));
    EXPECT_TRUE(menu.DeleteMenuItem(QStringLiteral("302"), QStringLiteral("酸辣粉")));
    EXPECT_EQ(menu.LoadMenuItems().size(), before);

    CustomerStore customers(db());
    ASSERT_TRUE(customers.InsertCustomer(QStringLiteral("139"), QStringLiteral("李"), QStringLiteral("一号")));
    ASSERT_TRUE(customers.UpdateCustomer(QStringLiteral("139"), QStringLiteral("李四"), QStringLiteral("二号")));
    EXPECT_EQ(customers.LookUpCustomer(QStringLiteral("139"))->address, QStringLiteral("二号"));
    // The count rises from 0 to 1, so the fixture starts with no customers.
    EXPECT_EQ(customers.CountCustomers(CustomerFilter{}), 1);
    const auto page = customers.ReadCustomerPage(CustomerFilter{}, 1, 1, 1);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->value(0).name, QStringLiteral("李四"));
    EXPECT_TRUE(customers.DeleteCustomer(QStringLiteral("139")));
    EXPECT_EQ(customers.CountCustomers(CustomerFilter{}), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoresOnBothBackends, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

} // namespace
