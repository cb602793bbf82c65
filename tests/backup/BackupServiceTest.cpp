// Backups are whole and checked or absent, and a restore brings back exactly
// the books of its backup, or refuses and changes nothing.
#include "backup/BackupService.h"
#include "backup/SchemaChangeBackup.h"
#include "backup/Zstd.h"
#include "common/AppPaths.h"
#include "storage/Schema.h"
#include "support/FileSizeLimit.h"
#include "support/TestDataFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds QStrings from UTF-8 literals, which carry the Chinese table, column and message texts.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Every row of the tables a shop's books are made of, as texts.
QStringList books(Database& db)
{
    // Each row becomes its column texts joined by '|', and the tables are read in a fixed order
    // with ORDER BY, so two calls compare equal only when every row of every table matches.
    QStringList rows;
    const char* const queries[] = {
        "select * from 存单 order by ID", "select * from 存单详单 order by ID", "select * from 客户 order by ID",
        "select * from 菜单 order by ID", "select * from 记录 order by 记录内容",
    };
    for (const char* query : queries) {
        // EXPECT rather than ASSERT, so a failed query is reported and the remaining tables are
        // still read.
        EXPECT_TRUE(db.openQuery(u8(query))) << query;
        for (; !db.atEnd(); db.moveNext()) {
            QStringList fields;
            for (int i = 0; i < db.columnCount(); ++i)
                fields << db.text(i);
            rows << fields.join(u'|');
        }
        // Each query is closed before the next one opens on the same Database.
        db.closeQuery();
    }
    return rows;
}

// The recursive CTE counts 1..count. Order i gets number i, a time i minutes after 2026-03-01
// 08:00, and paid and total of i % 97 + 0.5 (i = 98 gives 1.5). Its remark is 120 'x' characters
// from SQLite's printf, which makes the file larger. The second insert adds one line for each
// order whose ID exceeds the current number of lines, so a repeated call adds lines only for its
// own new orders, provided each earlier order has exactly one line and IDs run without gaps.
void addOrders(TestDataFolder& data, int count)
{
    ASSERT_TRUE(data.db().executeScript(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
        "insert into 存单 (编号,时间,实付,合计,电话,备注) select i, datetime('2026-03-01 08:00:00', '+' || i || ' minutes'), "
        "i % 97 + 0.5, i % 97 + 0.5, '1380000' || i, printf('%.*c', 120, 'x') from n;"
        "insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) select ID, 时间, '红烧排骨饭', 1, '份', 实付 from 存单 "
        "where ID > (select count(*) from 存单详单);").arg(count)));
}

// SHA-256 of the whole file, used to prove the database file is byte for byte unchanged.
QByteArray hashOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Returns plain file names only, sorted by name, so the results can be compared with fixed lists.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(BackupService, RestoreGivesBackTheBooksOfTheBackupAndCanBeUndone)
{
    TestDataFolder data;
    // Rows go into each of the tables books reads, so the restore is checked on all of them.
    addOrders(data, 30);
    data.exec(u8("insert into 客户 (电话,姓名,地址,订餐次数) values ('13800001111','王五','幸福路 1 号',3)"));
    data.exec(u8("insert into 菜单 (代码,字母,菜名,价格,单位) values ('301','xj','香蕉',6.5,'斤')"));
    data.exec(u8("update 记录 set 记录信息='2' where 记录内容='打印份数'"));
    const QStringList before = books(data.db());
    const BackupFolders folders = BackupFoldersOf(data.db());

    // The backup is taken from the open connection and lands in the main folder.
    const BackupOutcome backup = BackUpNow(data.db(), folders, BackupKind::Regular);
    ASSERT_TRUE(backup.ok) << backup.error.toStdString();
    // 30 is the count addOrders created.
    EXPECT_EQ(backup.record.orders, 30);
    EXPECT_EQ(ListBackups(folders.main).size(), 1);
    // The backup file must be zstd-compressed.
    EXPECT_TRUE(IsZstdFile(backup.record.file));

    // The day goes on: orders settled, one deleted, a customer changed.
    addOrders(data, 5);
    data.exec(u8("delete * from 存单 where ID = 3"));
    data.exec(u8("update 客户 set 姓名='赵六'"));
    // `after` is the state the undo below must bring back.
    const QStringList after = books(data.db());
    ASSERT_NE(after, before);

    // The restore is given the connection, the folders, the chosen file, the data folder and the
    // ini path.
    const RestoreOutcome restored =
        RestoreBackup(data.db(), folders, backup.record.file, data.path(), data.iniPath());
    ASSERT_TRUE(restored.ok) << restored.error.toStdString();
    EXPECT_EQ(books(data.db()), before);
    EXPECT_EQ(restored.undo.kind, BackupKind::BeforeRestore);
    // The undo backup holds the books as they stood just before the restore: 30 + 5 orders added,
    // minus 1 deleted, gives 34.
    EXPECT_EQ(restored.undo.orders, 34);

    // The restore itself is undone from the backup it made first.
    const RestoreOutcome undone = RestoreBackup(data.db(), folders, restored.undo.file, data.path(), data.iniPath());
    ASSERT_TRUE(undone.ok) << undone.error.toStdString();
    EXPECT_EQ(books(data.db()), after);
    // No temporary ".part" file may be left in the data folder after either restore.
    for (const QString& name : filesIn(AppPaths::dataDir()))
        EXPECT_FALSE(name.endsWith(u8(".part"))) << name.toStdString();
}

