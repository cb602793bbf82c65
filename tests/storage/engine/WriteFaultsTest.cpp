// Every write path under a disk that fails at each of its writes in turn:
// the write reports the failure and the file holds what it held before, or
// it reports success and holds all of the change; never a part of it.
#include "storage/CustomerStore.h"
#include "storage/MenuStore.h"
#include "storage/OrderStore.h"
#include "storage/engine/Database.h"
#include "storage/engine/FailingVfs.h"
#include "support/TestDataFolder.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Every row of the tables the writes touch, as text.
QString contents(Database& db)
{
    QString all;
    for (const char* table : {"存单", "存单详单", "客户", "菜单", "记录"}) {
        EXPECT_TRUE(db.openQuery(u8("select * from ") + u8(table) + u8(" order by rowid"))) << table;
        all += u8(table) + u'\n';
        for (; !db.atEnd(); db.moveNext()) {
            for (int i = 0; i < db.columnCount(); ++i)
                all += db.text(i) + u'|';
            all += u'\n';
        }
        db.closeQuery();
    }
    return all;
}

OrderRecord order(const char* time, const char* telephone, std::initializer_list<const char*> names)
{
    OrderRecord o;
    o.number = u8("1");
    o.header = u8("微信点餐");
    o.time = u8(time);
    o.total = u8("30");
    o.paid = u8("30");
    o.charged = u8("30");
    o.payment = u8("现金支付");
    o.telephone = u8(telephone);
    o.name = u8("王先生");
    o.address = u8("幸福路1号");
    for (const char* name : names)
        o.lines.append({u8(name), u8("1"), u8("份"), u8("15")});
    return o;
}

// A stored order with two lines and its customer, ID 1.
void storeFirstOrder(Database& db)
{
    ASSERT_TRUE(OrderStore(db).InsertOrder(order("2024-03-07 10:00:00", "13800000001", {"酸菜鱼", "王老吉"})));
}

struct WritePath {
    const char* name;
    std::function<void(Database&)> prepare;
    std::function<bool(Database&)> write;
};

const WritePath writePaths[] = {
    {"settle a new order with a new customer", storeFirstOrder,
     [](Database& db) {
         return OrderStore(db).InsertOrder(order("2024-03-07 11:00:00", "13800000002", {"酸菜鱼", "空心菜", "王老吉"}))
             .has_value();
     }},
    {"settle a new order of a known customer", storeFirstOrder,
     [](Database& db) {
         return OrderStore(db).InsertOrder(order("2024-03-07 11:00:00", "13800000001", {"空心菜"})).has_value();
     }},
    {"modify a stored order", storeFirstOrder,
     [](Database& db) {
         return OrderStore(db).ReplaceOrder(1, order("2024-03-07 12:00:00", "13800000001", {"红烧鱼块", "毛豆肉片", "旺仔牛奶"}))
             == OrderStore::ChangeOutcome::Stored;
     }},
    {"rewrite an order awaiting its receipt", storeFirstOrder,
     [](Database& db) {
         return OrderStore(db).RewriteOrder(1, order("2024-03-07 12:00:00", "13800000001", {"红烧鱼块"}))
             == OrderStore::ChangeOutcome::Stored;
     }},
    {"delete an order", storeFirstOrder, [](Database& db) { return OrderStore(db).DeleteOrder(1); }},
    {"add an item", [](Database&) {},
     [](Database& db) { return MenuStore(db).InsertMenuItem({u8("水煮鱼"), 38, u8("301"), u8("szy"), u8("份")}); }},
    {"change an item", [](Database&) {},
     [](Database& db) { return MenuStore(db).UpdateMenuItem({u8("酸菜鱼"), 17, u8("015"), u8("scy"), u8("碗")}); }},
    {"delete an item", [](Database&) {},
     [](Database& db) { return MenuStore(db).DeleteMenuItem(u8("015"), u8("酸菜鱼")); }},
    {"add a customer", [](Database&) {},
     [](Database& db) { return CustomerStore(db).InsertCustomer(u8("13900000009"), u8("李女士"), u8("人民路2号")); }},
    {"change a customer", storeFirstOrder,
     [](Database& db) { return CustomerStore(db).UpdateCustomer(u8("13800000001"), u8("王女士"), u8("新路3号")); }},
    {"delete a customer", storeFirstOrder,
     [](Database& db) { return CustomerStore(db).DeleteCustomer(u8("13800000001")); }},
};

