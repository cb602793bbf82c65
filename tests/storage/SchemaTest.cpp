#include "common/Clock.h"
#include "storage/Schema.h"
#include "storage/SettingsStore.h"
#include "storage/engine/Database.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the declared type as table_info reports it, or an empty string when the query cannot be
// opened. The table and column are pasted between apostrophes, so neither name may contain one.
QString columnType(Database& db, const QString& table, const QString& column)
{
    QString type;
    if (db.openQuery(QStringLiteral("select type from pragma_table_info('") + table
                     + QStringLiteral("') where name='") + column + u'\'')) {
        type = db.text(0);
        db.closeQuery();
    }
    return type;
}

// An unreadable or missing file gives an empty array, so a comparison of bytes then compares
// against nothing.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The table name goes into the SQL unquoted; a text that is not a number converts to 0.
int countRows(TestDataFolder& data, const QString& table)
{
    return data.scalar(QStringLiteral("select count(*) from ") + table).toInt();
}

// Matches the exact index name in sqlite_master, so the result is 1 when the index exists and 0
// when it does not.
int indexCount(TestDataFolder& data, const char* index)
{
    return data.scalar(QStringLiteral("select count(*) from sqlite_master where type='index' and name='")
                       + QString::fromUtf8(index) + u'\'').toInt();
}

// The indexes our first schema step builds, and two of those the second drops.
const char* const stepOneIndexes[] = {"存单时间金额序号", "存单序号金额", "存单外卖序号", "存单电话",
                                      "详单时间金额", "详单菜名时间", "客户姓名"};
const char* const retiredIndexes[] = {"存单编号金额", "存单外卖"};

// Makes a file from the template look as a build that had made `steps` of our steps left it.
void rewindToStep(TestDataFolder& data, int steps)
{
    // Undoes steps from the newest down. With steps=1 the step-one indexes stay, the two retired
    // indexes come back, 菜单 loses 条码 and user_version becomes 1; with steps=3 only the version is
    // rewritten.
    if (steps < 1)
        for (const char* index : stepOneIndexes)
            data.exec(QStringLiteral("DROP INDEX ") + QString::fromUtf8(index));
    if (steps < 2) {
        data.exec(QStringLiteral("CREATE INDEX 存单编号金额 ON 存单 (ID, 实付, 合计)"));
        data.exec(QStringLiteral("CREATE INDEX 存单外卖 ON 存单 (ID, 实付, 合计) WHERE 地址 <> ''"));
    }
    if (steps < 3) {
        // An ASSERT inside a void helper ends only this helper on failure; the calling test goes
        // on and its later checks report what follows from it.
        ASSERT_TRUE(data.db().executeScript(QStringLiteral("ALTER TABLE 菜单 DROP COLUMN 条码")));
    }
    // The version is written last, so that it matches the schema as rewound above.
    data.exec(QStringLiteral("PRAGMA user_version = ") + QString::number(steps));
}

// Closing first makes OpenAndMigrateDatabase work from the file alone, as a real restart would;
// anything but Opened fails the test.
void reopen(TestDataFolder& data)
{
    data.db().close();
    const DatabaseStartup again = OpenAndMigrateDatabase(data.db(), data.path(), data.iniPath());
    ASSERT_EQ(again.result, DatabaseOpenResult::Opened);
}

} // namespace

