#include "common/Gbk.h"
#include "storage/ConfigFile.h"
#include "storage/Schema.h"
#include "storage/SettingsStore.h"
#include "storage/engine/Database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ConfigFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ini() const { return dir.path() + QStringLiteral("/配置文件.ini"); }
    void writeGbk(const QString& text)
    {
        QFile file(ini());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(toGbk(text));
    }
    QByteArray bytes() const
    {
        QFile file(ini());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ConfigFileTest, EntriesAreFoundIgnoringCaseAndEmptyValuesStayEmpty)
{
    writeGbk(QStringLiteral("[打印]\r\ndhh = {订餐电话:020-1234}\r\n58小票打印宽度 = {}\r\nQQ = {no end"));
    EXPECT_EQ(ReadConfigEntry(ini(), QStringLiteral("DHH"), QStringLiteral("x"), false),
              QStringLiteral("订餐电话:020-1234"));
    EXPECT_EQ(ReadConfigEntry(ini(), QStringLiteral("58小票打印宽度"), QStringLiteral("480"), true),
              QString());
    EXPECT_EQ(ReadConfigEntry(ini(), QStringLiteral("QQ"), QStringLiteral("x"), true), QString());
    EXPECT_EQ(ReadConfigEntry(ini(), QStringLiteral("TX"), QStringLiteral("d"), false),
              QStringLiteral("d"));
}

TEST_F(ConfigFileTest, AMissingEntryIsAppendedInGbkAfterEarlierContent)
{
    EXPECT_EQ(ReadConfigEntry(ini(), QStringLiteral("80小票打印宽度"), QStringLiteral("700"), true),
              QStringLiteral("700"));
    EXPECT_EQ(bytes(), toGbk(QStringLiteral("80小票打印宽度 = {700}\r\n")));

    writeGbk(QStringLiteral("DHH = {电话}"));
    ReadConfigEntry(ini(), QStringLiteral("58小票打印宽度"), QStringLiteral("480"), true);
    EXPECT_EQ(bytes(), toGbk(QStringLiteral("DHH = {电话}58小票打印宽度 = {480}\r\n")));
    EXPECT_EQ(ReadConfigEntry(ini(), QStringLiteral("58小票打印宽度"), QString(), false),
              QStringLiteral("480"));
}

TEST_F(ConfigFileTest, AFileSavedAsUtf8IsReadAndAppendedToInItsEncoding)
{
    for (const QByteArray& mark : {QByteArray("\xEF\xBB\xBF"), QByteArray()}) {
        const QByteArray content = mark + QStringLiteral("DHH = {电话:020}\r\n").toUtf8();
        {
            QFile file(ini());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }
        EXPECT_EQ(ReadConfigEntry(ini(), QStringLiteral("DHH"), QString(), false), QStringLiteral("电话:020"));
        ReadConfigEntry(ini(), QStringLiteral("58小票打印宽度"), QStringLiteral("480"), true);
        EXPECT_EQ(bytes(), content + QStringLiteral("58小票打印宽度 = {480}\r\n").toUtf8());
    }
}

TEST_F(ConfigFileTest, AnEntryAppendedToAFileCutInsideACharacterReadsBack)
{
    const QByteArray cut[] = {
        QByteArray("TX = {y}\r\n {\xCE\xA2\xD0"), // looks like UTF-8 until its last byte
        QByteArray("TX = {y}\r\n\xD6\xD0\x81\x30\x81"), // GB18030 cut inside a four-byte character
    };
    for (const QByteArray& content : cut) {
        {
            QFile file(ini());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }
        EXPECT_EQ(ReadConfigEntry(ini(), QStringLiteral("58小票打印宽度"), QStringLiteral("480"), true),
                  QStringLiteral("480"));
        const QByteArray once = bytes();
        EXPECT_TRUE(once.startsWith(content));
        EXPECT_EQ(ReadConfigEntry(ini(), QStringLiteral("58小票打印宽度"), QStringLiteral("576"), true),
                  QStringLiteral("480"));
        EXPECT_EQ(bytes(), once);
        EXPECT_EQ(ReadConfigEntry(ini(), QStringLiteral("TX"), QString(), false), QStringLiteral("y"));
    }
}

TEST_F(ConfigFileTest, AFileOverOneMegabyteIsTreatedAsMissingAndNotWritten)
{
    writeGbk(QStringLiteral("DHH = {电话}") + QString(1024 * 1024, u' '));
    const QByteArray before = bytes();
    EXPECT_EQ(ReadConfigEntry(ini(), QStringLiteral("DHH"), QStringLiteral("d"), true), QStringLiteral("d"));
    EXPECT_EQ(bytes(), before);
}

