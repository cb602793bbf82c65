// A server shop is backed up into the same checked files as a shop's file,
// from one snapshot of the server, and restored into the server in one
// transaction, never while another till is connected.
#include "backup/BackupService.h"
#include "storage/OrderStore.h"
#include "storage/SettingsStore.h"
#include "storage/engine/Database.h"
#include "storage/postgres/PgSchema.h"
#include "storage/postgres/ServerBackup.h"
#include "support/PgTestServer.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

class ServerBackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test needs a PostgreSQL test server.
        MAROVELL_REQUIRE_PG_SERVER();
        QString error;
        // A database named backup_test is created for the test.
        ASSERT_TRUE(m_database.create(QStringLiteral("backup_test"), &error)) << error.toStdString();
        ASSERT_TRUE(shop.open(m_database.uri())) << shop.lastError().toStdString();
        // The shop is prepared on that database with an ini path inside the temporary folder.
        ASSERT_TRUE(PreparePostgresShop(shop, m_dir.filePath(u8("配置文件.ini"))));
        // Backups go to a folder in the temporary folder; the empty second path means no second
        // folder.
        folders = {m_dir.filePath(u8("备份")), QString()};
    }

    void addOrder(int number)
    {
        // Order n has time 12:NN with NN = n % 60, and a total of (10 + n).35, so n = 1 gives
        // "11.35". The name holds an apostrophe, which tests quoting, and each order has two
        // lines.
        OrderRecord o;
        o.number = QString::number(number);
        o.time = QStringLiteral("2026-03-05 12:%1:00").arg(number % 60, 2, 10, QLatin1Char('0'));
        o.total = o.paid = o.charged = QString::number(10 + number) + u8(".35");
        o.telephone = u8("13800000000");
        o.name = u8("王'先生");
        o.lines = {{u8("酸菜鱼"), u8("1.5"), u8("份"), QString::number(4 + number) + u8(".5")},
                   {u8("花菜肉片"), u8("1"), u8("碗"), u8("5.85")}};
        ASSERT_TRUE(OrderStore(shop).InsertOrder(o).has_value()) << shop.lastError().toStdString();
    }

    // Every row of the shop's tables, as texts, in the order of their IDs.
    static QStringList books(Connection& db)
    {
        QStringList rows;
        for (const char* query : {"select * from 存单 order by ID", "select * from 存单详单 order by ID",
                                  "select * from 客户 order by ID", "select * from 菜单 order by ID",
                                  "select * from 记录 order by 记录内容"}) {
            EXPECT_TRUE(db.openQuery(u8(query))) << query << db.lastError().toStdString();
            for (; !db.atEnd(); db.moveNext()) {
                QStringList fields;
                for (int i = 0; i < db.columnCount(); ++i)
                    fields << db.columnName(i).toLower() + u'=' + db.text(i);
                rows << fields.join(u'|');
            }
            db.closeQuery();
        }
        return rows;
    }

    // Members are constructed in declaration order, so the folder exists before SetUp uses it.
    QTemporaryDir m_dir;
    PgTestDatabase m_database;
    PgConnection shop;
    BackupFolders folders;
};

TEST_F(ServerBackupTest, BackupIsAShopFileWithTheServersBooksAsOfItsStart)
{
    for (int i = 1; i <= 3; ++i)
        addOrder(i);
    // A barcode on an item makes the menu row carry more than its defaults into the comparison.
    ASSERT_TRUE(shop.execute(u8("update 菜单 set 条码='06901234567892' where 菜名='酸菜鱼'")));
    const QStringList before = books(shop);

    // An order settled while the copy runs is not in it, and the copy still passes its checks.
    BackupRun run(shop, folders, BackupKind::Regular, std::chrono::microseconds(0));
    ASSERT_TRUE(run.start()) << run.outcome().error.toStdString();
    // One step has run, so the snapshot is taken before order 4 is added.
    ASSERT_TRUE(run.step());
    // The backup's own connection is not counted as another till.
    EXPECT_EQ(OtherTillsConnected(shop), 0) << "the backup's own connection is no till";
    addOrder(4);
    while (run.step()) {
    }
    run.takeSourceFigures();
    run.finish();
    const BackupOutcome outcome = run.outcome();
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(outcome.record.orders, 3);
    // Only the first three orders count: 11.35 + 12.35 + 13.35.
    EXPECT_DOUBLE_EQ(outcome.record.total, 11.35 + 12.35 + 13.35);
    // The folder holds two entries.
    EXPECT_EQ(QDir(folders.main).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 2)
        << "only the backup and its description";

    const QString unpacked = m_dir.filePath(u8("check.mdb"));
    QString why;
    ASSERT_TRUE(UnpackAndCheck(outcome.record.file, unpacked, &why)) << why.toStdString();
    Database file;
    ASSERT_TRUE(file.open(unpacked));
    // The unpacked file reads back exactly the server's rows from before order 4.
    EXPECT_EQ(books(file), before);
}

