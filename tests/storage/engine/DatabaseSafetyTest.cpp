// The engine never garbles or silently loses a value: column ranges and
// lengths, exact texts, failed commits, damaged files, plain SQLite files.
#include "storage/engine/Database.h"
#include "support/TestDataFolder.h"

#include <QFile>
#include <sqlite3.h>
#include <gtest/gtest.h>

namespace {

// Each value list appended to this prefix maps by position to 编号, 时间, 减免份数, 减免金额, 合计, 实付, 电话.
QString u8(const char* text) { return QString::fromUtf8(text); }

const char* const settle = "insert into 存单 (编号,时间,减免份数,减免金额,合计,实付,电话) values ";

} // namespace

// Each refused list breaks one column's range. 40000 and -32769 lie outside a short's
// -32768..32767, and 2147483648 is one past the integer maximum. 1e30 has more than 18 digits,
// 1e39 is beyond a single's largest finite value, and 1e400 is already infinite as a double. The
// accepted row below sits on those edges.
TEST(DatabaseSafety, NumbersOutsideTheirColumnFailAndStoreNothing)
{
    TestDataFolder data;
    Database& db = data.db();
    const char* refused[] = {
        "(1,'2024-03-07 10:00:00',0,1e30,10,10,'')",     // 减免金额 decimal(18,0)
        "(1e20,'2024-03-07 10:00:00',0,0,10,10,'')",     // 编号 integer
        "(1,'2024-03-07 10:00:00',40000,0,10,10,'')",    // 减免份数 short
        "(1,'2024-03-07 10:00:00',-32769,0,10,10,'')",
        "(1,'2024-03-07 10:00:00',0,0,1e39,10,'')",      // 合计 single: would be inf
        "(1,'2024-03-07 10:00:00',0,0,10,1e400,'')",     // 实付 double: inf
        "(2147483648,'2024-03-07 10:00:00',0,0,10,10,'')",
    };
    for (const char* values : refused) {
        EXPECT_FALSE(db.execute(u8(settle) + u8(values))) << values;
        EXPECT_FALSE(db.lastError().isEmpty()) << values;
    }
    EXPECT_EQ(data.scalar(u8("select count(*) from 存单")), u8("0"));

    // The edges still fit; the last error is cleared by the next success.
    ASSERT_TRUE(db.execute(u8(settle) + u8("(2147483647,'2024-03-07 10:00:00',32767,999999999999999999,3e38,1e300,'')")))
        << db.lastError().toStdString();
    EXPECT_TRUE(db.lastError().isEmpty());
    EXPECT_EQ(data.scalar(u8("select 减免份数 from 存单")), u8("32767"));

    // Computed values obey the same rule, updates too.
    EXPECT_FALSE(db.execute(u8("update 存单 set 减免份数 = 减免份数 + 1")));
    // The update above computes 32767 + 1 = 32768 and is refused like an insert of it; the reads
    // below show that neither update changed the row.
    EXPECT_FALSE(db.execute(u8("update 存单 set 编号 = 1e20")));
    EXPECT_EQ(data.scalar(u8("select 减免份数 from 存单")), u8("32767"));
    EXPECT_EQ(data.scalar(u8("select 编号 from 存单")), u8("2147483647"));
}

// Length counts characters, not UTF-8 bytes. Sixteen CJK characters take 48 bytes yet fit, while a
// seventeenth character, or a 17-digit 姓名, is refused rather than cut.
TEST(DatabaseSafety, TextsAreStoredExactlyAndNeverCut)
{
    TestDataFolder data;
    Database& db = data.db();
    const QString sixteen = u8("一二三四五六七八九十一二三四五六");
    ASSERT_TRUE(db.execute(u8("insert into 客户 (电话,姓名) values ('") + sixteen + u8("','a')")))
        << db.lastError().toStdString();
    EXPECT_FALSE(db.execute(u8("insert into 客户 (电话,姓名) values ('") + sixteen + u8("七','b')")));
    EXPECT_FALSE(db.execute(u8("update 客户 set 姓名 = '12345678901234567'")));
    EXPECT_EQ(data.scalar(u8("select count(*) from 客户")), u8("1"));
    EXPECT_EQ(data.scalar(u8("select 姓名 from 客户")), u8("a"));

    // A NUL, quotes, a Jet date sign and characters beyond the basic plane.
    const QString odd = u8("a") + QChar(0) + u8("b'#x#\"[c]") + QString::fromUcs4(U"\U0001F600", 1) + u8("'");
    // sqlText escapes the quotes for the literal. The value read back must equal the original, so
    // the NUL does not end the text and the emoji's surrogate pair survives.
    ASSERT_TRUE(db.execute(u8("insert into 客户 (电话,地址) values ('2','") + sqlText(odd) + u8("')")))
        << db.lastError().toStdString();
    ASSERT_TRUE(db.openQuery(u8("select 地址 from 客户 where 电话='2'")));
    EXPECT_EQ(db.text(0), odd);
    db.closeQuery();
}