// The writer replaces a value in place and leaves every other byte alone,
// in the file's own encoding; an entry it lacks is appended, a file it
// lacks made.
TEST_F(ConfigFileTest, WritingReplacesTheValueInPlaceKeepingTheRestAndTheEncoding)
{
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    writeGbk(u("; 收银台 2\r\nDHH = {电话}\r\n数据库 = {postgresql://old@h:5432/店}\r\n连接超时 = {5}\r\n"));
    ASSERT_TRUE(WriteConfigEntry(ini(), u("数据库"), u("postgresql://收银@新:5432/db")));
    ASSERT_TRUE(WriteConfigEntry(ini(), u("连接超时"), u("12")));
    ASSERT_TRUE(WriteConfigEntry(ini(), u("语句超时"), u("30")));
    EXPECT_EQ(bytes(), toGbk(u("; 收银台 2\r\nDHH = {电话}\r\n数据库 = {postgresql://收银@新:5432/db}\r\n"
                               "连接超时 = {12}\r\n语句超时 = {30}\r\n")));
    ASSERT_TRUE(WriteConfigEntry(ini(), u("数据库"), QString()));
    EXPECT_EQ(ReadConfigEntry(ini(), u("数据库"), u("x"), false), QString());
    EXPECT_EQ(ReadConfigEntry(ini(), u("DHH"), QString(), false), u("电话"));

    // UTF-8 with its mark stays so; an entry without its closing brace gets one.
    const QByteArray mark("\xEF\xBB\xBF");
    {
        QFile file(ini());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(mark + u("DHH = {电话}\r\n语句超时 = {").toUtf8());
    }
    ASSERT_TRUE(WriteConfigEntry(ini(), u("语句超时"), u("20")));
    EXPECT_EQ(bytes(), mark + u("DHH = {电话}\r\n语句超时 = {20}").toUtf8());

    // A missing file is made, in GBK.
    QFile::remove(ini());
    ASSERT_TRUE(WriteConfigEntry(ini(), u("数据库"), u("店")));
    EXPECT_EQ(bytes(), toGbk(u("数据库 = {店}\r\n")));
}

TEST_F(ConfigFileTest, AValueThatCouldNotBeReadBackOrAFileWeWouldNotReadIsNotWritten)
{
    writeGbk(QStringLiteral("DHH = {电话}\r\n"));
    const QByteArray before = bytes();
    for (const QString& value : {QStringLiteral("a}b"), QStringLiteral("a\nb"), QStringLiteral("a\rb")})
        EXPECT_FALSE(WriteConfigEntry(ini(), QStringLiteral("DHH"), value));
    EXPECT_EQ(bytes(), before);

    writeGbk(QStringLiteral("DHH = {电话}") + QString(1024 * 1024, u' '));
    const QByteArray large = bytes();
    EXPECT_FALSE(WriteConfigEntry(ini(), QStringLiteral("DHH"), QStringLiteral("x")));
    EXPECT_EQ(bytes(), large);
}

TEST_F(ConfigFileTest, FirstStartSeedsTheExtraLinesFromTheFile)
{
    struct Case {
        QString ini;
        QString line1, check2, line2;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("订餐电话:1305526****"), QStringLiteral("0"), QString()},
        {QStringLiteral("TX = {y}\r\nQQ = {微信:abc}"), QStringLiteral("订餐电话:1305526****"),
         QStringLiteral("0"), QStringLiteral("微信:abc")},
        {QStringLiteral("TX = {Y}\r\nDHH = {电话:8888}"), QStringLiteral("电话:8888"),
         QStringLiteral("1"), QString()},
    };
    for (const Case& c : cases) {
        QTemporaryDir program;
        const QString path = program.path() + QStringLiteral("/配置文件.ini");
        if (!c.ini.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(toGbk(c.ini));
        }
        Database db;
        ASSERT_EQ(OpenAndMigrateDatabase(db, program.path(), path).result, DatabaseOpenResult::Opened);
        SettingsStore settings(db);
        EXPECT_EQ(settings.ReadSetting(QStringLiteral("附带信息1")), c.line1);
        EXPECT_EQ(settings.ReadSetting(QStringLiteral("附带信息2勾选")), c.check2);
        EXPECT_EQ(settings.ReadSetting(QStringLiteral("附带信息2")), c.line2);
        EXPECT_EQ(QFile::exists(path), !c.ini.isEmpty()); // seeding never creates the file
    }
}

} // namespace