TEST(Schema, FirstStartCreatesTheTemplateMigratedWithDefaultSettings)
{
    TestDataFolder data;
    // The startup's quantity decimals must agree with the 小数位数 setting of "1" checked below.
    EXPECT_EQ(data.quantityDecimals(), 1);
    EXPECT_EQ(countRows(data, QStringLiteral("菜单")), 28);
    EXPECT_EQ(countRows(data, QStringLiteral("桌号")), 18);
    EXPECT_EQ(countRows(data, QStringLiteral("存单")), 0);
    EXPECT_EQ(columnType(data.db(), QStringLiteral("存单详单"), QStringLiteral("数量")), QStringLiteral("DOUBLE"));
    EXPECT_EQ(columnType(data.db(), QStringLiteral("存单"), QStringLiteral("实付")), QStringLiteral("DOUBLE"));
    EXPECT_EQ(columnType(data.db(), QStringLiteral("存单"), QStringLiteral("已付")), QStringLiteral("DOUBLE"));
    // Only the presence of 备注 is checked, not its declared type.
    EXPECT_FALSE(columnType(data.db(), QStringLiteral("存单"), QStringLiteral("备注")).isEmpty());

    SettingsStore settings(data.db());
    const std::pair<const char16_t*, const char16_t*> expected[] = {
        {u"小票类型", u"0"}, {u"设置类型", u"1"}, {u"字体大小", u"9|9|9|9|9|9|12|9|9|12|12"},
        {u"勾选加粗", u"0|0|0|0|0|0|1|0|0|1|1"}, {u"票头", u"微信点餐"}, {u"店铺名称", u"白云快餐"},
        {u"附带信息1勾选", u"1"}, {u"附带信息2勾选", u"0"}, {u"附带信息1", u"订餐电话:1305526****"},
        {u"顶部图片勾选", u"1"}, {u"底部图片勾选", u"1"}, {u"打印份数", u"1"},
        {u"数据库版本", u"3.2"}, {u"小数位数", u"1"}};
    // The key is streamed with each failure, so a mismatch names the setting it came from.
    for (const auto& [key, value] : expected)
        EXPECT_EQ(settings.ReadSetting(QString::fromUtf16(key)), QString::fromUtf16(value))
            << QString::fromUtf16(key).toStdString();
    // The key exists but holds an empty value, which SettingExists must tell apart from a missing
    // key.
    EXPECT_TRUE(settings.SettingExists(QStringLiteral("附带信息2")));
    EXPECT_EQ(settings.ReadSetting(QStringLiteral("附带信息2")), QString());

    // The template's IDs stand and autonumbers continue after the highest.
    EXPECT_EQ(data.scalar(QStringLiteral("select 票头 from 票头设置 where ID=8")), QStringLiteral("欢迎光临"));
    // No ID is given, so the row takes the next autonumber. The template's highest ID is 8, so the
    // expected maximum after the insert is 9.
    data.exec(QStringLiteral("insert into 票头设置 (票头) values ('新')"));
    EXPECT_EQ(data.scalar(QStringLiteral("select max(ID) from 票头设置")), QStringLiteral("9"));
}

// A new database lacks the note column by design: adding it is no failure,
// and nothing is logged on a first start or a restart.
TEST(Schema, FirstStartAndRestartLogNothing)
{
    // The handler has to be a lambda without captures so that it converts to a QtMessageHandler
    // function pointer, so the list is static; it is cleared because a repeated run keeps it.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { logged << message; });
    {
        TestDataFolder data;
        reopen(data);
    }
    // The previous handler is restored before checking, so later tests log as usual. Any message
    // of any type fails the expectation.
    qInstallMessageHandler(previous);
    EXPECT_EQ(logged, QStringList());
}

TEST(Schema, RestartingWritesNothingAgain)
{
    TestDataFolder data;
    // Counts 记录 after the first start's defaults; two more restarts must add no row and must not
    // overwrite the value the user set to 3.
    const int settingsRows = countRows(data, QStringLiteral("记录"));
    SettingsStore(data.db()).WriteSetting(QStringLiteral("打印份数"), QStringLiteral("3"));
    reopen(data);
    reopen(data);
    EXPECT_EQ(countRows(data, QStringLiteral("记录")), settingsRows);
    EXPECT_EQ(SettingsStore(data.db()).ReadSetting(QStringLiteral("打印份数")), QStringLiteral("3"));
}

TEST(Schema, ACurrentFileWithZeroDecimalsKeepsThem)
{
    TestDataFolder data;
    // "0" is a legal value: the restart has to report 0 decimals rather than treat the setting as
    // missing and put back the default of 1.
    SettingsStore(data.db()).WriteSetting(QStringLiteral("小数位数"), QStringLiteral("0"));
    data.db().close();
    const DatabaseStartup again = OpenAndMigrateDatabase(data.db(), data.path(), data.iniPath());
    EXPECT_EQ(again.quantityDecimals, 0);
}