TEST(DatabaseSafety, AFailedCommitRollsBackAndLaterStatementsLast)
{
    TestDataFolder data;
    Database& db = data.db();
    const QByteArray file = db.path().toUtf8();
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.constData(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "select * from 菜单", -1, &read, nullptr), SQLITE_OK);
    // While a row is stepped, the reader keeps its shared lock until finalize. The insert can
    // still run, but the commit needs exclusive access and fails.
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW); // holds a read lock: the commit cannot write

    ASSERT_TRUE(db.begin());
    ASSERT_TRUE(db.execute(u8(settle) + u8("(1,'2024-03-07 10:00:00',0,0,10,10,'')")));
    EXPECT_FALSE(db.commit());
    EXPECT_FALSE(db.lastError().isEmpty());
    // After the failed commit the transaction is over rather than left pending, and its row is
    // gone, as the count after reopening shows.
    EXPECT_FALSE(db.inTransaction());

    sqlite3_finalize(read);
    sqlite3_close(reader);
    ASSERT_TRUE(db.execute(u8(settle) + u8("(2,'2024-03-07 10:00:00',0,0,10,10,'')")));
    const QString path = db.path();
    db.close();
    // Reopening reads the file afresh, so only the later autocommit row, 编号 2, is counted.
    ASSERT_TRUE(db.open(path));
    EXPECT_EQ(data.scalar(u8("select count(*) from 存单")), u8("1"));
    EXPECT_EQ(data.scalar(u8("select 编号 from 存单")), u8("2"));
}

TEST(DatabaseSafety, DamageFoundDuringAShiftIsReportedOnceAndStopsEverything)
{
    TestDataFolder data;
    Database& db = data.db();
    const QString path = db.path();
    // rootpage is 1-based and page 1 holds the header and schema. Requiring a later page keeps the
    // file openable while 存单's root is destroyed.
    const int page = data.scalar(u8("select rootpage from sqlite_master where name='存单'")).toInt();
    const int pageSize = data.scalar(u8("PRAGMA page_size")).toInt();
    ASSERT_GT(page, 1);
    db.close();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(qint64(page - 1) * pageSize);
        // For page 3 at 4096 bytes the write starts at (3 - 1) * 4096 = 8192 and covers exactly
        // that page.
        file.write(QByteArray(pageSize, '\x5a'));
    }
    ASSERT_TRUE(db.open(path));
    QStringList reported;
    db.setCorruptionHandler([&](const QString& where) { reported << where; });
    EXPECT_FALSE(db.openQuery(u8("select * from 存单")));
    EXPECT_TRUE(db.isCorrupt());
    EXPECT_FALSE(db.execute(u8(settle) + u8("(1,'2024-03-07 10:00:00',0,0,10,10,'')")));
    EXPECT_FALSE(db.openQuery(u8("select count(*) from 记录")));
    // Three statements fail but the handler fires only once, with the path. Once corruption is
    // found, even 记录, whose pages were untouched, is refused.
    EXPECT_EQ(reported, QStringList{path});
}

TEST(DatabaseSafety, TheFileIsPlainSqliteThatOtherToolsCanWrite)
{
    TestDataFolder data;
    const QString path = data.db().path();
    EXPECT_EQ(data.scalar(u8("select count(*) from sqlite_master where type='trigger'")), u8("0"));
    EXPECT_EQ(data.scalar(u8("PRAGMA journal_mode")), u8("delete"));
    data.db().close();

    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &tool), SQLITE_OK);
    // With trusted_schema off, SQLite refuses schema functions not marked innocuous. Each write
    // below must therefore succeed on a bare connection without the engine's own code.
    ASSERT_EQ(sqlite3_exec(tool, "PRAGMA trusted_schema=OFF", nullptr, nullptr, nullptr), SQLITE_OK);
    const char* writes[] = {
        "insert into 存单 (编号,时间,实付) values (1,'2024-03-07 10:00:00',5)",
        "insert into 存单详单 (存单ID,菜名,数量) values (1,'x',1)",
        "insert into 客户 (电话) values ('1')",
        "insert into 菜单 (菜名) values ('x')",
        "insert into 桌号 (代号) values ('x')",
        "insert into 票头设置 (票头) values ('x')",
        "insert into 店名 (店铺名称) values ('x')",
        "insert into 减免 (减免名称) values ('x')",
        "insert into 单位 (单位名称) values ('x')",
        "insert into 记录 (记录内容,记录信息) values ('x','y')",
        "update 存单 set 实付 = 6",
        "delete from 存单详单",
    };
    for (const char* sql : writes) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(tool, sql, nullptr, nullptr, &error), SQLITE_OK) << sql << (error ? error : "");
        sqlite3_free(error);
    }
    sqlite3_close(tool);
}