TEST_F(ServerBackupTest, RestoreWaitsForTheOtherTillsThenGivesBackTheBackupsBooks)
{
    for (int i = 1; i <= 3; ++i)
        addOrder(i);
    const BackupOutcome backup = BackUpNow(shop, folders, BackupKind::Regular);
    ASSERT_TRUE(backup.ok) << backup.error.toStdString();
    const QStringList backedUp = books(shop);
    addOrder(4);
    SettingsStore(shop).WriteSetting(u8("打印份数"), u8("2"));
    const QStringList later = books(shop);

    {
        PgConnection otherTill;
        // otherTill stays connected until the end of this block, so the restore inside it is
        // refused.
        ASSERT_TRUE(otherTill.openLike(shop));
        const RestoreOutcome refused = RestoreBackup(shop, folders, backup.record.file, m_dir.path(), QString());
        EXPECT_FALSE(refused.ok);
        // The refusal names one other connected till and leaves the server's books unchanged.
        EXPECT_EQ(refused.error, u8("无法恢复：另有 1 台收银机连接着数据库。请先关闭其他收银机上的程序，再恢复。"));
        EXPECT_EQ(books(shop), later);
    }
    const RestoreOutcome restored = RestoreBackup(shop, folders, backup.record.file, m_dir.path(), QString());
    ASSERT_TRUE(restored.ok) << restored.error.toStdString();
    EXPECT_EQ(books(shop), backedUp);
    // Before restoring, the restore backs up the server as it stands, holding 4 orders.
    EXPECT_EQ(restored.undo.orders, 4) << "the server as it was is backed up first";

    // The shop goes on after the restored rows: new IDs, and the day's numbers from its orders.
    ASSERT_TRUE(shop.execute(u8("insert into 菜单 (菜名) values ('新菜')")));
    // The new menu row's ID must exceed 28, which shows the ID sequence was set past the restored
    // rows.
    EXPECT_GT(shop.lastInsertId(), 28);
    ASSERT_TRUE(shop.begin());
    int taken = 0;
    // The day's next order number comes from the three restored orders on 2026-03-05, which gives
    // 4; the rollback undoes taking it.
    ASSERT_TRUE(shop.takeOrderNumber(QDate(2026, 3, 5), 0, true, &taken));
    shop.rollback();
    EXPECT_EQ(taken, 4);
}

TEST_F(ServerBackupTest, AFailureHalfWayThroughARestoreLeavesTheServerAsItWas)
{
    for (int i = 1; i <= 3; ++i)
        addOrder(i);
    const BackupOutcome backup = BackUpNow(shop, folders, BackupKind::Regular);
    ASSERT_TRUE(backup.ok) << backup.error.toStdString();
    addOrder(4);
    // The order lines come after the orders: by then the orders are already replaced.
    ASSERT_TRUE(shop.executeScript(
        u8("create function refuse_line() returns trigger language plpgsql as $$ begin raise exception '磁盘已满'; end $$;"
           "create trigger refuse_line before insert on 存单详单 for each row execute function refuse_line();")));
    const QStringList before = books(shop);

    const RestoreOutcome outcome = RestoreBackup(shop, folders, backup.record.file, m_dir.path(), QString());
    EXPECT_FALSE(outcome.ok);
    // The error states that the database was not changed and carries the server's message.
    EXPECT_TRUE(outcome.error.startsWith(u8("无法恢复，数据库没有改动："))) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.contains(u8("磁盘已满"))) << outcome.error.toStdString();
    EXPECT_EQ(books(shop), before);
    // The failed restore leaves no transaction open on the connection.
    EXPECT_FALSE(shop.inTransaction());
}

} // namespace