TEST(Schema, AnOldFileGainsTheNoteColumnAndItsMigrationsKeepRows)
{
    TestDataFolder data;
    // Make the file look like an older release: old column types, no 备注, no version.
    data.exec(QStringLiteral("insert into 存单 (编号,时间,实付,已付) values (3,'2024-03-05 10:00:00',12,12)"));
    data.exec(QStringLiteral("insert into 存单详单 (存单ID,菜名,数量) values (1,'x',2)"));
    // Rebuilds 存单 with older declared types (DECIMAL, SINGLE, SHORT, BIT) and without 备注, copying
    // its one row through a temporary table. It then removes the version and decimals settings,
    // adds a trigger and switches the file to WAL.
    data.db().executeScript(QStringLiteral(
        "CREATE TABLE old AS SELECT ID,编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,桌号,电话,姓名,地址,是否结算 FROM 存单;"
        "DROP TABLE 存单;"
        "CREATE TABLE 存单 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 编号 INTEGER, 票头 VARCHAR(32), 店铺名称 VARCHAR(32), 时间 DATETIME, 减免 VARCHAR(32), 减免份数 SHORT, 减免金额 DECIMAL(18,0), 合计 SINGLE, 支付方式 VARCHAR(255), 已付 DECIMAL(18,0), 实付 DECIMAL(18,0), 桌号 VARCHAR(32), 电话 VARCHAR(16), 姓名 VARCHAR(16), 地址 VARCHAR(255), 是否结算 BIT);"
        "INSERT INTO 存单 SELECT * FROM old; DROP TABLE old;"
        "DELETE FROM 记录 WHERE 记录内容 IN ('数据库版本','小数位数');"
        // what the last version left in its files: a coercion trigger and a write-ahead log
        "CREATE TRIGGER jet_rules_insert_存单 AFTER INSERT ON 存单 BEGIN SELECT 1; END;"
        "PRAGMA journal_mode=WAL;"));
    EXPECT_EQ(columnType(data.db(), QStringLiteral("存单"), QStringLiteral("备注")), QString());
    const QString path = data.db().path();
    // These bytes are compared at the end to show that the migration rewrote the file.
    const QByteArray before = fileBytes(path);
    {
        // What a kill during an earlier copy of the day left at its name is no copy.
        QFile cut(path + QStringLiteral(".bak-0-") + Clock::current().now().date().toString(QStringLiteral("yyyyMMdd")));
        // WriteOnly creates a zero-length file; it is closed when the block ends.
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    }

    reopen(data);
    // a copy of the file as it was is kept beside it, and the file is plain SQLite now
    const QStringList backups = QDir(data.path() + QStringLiteral("/data"))
                                    .entryList({QStringLiteral("data.mdb.bak-0-*")}, QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    Database copy;
    ASSERT_TRUE(copy.open(data.path() + QStringLiteral("/data/") + backups[0]));
    // The copy holds the file as it was before the migration: recognised by IsOurDatabase and
    // still holding the one order inserted above.
    EXPECT_TRUE(IsOurDatabase(copy));
    ASSERT_TRUE(copy.openQuery(QStringLiteral("select count(*) from 存单")));
    EXPECT_EQ(copy.integer(0), 1);
    copy.closeQuery();
    copy.close();
    // The trigger is gone, the journal mode is back to delete and no -wal file remains beside the
    // database.
    EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from sqlite_master where type='trigger'")), QStringLiteral("0"));
    EXPECT_EQ(data.scalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
    EXPECT_NE(fileBytes(path), before);
    EXPECT_FALSE(columnType(data.db(), QStringLiteral("存单"), QStringLiteral("备注")).isEmpty());
    EXPECT_EQ(columnType(data.db(), QStringLiteral("存单"), QStringLiteral("实付")), QStringLiteral("DOUBLE"));
    EXPECT_EQ(data.scalar(QStringLiteral("select 编号 from 存单 where ID=1")), QStringLiteral("3"));
    // The deleted decimals setting is written again with its default.
    EXPECT_EQ(SettingsStore(data.db()).ReadSetting(QStringLiteral("小数位数")), QStringLiteral("1"));
    reopen(data); // running the migrations again changes nothing
    EXPECT_EQ(countRows(data, QStringLiteral("存单")), 1);
}

TEST(Schema, AnApostropheInAnyTextIsStoredExactly)
{
    TestDataFolder data;
    // The text holds apostrophes, a comment marker, semicolons, a newline and a closing
    // parenthesis, all of which must round-trip unchanged.
    const QString nasty = QStringLiteral("O'Brien's #1 -- ; drop table 存单;\n'); x");
    SettingsStore settings(data.db());
    settings.WriteSetting(QStringLiteral("票头"), nasty);
    EXPECT_EQ(settings.ReadSetting(QStringLiteral("票头")), nasty);
    // Hand-built SQL passes the text through sqlText; WriteSetting takes the raw text.
    data.exec(QStringLiteral("insert into 客户 (电话,地址) values ('1','") + sqlText(nasty) + QStringLiteral("')"));
    EXPECT_EQ(data.scalar(QStringLiteral("select 地址 from 客户 where 地址='") + sqlText(nasty) + u'\''), nasty);
    // A count of 0 rather than an empty result shows that 存单 still exists, so no part of the text
    // ran as a statement.
    EXPECT_EQ(countRows(data, QStringLiteral("存单")), 0);
}

TEST(Schema, AnotherProgramsSqliteFileIsRefusedAndLeftByteForByte)
{
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("data"));
    const QString path = program.path() + QStringLiteral("/data/data.mdb");
    {
        Database other;
        // Creates a file at the path this program uses, with tables of the same names but a
        // different shape.
        ASSERT_TRUE(other.create(path));
        ASSERT_TRUE(other.executeScript(QStringLiteral(
            "CREATE TABLE 记录 (记录内容 VARCHAR(16), 记录信息 VARCHAR(255));"
            "CREATE TABLE 存单 (ID INTEGER PRIMARY KEY, 编号 INTEGER);"
            "INSERT INTO 记录 VALUES ('a','b');")));
    }
    const QByteArray before = fileBytes(path);
    Database db;
    // The ini path points at a file that is never created. The file must be refused, the
    // connection left closed, its bytes kept, and no backup made beside it.
    EXPECT_EQ(OpenAndMigrateDatabase(db, program.path(), program.path() + QStringLiteral("/配置文件.ini")).result,
              DatabaseOpenResult::CannotOpen);
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(QDir(program.path() + QStringLiteral("/data")).entryList(QDir::Files), QStringList{QStringLiteral("data.mdb")});
}

TEST(Schema, ADefaultGroupIsWrittenWholeOrNotAtAll)
{
    TestDataFolder data;
    // Rebuilds 记录 with a CHECK that refuses the key 票头.
    data.db().executeScript(QStringLiteral(
        "DELETE FROM 记录;"
        "DROP TABLE 记录;"
        // a file whose table refuses one key of the first group
        "CREATE TABLE 记录 (记录内容 VARCHAR(16) CHECK (记录内容 <> '票头'), 记录信息 VARCHAR(255));"));
    SettingsStore settings(data.db());
    // 字体大小 and 小票类型 are in the same group as the refused key, so the test expects them to be
    // missing as well. 附带信息1勾选 and 打印份数 are in later groups and are still written.
    settings.WriteDefaultSettings(data.iniPath());
    EXPECT_FALSE(settings.SettingExists(QStringLiteral("字体大小")));
    EXPECT_FALSE(settings.SettingExists(QStringLiteral("小票类型")));
    EXPECT_TRUE(settings.SettingExists(QStringLiteral("附带信息1勾选"))); // the next group stands alone
    EXPECT_TRUE(settings.SettingExists(QStringLiteral("打印份数")));
}

TEST(Schema, HistoryAndReportIndexesAreBuiltAndGiveTheSameAnswers)
{
    TestDataFolder data;
    // a file of an earlier build: its indexes of 存单 are replaced on opening
    data.exec(QStringLiteral("PRAGMA user_version = 0"));
    data.exec(QStringLiteral("DROP INDEX 存单序号金额"));
    data.exec(QStringLiteral("CREATE INDEX 存单编号金额 ON 存单 (ID, 实付, 合计)"));
    data.exec(QStringLiteral("CREATE INDEX 存单外卖 ON 存单 (ID, 实付, 合计) WHERE 地址 <> ''"));
    reopen(data);
    for (const char* index : {"存单时间金额序号", "存单序号金额", "存单外卖序号", "详单时间金额", "详单菜名时间"})
        EXPECT_EQ(indexCount(data, index), 1) << index;
    for (const char* index : {"存单编号金额", "存单外卖"})
        EXPECT_EQ(indexCount(data, index), 0) << index;
    // Three orders on either side of a month boundary and a year boundary: 2024-01-31 23:59:59,
    // 2024-02-01 00:00:00 and 2025-01-01.
    data.exec(QStringLiteral("insert into 存单 (编号,时间,实付,合计,地址) values (1,'2024-01-31 23:59:59',10,10,'')"));
    data.exec(QStringLiteral("insert into 存单 (编号,时间,实付,合计,地址) values (2,'2024-02-01 00:00:00',20,20,'路')"));
    data.exec(QStringLiteral("insert into 存单 (编号,时间,实付,合计,地址) values (3,'2025-01-01 00:00:00',40,40,'路')"));
    // Only the two 2024 orders match: 10 + 20 gives 30, with the eight decimals the expected text
    // carries.
    EXPECT_EQ(data.scalar(QStringLiteral("select sum(实付) from 存单 where format(时间,'yyyy')='2024'  group by format(时间,'yyyy')")),
              QStringLiteral("30.00000000"));
    // The range from 2024-02 up to but not including 2025-01 holds only the second order.
    EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from 存单 where format(时间,'yyyy-mm')>='2024-02'and format(时间,'yyyy-mm')<'2025-01'")),
              QStringLiteral("1"));
    // Orders 1 and 2 compare at or before 2024-02-01; the 2025 order does not.
    EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from 存单 where format(时间,'yyyy-mm-dd')<='2024-02-01'")),
              QStringLiteral("2"));
    EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from 存单 where format(时间,'yyyy')>'2024'")), QStringLiteral("1"));
    // a bare year must not be compared as a number with the stored texts
    EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from 存单 where format(时间,'yyyy')<'2025'")), QStringLiteral("2"));
    EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from 存单 where format(时间,'yyyy')>='2025'")), QStringLiteral("1"));
    EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from 存单 where format(时间,'yyyy')<='2024'")), QStringLiteral("2"));
    // The condition of the old partial index, 地址 <> '', picks orders 2 and 3: 20 + 40 = 60.
    EXPECT_EQ(data.scalar(QStringLiteral("select sum(合计) from 存单 where 地址 <> ''")), QStringLiteral("60"));
}

