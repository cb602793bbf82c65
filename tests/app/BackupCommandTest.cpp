// marovell --backup and --restore: done on the terminal, refused while
// another copy of the program holds the data folder.
#include "app/BackupCommand.h"
#include "app/DatabaseFileLock.h"
#include "backup/BackupService.h"
#include "common/AppPaths.h"
#include "storage/postgres/PgSchema.h"
#include "support/PgTestServer.h"
#include "support/TestDataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// Turns the tests' UTF-8 literals, table and column names among them, into QStrings.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Opens its own connection to the file at path and counts the rows of 存单; a failed open or query
// marks the test failed without stopping it.
qint64 ordersIn(const QString& path)
{
    Database db;
    EXPECT_TRUE(db.open(path));
    EXPECT_TRUE(db.openQuery(u8("select count(*) from 存单")));
    return db.integer(0);
}

} // namespace

TEST(BackupCommand, BacksUpAndRestoresAfterTheWordYes)
{
    TestDataFolder data;
    data.exec(u8("insert into 存单 (编号,时间,实付) values (1,'2024-03-07 10:00:00',5)"));
    QString printed;
    QTextStream out(&printed);
    // One order is in when the backup is taken, so a working restore shows as the count dropping
    // from 2 back to 1.
    ASSERT_EQ(RunBackupCommand(data.path(), std::nullopt, out), 0) << printed.toStdString();
    const QList<BackupRecord> backups = ListBackups(AppPaths::dataDir() + u8("/备份"));
    ASSERT_EQ(backups.size(), 1);
    data.exec(u8("insert into 存单 (编号,时间,实付) values (2,'2024-03-07 11:00:00',5)"));

    // With the fifth argument false the command reads an answer from in; "no" and an empty line
    // both give 1 and leave the second order in place.
    for (const char* answer : {"no\n", "\n"}) {
        QString typed = u8(answer);
        QTextStream in(&typed);
        EXPECT_EQ(RunRestoreCommand(data.path(), std::nullopt, backups.first().file, false, in, out), 1) << answer;
        EXPECT_EQ(ordersIn(AppPaths::databasePath()), 2) << answer;
    }
    QString yes = u8("yes\n");
    QTextStream in(&yes);
    // Only "yes" restores, bringing the count back to the backup's single order.
    ASSERT_EQ(RunRestoreCommand(data.path(), std::nullopt, backups.first().file, false, in, out), 0) << printed.toStdString();
    EXPECT_EQ(ordersIn(AppPaths::databasePath()), 1);
}

TEST(BackupCommand, OnAServerShopBacksUpAndRestoresTheServer)
{
    MAROVELL_REQUIRE_PG_SERVER();
    TestDataFolder data; // the data folder the backups go to
    PgTestDatabase database;
    QString error;
    ASSERT_TRUE(database.create(u8("command_test"), &error)) << error.toStdString();
    PgConnection shop;
    ASSERT_TRUE(shop.open(database.uri()));
    ASSERT_TRUE(PreparePostgresShop(shop, data.iniPath()));
    const auto orders = [&shop] { return firstField(shop, u8("select count(*) from 存单")); };
    ASSERT_TRUE(shop.execute(u8("insert into 存单 (编号,时间,实付) values (1,'2024-03-07 10:00:00',5)")));
    // The terminal commands on the server --database names, the backups in the data folder.
    QString printed;
    QTextStream out(&printed);
    ASSERT_EQ(RunBackupCommand(data.path(), database.uri(), out), 0) << printed.toStdString();
    EXPECT_TRUE(printed.startsWith(u8("备份完成："))) << printed.toStdString();
    const QList<BackupRecord> backups = ListBackups(AppPaths::dataDir() + u8("/备份"));
    ASSERT_EQ(backups.size(), 1);
    // The backup's record counts the orders it holds: one here.
    EXPECT_EQ(backups.first().orders, 1);

    ASSERT_TRUE(shop.execute(u8("insert into 存单 (编号,时间,实付) values (2,'2024-03-07 11:00:00',5)")));
    QString none;
    QTextStream in(&none);
    // A till still connected holds the restore back.
    EXPECT_EQ(RunRestoreCommand(data.path(), database.uri(), backups.first().file, true, in, out), 1);
    // firstField gives the count as text, hence "2".
    EXPECT_EQ(orders(), u8("2"));
    // Closing the test's own connection lets the next restore run; it is reopened afterwards to
    // read the result.
    shop.close();
    ASSERT_EQ(RunRestoreCommand(data.path(), database.uri(), backups.first().file, true, in, out), 0)
        << printed.toStdString();
    ASSERT_TRUE(shop.open(database.uri()));
    EXPECT_EQ(orders(), u8("1"));
}

TEST(BackupCommand, RefusedWhileAnotherCopyHoldsTheDataFolder)
{
    TestDataFolder data;
    QString printed;
    QTextStream out(&printed);
    ASSERT_EQ(RunBackupCommand(data.path(), std::nullopt, out), 0);
    const QString backup = ListBackups(AppPaths::dataDir() + u8("/备份")).first().file;
    data.exec(u8("insert into 存单 (编号,时间,实付) values (1,'2024-03-07 10:00:00',5)"));
    const QString path = AppPaths::databasePath();

    // The folder's lock file, and the lock on the database file reached by another path.
    for (int held = 0; held < 2; ++held) {
        // Plays another copy by taking, with no wait, the lock file in the canonical data folder.
        QLockFile folderLock(QFileInfo(AppPaths::dataDir()).canonicalFilePath() + u8("/data.mdb.lock"));
        DatabaseFileLock fileLock;
        // Round 0 holds only the folder lock and round 1 only the file lock, so each lock alone
        // must refuse both commands.
        if (held == 0)
            ASSERT_TRUE(folderLock.tryLock(0));
        else
            ASSERT_EQ(fileLock.tryLock(path), DatabaseFileLock::Result::Taken);
        printed.clear();
        QString typed;
        QTextStream in(&typed);
        EXPECT_EQ(RunRestoreCommand(data.path(), std::nullopt, backup, true, in, out), 1) << held;
        EXPECT_TRUE(printed.contains(u8("程序正在运行"))) << printed.toStdString();
        // Both commands are refused, and neither the database nor the list of backups changes:
        // still one order and one backup.
        EXPECT_EQ(RunBackupCommand(data.path(), std::nullopt, out), 1) << held;
        EXPECT_EQ(ordersIn(path), 1) << held;
        EXPECT_EQ(ListBackups(AppPaths::dataDir() + u8("/备份")).size(), 1) << held;
    }
}

TEST(BackupCommand, TheFileLockFollowsARestoredFileIntoPlace)
{
    TestDataFolder data;
    const QString path = AppPaths::databasePath();
    DatabaseFileLock running;
    ASSERT_EQ(running.tryLock(path), DatabaseFileLock::Result::Taken);
    // A restore moves the old file aside and puts another in its place.
    ASSERT_TRUE(QFile::rename(path, path + u8(".replaced")));
    ASSERT_TRUE(QFile::copy(path + u8(".replaced"), path));
    {
        DatabaseFileLock second;
        EXPECT_EQ(second.tryLock(path), DatabaseFileLock::Result::Taken); // nothing held the new file
    }

    // moveTo carries the running copy's lock onto the file now at path, after which a fresh lock
    // reports it held by another copy.
    ASSERT_EQ(running.moveTo(path), DatabaseFileLock::Result::Taken);
    DatabaseFileLock third;
    EXPECT_EQ(third.tryLock(path), DatabaseFileLock::Result::HeldByAnotherCopy);
}
