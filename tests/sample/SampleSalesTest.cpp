/*
 * Calls WriteSampleSales directly on a test data folder and reads back the 存单 headers and 存单详单
 * lines to check the year of orders it writes. The tests cover numbering, totals, the share of
 * table orders, cancelling, refusing and disk failures. templateInputs takes the items and tables
 * from the folder's own menu and table list and adds two customers. readOrders and readLineSums
 * then let each test match every order's total against the lines stored under its ID.
 */
#include "session/MenuCatalogue.h"
#include "sample/SampleSales.h"
#include "storage/TableStore.h"
#include "storage/engine/FailingVfs.h"
#include "support/TestDataFolder.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <climits>
#include <gtest/gtest.h>

namespace {

SampleSalesInputs templateInputs(TestDataFolder& data, int year)
{
    SampleSalesInputs inputs;
    MenuCatalogue catalogue;
    catalogue.load(data.db());
    for (qsizetype i = 0; i < catalogue.names.size(); ++i)
        inputs.items.append({catalogue.names[i], catalogue.units[i], catalogue.prices[i]});
    inputs.tables = TableStore(data.db()).LoadTableList().names;
    // Both telephones begin with 1380000000, which the first test checks on every order without a
    // table.
    inputs.customers = {{QStringLiteral("1"), QStringLiteral("13800000001"), QStringLiteral("王先生"),
                         QStringLiteral("幸福路1号")},
                        {QStringLiteral("2"), QStringLiteral("13800000002"), QStringLiteral("O'Neil"),
                         QStringLiteral("人民路2号")}};
    inputs.year = year;
    return inputs;
}

// A progress callback that lets every month go ahead.
const auto everyMonth = [](int) { return true; };

struct StoredOrder {
    qint64 id;
    int number;
    QDateTime time;
    double total;
    QString table;
    QString telephone;
};

QVector<StoredOrder> readOrders(Database& db)
{
    QVector<StoredOrder> orders;
    EXPECT_TRUE(db.openQuery(QStringLiteral("Select * from 存单 order by ID")));
    for (; !db.atEnd(); db.moveNext()) {
        orders.append({db.integer(QStringLiteral("ID")), db.integer(QStringLiteral("编号")),
                       db.dateTime(QStringLiteral("时间")), db.single(QStringLiteral("合计")),
                       db.text(QStringLiteral("桌号")), db.text(QStringLiteral("电话"))});
    }
    db.closeQuery();
    return orders;
}

// Per order ID: the sum of its lines' amounts; every line is checked on the way.
QHash<qint64, double> readLineSums(Database& db, const SampleSalesInputs& inputs)
{
    // Prices are keyed by item name; prices.value yields 0 for an unknown name, which the contains
    // check has already flagged.
    QHash<QString, double> prices;
    for (const auto& item : inputs.items)
        prices.insert(item.name, item.price.toDouble());
    QHash<qint64, double> sums;
    EXPECT_TRUE(db.openQuery(QStringLiteral("Select * from 存单详单")));
    for (; !db.atEnd(); db.moveNext()) {
        const QString name = db.text(QStringLiteral("菜名"));
        EXPECT_TRUE(prices.contains(name)) << name.toStdString();
        // Each sample line is a single unit, so its 小计 must equal the item's price.
        EXPECT_DOUBLE_EQ(db.number(QStringLiteral("数量")), 1.0);
        EXPECT_NEAR(db.number(QStringLiteral("小计")), prices.value(name), 1e-6);
        sums[db.integer(QStringLiteral("存单ID"))] += db.number(QStringLiteral("小计"));
    }
    db.closeQuery();
    return sums;
}

} // namespace