TEST(BackupService, DamagedOrForeignBackupsAreRefusedAndNothingChanges)
{
    TestDataFolder data;
    addOrders(data, 200);
    const BackupFolders folders = BackupFoldersOf(data.db());
    const BackupOutcome backup = BackUpNow(data.db(), folders, BackupKind::Regular);
    ASSERT_TRUE(backup.ok) << backup.error.toStdString();
    QByteArray good;
    {
        QFile file(backup.record.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        good = file.readAll();
    }
    // A plain SQLite file that is not a shop's database.
    const QString foreignDb = data.path() + u8("/foreign.db");
    {
        Database foreign;
        ASSERT_TRUE(foreign.create(foreignDb));
        ASSERT_TRUE(foreign.executeScript(u8("create table t(a); insert into t values (1);")));
    }
    QByteArray flipped = good;
    // XOR with 0x10 flips a single bit in the middle byte, a damage the checks must catch even
    // though the file keeps its size.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x10);
    QByteArray foreignBytes;
    {
        QFile file(foreignDb);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        foreignBytes = file.readAll();
    }
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a byte flipped", flipped},
        {"cut in half", good.left(good.size() / 2)},
        {"empty", QByteArray()},
        {"an unrelated file", QByteArray("收据 1 号\n").repeated(100)},
        {"another program's database", foreignBytes},
    };
    // This order exists only in the live database, so any restore that slipped through would
    // change `current`.
    data.exec(u8("insert into 存单 (编号,时间,实付) values (9999,'2026-12-01 10:00:00',1)"));
    const QStringList current = books(data.db());
    const QString file = data.path() + u8("/chosen.mdb.zst");
    for (const auto& c : cases) {
        // Each case starts from a fresh file holding only its own bytes.
        QFile::remove(file);
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.bytes);
        }
        const RestoreOutcome outcome = RestoreBackup(data.db(), folders, file, data.path(), data.iniPath());
        EXPECT_FALSE(outcome.ok) << c.what;
        EXPECT_FALSE(outcome.error.isEmpty()) << c.what;
        EXPECT_EQ(books(data.db()), current) << c.what;
        EXPECT_EQ(ListBackups(folders.main).size(), 1) << c.what; // no backup before a refused restore
        // Only data.mdb remains in the data folder, so a refused restore leaves no unpacked copy
        // or temporary file behind.
        EXPECT_EQ(filesIn(AppPaths::dataDir()), QStringList{u8("data.mdb")}) << c.what;
    }
}

TEST(BackupService, AFullDiskLeavesTheDatabaseUntouchedAndIsReported)
{
    TestDataFolder data;
    addOrders(data, 3000);
    const BackupFolders folders = BackupFoldersOf(data.db());
    // The file is closed before hashing and reopened straight after, so the backups below run on
    // an open connection.
    data.db().close(); // its bytes are compared below; a closed file has no journal in flight
    const QByteArray before = hashOf(AppPaths::databasePath());
    ASSERT_TRUE(data.db().open(AppPaths::databasePath()));
    const qint64 size = QFileInfo(AppPaths::databasePath()).size();
    // The disk fills early, late and at once into the copy.
    for (const qint64 limit : {size / 3, size - 4096, qint64(20000)}) {
        BackupOutcome outcome;
        {
            // The block scope ends the limit before the checks and before the final backup, which
            // must succeed.
            FileSizeLimit full(static_cast<rlim_t>(limit));
            outcome = BackUpNow(data.db(), folders, BackupKind::Regular);
        }
        EXPECT_FALSE(outcome.ok) << limit;
        EXPECT_FALSE(outcome.error.isEmpty()) << limit;
        // A failed backup leaves the main folder empty, with no partial backup, description or
        // ".part" file.
        EXPECT_EQ(filesIn(folders.main), QStringList{}) << limit;
    }
    data.db().close();
    // The hash is taken with the file closed, as it was for `before`.
    EXPECT_EQ(hashOf(AppPaths::databasePath()), before);
    ASSERT_TRUE(data.db().open(AppPaths::databasePath()));
    // Once the limit is gone a backup succeeds, so the failures came from the limit alone.
    EXPECT_TRUE(BackUpNow(data.db(), folders, BackupKind::Regular).ok);
}