struct Fault {
    const char* name;
    int code;
    bool lasting;
    StorageFailure reported;
};

const Fault faults[] = {
    {"full disk", SQLITE_FULL, true, StorageFailure::Full},
    {"one I/O error", SQLITE_IOERR_WRITE, false, StorageFailure::IoError},
};

} // namespace

TEST(WriteFaults, EveryWriteIsWholeOrAbsentWhicheverDiskWriteFails)
{
    FailingVfs disk;
    for (const WritePath& path : writePaths) {
        QString after;
        {
            TestDataFolder clean;
            path.prepare(clean.db());
            ASSERT_TRUE(path.write(clean.db())) << path.name;
            after = contents(clean.db());
        }
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(path.name) + ", " + fault.name);
            TestDataFolder data;
            Database& db = data.db();
            path.prepare(db);
            const QString before = contents(db);
            ASSERT_NE(before, after);
            // A failed attempt leaves the file as it was, so the next one
            // starts from the same state, one write further.
            for (int n = 1;; ++n) {
                ASSERT_LT(n, 200) << "the write never got through";
                disk.failWrite(n, fault.code, fault.lasting);
                const bool stored = path.write(db);
                const StorageFailure failure = db.lastFailure();
                disk.heal();
                const QString now = contents(db);
                if (!stored) {
                    ASSERT_TRUE(disk.failed()) << "write " << n;
                    EXPECT_EQ(failure, fault.reported) << "write " << n;
                    ASSERT_EQ(now.toStdString(), before.toStdString()) << "write " << n;
                    EXPECT_FALSE(db.inTransaction());
                    continue;
                }
                // Also when a write failed after the commit was safe.
                EXPECT_EQ(now.toStdString(), after.toStdString()) << "write " << n;
                break;
            }
        }
    }
}

TEST(WriteFaults, AfterTheDatabaseEndsATransactionNothingMoreIsStored)
{
    FailingVfs disk;
    TestDataFolder data;
    Database& db = data.db();
    const QString before = contents(db);

    ASSERT_TRUE(db.begin());
    ASSERT_TRUE(db.execute(u8("insert into 菜单 (菜名) values ('水煮鱼')")));
    // The first change of another table journals its page: that write fails,
    // and SQLite takes back the whole transaction, the item included.
    disk.failWrite(1, SQLITE_IOERR_WRITE, false);
    EXPECT_FALSE(db.execute(u8("insert into 客户 (电话) values ('1')")));
    disk.heal();
    ASSERT_TRUE(db.transactionLost());
    // The statements that follow would otherwise each be stored on their own.
    EXPECT_FALSE(db.execute(u8("insert into 客户 (电话) values ('2')")));
    EXPECT_EQ(db.lastFailure(), StorageFailure::IoError);
    EXPECT_FALSE(db.savepoint(u8("later")));
    EXPECT_FALSE(db.execute(u8("update 记录 set 记录信息 = 'x'")));
    EXPECT_FALSE(db.commit());
    EXPECT_FALSE(db.transactionLost());
    EXPECT_EQ(contents(db), before);

    // Once the caller has given the transaction up, the connection writes again.
    ASSERT_TRUE(db.execute(u8("insert into 客户 (电话) values ('3')")));
    EXPECT_EQ(data.scalar(u8("select 电话 from 客户")), u8("3"));
}