TEST(SampleSalesTest, AYearOfOrdersFollowsTheRules)
{
    TestDataFolder data;
    const SampleSalesInputs inputs = templateInputs(data, 2024);
    ASSERT_EQ(WriteSampleSales(data.db(), inputs, 12345, everyMonth), SampleSalesResult::Stored);

    const QVector<StoredOrder> orders = readOrders(data.db());
    const QHash<qint64, double> lineSums = readLineSums(data.db(), inputs);
    // Orders are grouped by calendar day; within a day they keep ID order because readOrders sorts
    // by ID.
    QMap<QDate, QVector<StoredOrder>> days;
    int tableOrders = 0;
    for (const StoredOrder& order : orders) {
        ASSERT_TRUE(order.time.isValid());
        days[order.time.date()].append(order);
        // Every order totals at least 1 and matches the sum of its lines to within 0.001.
        EXPECT_GE(order.total, 1 - 1e-6);
        EXPECT_NEAR(lineSums.value(order.id), order.total, 1e-3) << order.id;
        // An order at a table has no telephone; an order without a table goes to one of the two
        // customers.
        if (!order.table.isEmpty()) {
            ++tableOrders;
            EXPECT_TRUE(order.telephone.isEmpty());
        } else {
            EXPECT_TRUE(order.telephone.startsWith(QStringLiteral("1380000000")));
        }
    }
    EXPECT_EQ(days.size(), 366); // a leap year, days after today included
    for (auto day = days.cbegin(); day != days.cend(); ++day) {
        double total = 0;
        for (int i = 0; i < day->size(); ++i) {
            // Numbers restart at 1 each day and rise by one in ID order.
            EXPECT_EQ((*day)[i].number, i + 1) << day.key().toString().toStdString();
            total += (*day)[i].total;
        }
        // Each day reaches at least 120, and before its last order it was still under 310.
        EXPECT_GE(total, 120 - 1e-6);
        EXPECT_LT(total - day->last().total, 310);
    }
    // 18 tables: about 18 orders in 100 go to a table.
    const double share = 100.0 * tableOrders / orders.size();
    EXPECT_NEAR(share, 18.0, 3.0) << orders.size() << " orders";
}

TEST(SampleSalesTest, ASecondRunAddsOrdersWhoseLinesAreTheirOwn)
{
    TestDataFolder data;
    const SampleSalesInputs inputs = templateInputs(data, 2023);
    ASSERT_EQ(WriteSampleSales(data.db(), inputs, 1, everyMonth), SampleSalesResult::Stored);
    // A second run, with another seed, on the same folder must put its lines under its own new
    // order IDs, so every total still matches.
    const int firstRun = readOrders(data.db()).size();
    ASSERT_EQ(WriteSampleSales(data.db(), inputs, 2, everyMonth), SampleSalesResult::Stored);

    const QVector<StoredOrder> orders = readOrders(data.db());
    const QHash<qint64, double> lineSums = readLineSums(data.db(), inputs);
    EXPECT_GT(orders.size(), firstRun);
    for (const StoredOrder& order : orders)
        EXPECT_NEAR(lineSums.value(order.id), order.total, 1e-3) << "order " << order.id;
}

TEST(SampleSalesTest, CancellingStoresNothing)
{
    TestDataFolder data;
    const SampleSalesInputs inputs = templateInputs(data, 2024);
    QVector<int> months;
    // Records each month it is asked about and stops at 3. Months 1 and 2 were already made, yet
    // nothing of them stays.
    const auto untilMarch = [&](int month) {
        months.append(month);
        return month < 3;
    };
    EXPECT_EQ(WriteSampleSales(data.db(), inputs, 7, untilMarch), SampleSalesResult::Cancelled);
    EXPECT_EQ(months, (QVector<int>{1, 2, 3}));
    EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from 存单")), QStringLiteral("0"));
    EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from 存单详单")), QStringLiteral("0"));
}