TEST(BackupService, AnAbsentSecondFolderIsReportedAndTheBackupStands)
{
    TestDataFolder data;
    const QString second = data.path() + u8("/stick");
    BackupFolders folders = BackupFoldersOf(data.db());
    folders.second = second;
    // The backup counts as done even though the copy to the second folder failed; that failure is
    // reported in secondError instead.
    BackupOutcome outcome = BackUpNow(data.db(), folders, BackupKind::Regular);
    EXPECT_TRUE(outcome.ok);
    EXPECT_TRUE(outcome.secondError.startsWith(u8("第二备份文件夹不存在"))) << outcome.secondError.toStdString();
    // The missing second folder is not created by the backup.
    EXPECT_FALSE(QFileInfo::exists(second));

    ASSERT_TRUE(QDir().mkpath(second));
    outcome = BackUpNow(data.db(), folders, BackupKind::Regular);
    EXPECT_TRUE(outcome.ok);
    EXPECT_TRUE(outcome.secondError.isEmpty()) << outcome.secondError.toStdString();
    const QList<BackupRecord> there = ListBackups(second);
    ASSERT_EQ(there.size(), 1);
    // The copy in the second folder is byte-identical to the main backup.
    EXPECT_EQ(hashOf(there.first().file), hashOf(outcome.record.file));
}

TEST(BackupService, ASchemaChangeLeavesACheckedBackupOutsideTheRotation)
{
    TestDataFolder data;
    addOrders(data, 40);
    // Unset's destructor puts back an empty schema-change backup when the test leaves, including
    // through a failed ASSERT, so later tests do not inherit the checked one.
    UseCheckedSchemaChangeBackup();
    const struct Unset {
        ~Unset() { SetSchemaChangeBackup({}); }
    } unset;
    // A file of an older release: the migrations keyed by the version run again.
    data.exec(u8("delete * from 记录 where 记录内容 = '数据库版本'"));
    data.db().close();
    // Reopening runs the migrations again, and before changing the schema they make the
    // BeforeSchemaChange backup checked below.
    ASSERT_EQ(OpenAndMigrateDatabase(data.db(), data.path(), data.iniPath()).result, DatabaseOpenResult::Opened);

    const QList<BackupRecord> backups = ListBackups(BackupFoldersOf(data.db()).main);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(backups.first().kind, BackupKind::BeforeSchemaChange);
    EXPECT_EQ(backups.first().orders, 40);
    EXPECT_TRUE(IsZstdFile(backups.first().file));
    QString why;
    const std::optional<BookFigures> figures =
        UnpackAndCheck(backups.first().file, data.path() + u8("/unpacked.mdb"), &why);
    ASSERT_TRUE(figures) << why.toStdString();
    EXPECT_EQ(figures->orders, 40);
    // The migration leaves no data.mdb.bak-* copy beside the database.
    EXPECT_TRUE(QDir(AppPaths::dataDir()).entryList({u8("data.mdb.bak-*")}, QDir::Files).isEmpty());

    // Regular backups rotate; the one before the schema change is not theirs to remove.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(BackUpNow(data.db(), BackupFoldersOf(data.db()), BackupKind::Regular).ok);
    EXPECT_TRUE(QFileInfo::exists(backups.first().file));
}