TEST(Schema, OwnStepsRunFromEveryEarlierVersionToTheNewest)
{
    // from=3 leaves nothing to run and checks that a current file comes through unchanged.
    for (const int from : {0, 1, 2, 3}) {
        SCOPED_TRACE(from);
        TestDataFolder data;
        EXPECT_EQ(data.scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("3")) << "a new file has every step";
        rewindToStep(data, from);
        reopen(data);
        EXPECT_EQ(data.scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("3"));
        for (const char* index : stepOneIndexes)
            EXPECT_EQ(indexCount(data, index), 1) << index;
        for (const char* index : retiredIndexes)
            EXPECT_EQ(indexCount(data, index), 0) << index;
        // The items keep their rows and gain an empty barcode.
        EXPECT_EQ(columnType(data.db(), QStringLiteral("菜单"), QStringLiteral("条码")), QStringLiteral("VARCHAR(14)"));
        EXPECT_EQ(countRows(data, QStringLiteral("菜单")), 28);
        EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from 菜单 where ifnull(条码,'') = ''")), QStringLiteral("28"));
    }
}

// A file that has the barcode column without having counted its step (put
// there by hand, say) takes the step without failing.
TEST(Schema, AColumnAlreadyThereIsNotAddedAgain)
{
    TestDataFolder data;
    // The new file already has 条码, so lowering the version only to 2 makes the third step meet an
    // existing column.
    data.exec(QStringLiteral("PRAGMA user_version = 2"));
    reopen(data);
    EXPECT_EQ(data.scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("3"));
}

TEST(Schema, AFailedStepIsUndoneWholeAndRunsAgainAtTheNextStart)
{
    TestDataFolder data;
    rewindToStep(data, 0);
    // A table holding the name of the first step's last index makes that step fail.
    data.exec(QStringLiteral("CREATE TABLE 客户姓名 (x)"));
    reopen(data);
    // The version stays at 0 and the first step's earlier index is rolled back with it. Step two
    // never runs, so the retired index 存单外卖 is still there.
    EXPECT_EQ(data.scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("0"));
    EXPECT_EQ(indexCount(data, "存单时间金额序号"), 0) << "the step's first index is undone with it";
    EXPECT_EQ(indexCount(data, "存单外卖"), 1) << "the later step waits for it";

    // With the blocking table gone, the next start runs every step from 0 and reaches 3.
    data.exec(QStringLiteral("DROP TABLE 客户姓名"));
    reopen(data);
    EXPECT_EQ(data.scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("3"));
    EXPECT_EQ(indexCount(data, "客户姓名"), 1);
    EXPECT_EQ(indexCount(data, "存单外卖"), 0);
}
