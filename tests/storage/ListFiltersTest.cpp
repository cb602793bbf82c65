#include "storage/CustomerStore.h"
#include "storage/OrderStore.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace {

// Five orders, one line each: (ID, time, telephone, address).
void insertOrders(TestDataFolder& data)
{
    const char* const orders[][4] = {
        {"1", "2024-03-05 00:00:00", "", ""}, // midnight: still 4 March
        {"2", "2024-03-05 09:00:00", "13800000001", "人民路1号"},
        {"3", "2024-03-05 10:00:00", "13800000001", ""},
        {"4", "2024-03-06 12:00:00", "13800000002", "解放路2号"},
        {"5", "2024-03-07 00:00:00", "138'03", ""}, // midnight: still 6 March
    };
    for (const auto& o : orders) {
        data.exec(QStringLiteral("insert into 存单 (ID,编号,时间,合计,实付,电话,地址,桌号) values (%1,%1,'%2',%1,%1,'%3','%4','')")
                      .arg(QString::fromUtf8(o[0]), QString::fromUtf8(o[1]),
                           QString::fromUtf8(o[2]).replace(u'\'', QStringLiteral("''")), QString::fromUtf8(o[3])));
        data.exec(QStringLiteral("insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values (%1,'%2','鱼',1,'斤',1)")
                      .arg(QString::fromUtf8(o[0]), QString::fromUtf8(o[1])));
    }
}

} // namespace

// Each filter, alone and combined, selects the same orders for the count, the
// page and the export.
TEST(ListFiltersTest, HistoryFilterSelectsItsOrders)
{
    TestDataFolder data;
    insertOrders(data);
    const auto combined = [](HistoryFilter filter, auto change) {
        change(filter);
        return filter;
    };
    const struct {
        const char* name;
        HistoryFilter filter;
        QStringList ids;
    } cases[] = {
        {"all", HistoryFilter::All(), {"1", "2", "3", "4", "5"}},
        {"telephone", HistoryFilter::Customer("13800000001"), {"2", "3"}},
        {"quoted telephone", HistoryFilter::Customer("138'03"), {"5"}},
        {"telephone as injection", HistoryFilter::Customer("x' or '1'='1"), {}},
        {"empty telephone", HistoryFilter::Customer(""), {"1"}},
        {"deliveries", HistoryFilter::Deliveries(), {"2", "4"}},
        {"4 March", HistoryFilter::Period(QDate(2024, 3, 4), QDate(2024, 3, 4)), {"1"}},
        {"5 March", HistoryFilter::Period(QDate(2024, 3, 5), QDate(2024, 3, 5)), {"2", "3"}},
        {"5 to 6 March", HistoryFilter::Period(QDate(2024, 3, 5), QDate(2024, 3, 6)), {"2", "3", "4", "5"}},
        {"range and deliveries",
         combined(HistoryFilter::Period(QDate(2024, 3, 5), QDate(2024, 3, 6)),
                  [](auto& f) { f.deliveriesOnly = true; }),
         {"2", "4"}},
        {"telephone and deliveries",
         combined(HistoryFilter::Customer("13800000001"), [](auto& f) { f.deliveriesOnly = true; }), {"2"}},
        {"telephone outside the range",
         combined(HistoryFilter::Customer("13800000001"),
                  [](auto& f) { f.days = HistoryFilter::Days{QDate(2024, 3, 6), QDate(2024, 3, 6)}; }),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderStore store(data.db());
        const std::optional<OrderStore::HistoryTotals> totals = store.CountHistory(c.filter);
        ASSERT_TRUE(totals);
        EXPECT_EQ(totals->count, c.ids.size());
        double sum = 0;
        for (const QString& id : c.ids)
            sum += id.toInt();
        EXPECT_DOUBLE_EQ(totals->totalSum, sum);

        const std::optional<QVector<OrderStore::HistoryRow>> page =
            store.ReadHistoryPage(c.filter, 200, 200, totals->count);
        ASSERT_TRUE(page);
        QStringList listed;
        for (const OrderStore::HistoryRow& row : *page)
            listed.prepend(row.id);
        EXPECT_EQ(listed, c.ids);

        QStringList exported;
        ASSERT_TRUE(store.ReadExportRows(c.filter, [&exported](const OrderStore::ExportRow& row) {
            exported << row.field(0);
            return true;
        }));
        std::sort(exported.begin(), exported.end());
        EXPECT_EQ(exported, c.ids);
    }
}

TEST(ListFiltersTest, CustomerFilterMatchesWholeNamesOrTelephones)
{
    TestDataFolder data;
    data.exec("insert into 客户 (电话,姓名,地址) values ('139','张三','甲')");
    data.exec("insert into 客户 (电话,姓名,地址) values ('137','张三','乙')");
    data.exec("insert into 客户 (电话,姓名,地址) values ('张三','O''Brien','丙')");
    data.exec("insert into 客户 (电话,姓名,地址) values ('13800000002','李四','丁')");
    const struct {
        QString search;
        QStringList telephones;
    } cases[] = {
        {"", {"139", "137", "张三", "13800000002"}},
        {"张三", {"139", "137", "张三"}},
        {"13800000002", {"13800000002"}},
        {"O'Brien", {"张三"}},
        {"张", {}},
        {"x' or '1'='1", {}},
    };
    CustomerStore store(data.db());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        const CustomerFilter filter{c.search};
        ASSERT_EQ(store.CountCustomers(filter), c.telephones.size());
        const std::optional<QVector<CustomerStore::Row>> page =
            store.ReadCustomerPage(filter, 200, 200, int(c.telephones.size()));
        ASSERT_TRUE(page);
        QStringList listed;
        for (const CustomerStore::Row& row : *page)
            listed.prepend(row.telephone);
        EXPECT_EQ(listed, c.telephones);
    }
}