TEST(BackupService, WritesOfTheSameConnectionDuringTheCopyGoIntoIt)
{
    TestDataFolder data;
    addOrders(data, 5000);
    // One run of pages a step, so the copy takes many steps on any machine.
    BackupRun run(data.db(), BackupFoldersOf(data.db()), BackupKind::Regular, std::chrono::microseconds(0));
    // start() opens the run; step() copies a part and returns true while more remains.
    ASSERT_TRUE(run.start());
    int settled = 0;
    while (run.step()) {
        // An order settled between two steps, as during a shift.
        data.exec(u8("insert into 存单 (编号,时间,实付) values (1,'2026-12-13 10:00:00',12.5)"));
        ++settled;
    }
    // More than one insert shows that writes really fell between steps.
    ASSERT_GT(settled, 1);
    // The test calls takeSourceFigures after the last step and before finish, with the figures to
    // compare then taken from the source.
    run.takeSourceFigures();
    run.finish();
    ASSERT_TRUE(run.outcome().ok) << run.outcome().error.toStdString();
    // Every order inserted by the same connection during the copy is in the backup: 5000 plus one
    // per step.
    EXPECT_EQ(run.outcome().record.orders, 5000 + settled);
}

TEST(BackupService, KilledAtAnyMomentLeavesOnlyTemporaryFilesAndAnUntouchedDatabase)
{
    TestDataFolder data;
    addOrders(data, 20000);
    const BackupFolders folders = BackupFoldersOf(data.db());
    const QString path = AppPaths::databasePath();
    data.db().close();
    const QByteArray before = hashOf(path);

    // One backup in a child process, killed after `delayUs` (or left to finish).
    const auto backUpKilledAfter = [&](qint64 delayUs) {
        // The child opens its own connection and backs up, exiting 0 only when both succeed; _exit
        // leaves without running the parent's atexit handlers or flushing its stdio buffers.
        const pid_t child = fork();
        if (child == 0) {
            Database db;
            _exit(db.open(path) && BackUpNow(db, folders, BackupKind::Regular).ok ? 0 : 1);
        }
        // A negative delay lets the child run to the end; otherwise it is killed outright after
        // that many microseconds.
        if (delayUs >= 0) {
            usleep(static_cast<useconds_t>(delayUs));
            kill(child, SIGKILL);
        }
        int status = 0;
        // Waiting reaps the child so its status is returned and no zombie remains.
        waitpid(child, &status, 0);
        return status;
    };
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(backUpKilledAfter(-1), 0);
    // The length of one full backup sets the scale for the kill moments below.
    const qint64 wholeUs = timer.nsecsElapsed() / 1000;
    // That full backup is removed, so the folder starts out empty.
    for (const BackupRecord& record : ListBackups(folders.main))
        RemoveBackup(record);

    // Twelve points spread over the backup's length, then random moments.
    QList<qint64> delays;
    // Evenly spaced delays: for a backup of 1,200,000 µs they are 0, 100,000, …, 1,100,000.
    for (int i = 0; i < 12; ++i)
        delays << wholeUs * i / 12;
    for (int i = 0; i < 6; ++i)
        delays << QRandomGenerator::global()->bounded(wholeUs);
    for (const qint64 delay : delays) {
        // Files already present before this kill are skipped; only what this child left is judged.
        const QStringList kept = filesIn(folders.main);
        backUpKilledAfter(delay);
        for (const QString& name : filesIn(folders.main)) {
            // A .json may come a moment before its backup; alone it is a leftover.
            if (kept.contains(name) || name.endsWith(u8(".part")) || name.endsWith(u8(".json")))
                continue;
            // Finished before the kill: whole, checked and listed.
            const QString file = QDir(folders.main).filePath(name);
            // Every finished backup must have its ".json" description beside it.
            EXPECT_TRUE(QFileInfo::exists(file + u8(".json"))) << delay << name.toStdString();
            QString why;
            EXPECT_TRUE(UnpackAndCheck(file, data.path() + u8("/check"), &why)) << delay << why.toStdString();
            // The unpacked copy is removed, so the next check writes to a fresh path.
            QFile::remove(data.path() + u8("/check"));
        }
        // No kill at any moment may change the source database file.
        EXPECT_EQ(hashOf(path), before) << delay;
    }
    // The next backup clears what the kills left.
    ASSERT_TRUE(data.db().open(path));
    // A complete backup must clear the leftovers of the killed runs.
    ASSERT_TRUE(BackUpNow(data.db(), folders, BackupKind::Regular).ok);
    for (const QString& name : filesIn(folders.main)) {
        EXPECT_FALSE(name.endsWith(u8(".part"))) << name.toStdString();
        if (name.endsWith(u8(".json"))) {
            // chopped(5) removes ".json", so every description left must have its backup file.
            EXPECT_TRUE(QFileInfo::exists(QDir(folders.main).filePath(name.chopped(5)))) << name.toStdString();
        }
    }
}