TEST(SampleSalesTest, InputsThatCannotMakeOrdersAreRefused)
{
    TestDataFolder data;
    SampleSalesInputs noPrice = templateInputs(data, 2024);
    for (auto& item : noPrice.items)
        item.price = QStringLiteral("0");
    SampleSalesInputs noCustomer = templateInputs(data, 2024);
    noCustomer.customers.clear();
    SampleSalesInputs tablesOnly = noCustomer;
    // Padding to 100 tables lets table orders alone carry the year without customers.
    while (tablesOnly.tables.size() < 100)
        tablesOnly.tables.append(QStringLiteral("桌"));

    EXPECT_FALSE(SampleSalesRefusal(noPrice).isEmpty());
    EXPECT_FALSE(SampleSalesRefusal(noCustomer).isEmpty());
    EXPECT_TRUE(SampleSalesRefusal(tablesOnly).isEmpty());
    // The refused inputs write nothing and report Failed.
    EXPECT_EQ(WriteSampleSales(data.db(), noPrice, 1, everyMonth), SampleSalesResult::Failed);
    EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from 存单")), QStringLiteral("0"));
}

TEST(SampleSalesTest, AFailingDiskEndsTheRunAndKeepsNoOrder)
{
    // Declared before the data folders, so it is destroyed after them.
    FailingVfs disk;
    TestDataFolder data;
    const SampleSalesInputs inputs = templateInputs(data, 2024);
    int total = 0;
    {
        // A dry run on a separate folder, with the failure set at write INT_MAX so it is never
        // reached, counts how many writes a full run with seed 11 makes.
        TestDataFolder clean;
        disk.failWrite(INT_MAX, SQLITE_FULL, false);
        ASSERT_EQ(WriteSampleSales(clean.db(), inputs, 11, everyMonth), SampleSalesResult::Stored);
        total = disk.writes();
        disk.heal();
    }
    ASSERT_GT(total, 10);
    struct Case {
        int write;
        int code;
        bool lasting;
    };
    // The first write, one in the middle of the year, the last of the commit;
    // a disk that stays full, one that was full for one write, an I/O error.
    const Case cases[] = {{1, SQLITE_FULL, true},
                          {total / 2, SQLITE_FULL, true},
                          {total, SQLITE_FULL, true},
                          {total / 3, SQLITE_FULL, false},
                          {1, SQLITE_IOERR_WRITE, false},
                          {total / 2, SQLITE_IOERR_WRITE, false},
                          {total, SQLITE_IOERR_WRITE, false}};
    // Each case fails one write of the same seed-11 run. The run must end Failed and the disk must
    // have raised the failure. After heal, the folder must hold no order, no line and no open
    // transaction, so the next case starts clean.
    for (const Case& c : cases) {
        SCOPED_TRACE("write " + std::to_string(c.write) + " of " + std::to_string(total) + ", code "
                     + std::to_string(c.code));
        disk.failWrite(c.write, c.code, c.lasting);
        EXPECT_EQ(WriteSampleSales(data.db(), inputs, 11, everyMonth), SampleSalesResult::Failed);
        EXPECT_TRUE(disk.failed());
        disk.heal();
        EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from 存单")), QStringLiteral("0"));
        EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from 存单详单")), QStringLiteral("0"));
        EXPECT_FALSE(data.db().inTransaction());
    }
}

TEST(SampleSalesTest, AnOrderRefusedForItsContentIsLeftOutWholeAndTheRunGoesOn)
{
    TestDataFolder data;
    SampleSalesInputs inputs = templateInputs(data, 2024);
    // 单位 holds 8 characters: every line of this item is refused after its
    // order's header was written.
    inputs.items.append({QStringLiteral("超长单位"), QStringLiteral("一二三四五六七八九"), QStringLiteral("9")});
    ASSERT_EQ(WriteSampleSales(data.db(), inputs, 5, everyMonth), SampleSalesResult::Stored);

    const QVector<StoredOrder> orders = readOrders(data.db());
    ASSERT_GT(orders.size(), 1000);
    // Dropping the long-unit item before readLineSums makes any line of it fail the name check.
    inputs.items.removeLast();
    const QHash<qint64, double> sums = readLineSums(data.db(), inputs);
    EXPECT_EQ(sums.size(), orders.size()); // no header without its lines, no line without its header
    for (const StoredOrder& o : orders)
        EXPECT_NEAR(o.total, sums.value(o.id), 1e-3) << o.id;
    EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from 存单详单 where 菜名='超长单位'")), QStringLiteral("0"));
}
