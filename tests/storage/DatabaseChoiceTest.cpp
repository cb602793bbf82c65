#include "common/Gbk.h"
#include "storage/DatabaseChoice.h"
#include "storage/postgres/PgConnectionText.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(DatabaseChoice, CommandLineBeforeIniBeforeTheFileWithTheServersTimeLimits)
{
    const struct {
        const char* ini; // nullptr: no file
        std::optional<const char*> commandLine;
        const char* server;
        int connect;
        int statement;
        int warnings;
        bool fromCommandLine = false;
    } cases[] = {
        {nullptr, std::nullopt, "", 5, 10, 0},
        {"58小票打印宽度 = {480}\r\n", std::nullopt, "", 5, 10, 0},
        {"数据库 = {}\r\n连接超时 = {abc}\r\n", std::nullopt, "", 5, 10, 0}, // limits unread for the file
        {"数据库 = {SQLite}\r\n", std::nullopt, "", 5, 10, 0},
        {"数据库 = { postgresql://till@srv/shop?sslmode=require }\r\n", std::nullopt,
         "postgresql://till@srv/shop?sslmode=require", 5, 10, 0},
        {"数据库 = {shop}\r\n连接超时 = {3}\r\n语句超时 = { 30 }\r\n", std::nullopt, "shop", 3, 30, 0},
        {"数据库 = {shop}\r\n连接超时 = {}\r\n", std::nullopt, "shop", 5, 10, 0},
        {"数据库 = {shop}\r\n连接超时 = {abc}\r\n语句超时 = {2.5}\r\n", std::nullopt, "shop", 5, 10, 2},
        {"数据库 = {shop}\r\n连接超时 = {0}\r\n语句超时 = {-1}\r\n", std::nullopt, "shop", 5, 10, 2},
        {"数据库 = {shop}\r\n连接超时 = {61}\r\n语句超时 = {601}\r\n", std::nullopt, "shop", 5, 10, 2},
        {"数据库 = {shop}\r\n连接超时 = {60}\r\n语句超时 = {600}\r\n", std::nullopt, "shop", 60, 600, 0},
        {"数据库 = {shop}\r\n", "", "", 5, 10, 0, true},
        {"数据库 = {shop}\r\n", "sqlite", "", 5, 10, 0, true},
        {nullptr, "host=/run/pg dbname=shop", "host=/run/pg dbname=shop", 5, 10, 0, true},
        {"数据库 = {shop}\r\n连接超时 = {8}\r\n", "other", "other", 8, 10, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ini ? c.ini : "(no ini)") + " / " + (c.commandLine ? *c.commandLine : "-"));
        QTemporaryDir dir;
        const QString ini = dir.path() + QStringLiteral("/配置文件.ini");
        if (c.ini) {
            QFile file(ini);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(toGbk(QString::fromUtf8(c.ini)));
        }
        const QByteArray before = fileBytes(ini);
        const std::optional<QString> commandLine =
            c.commandLine ? std::optional<QString>(QString::fromUtf8(*c.commandLine)) : std::nullopt;
        const DatabaseChoice choice = ChooseDatabase(commandLine, ini);
        EXPECT_EQ(choice.server, QString::fromUtf8(c.server));
        EXPECT_EQ(choice.onServer(), !QString::fromUtf8(c.server).isEmpty());
        EXPECT_EQ(choice.limits.connect, c.connect);
        EXPECT_EQ(choice.limits.statement, c.statement);
        EXPECT_EQ(choice.warnings.size(), c.warnings) << choice.warnings.join(u'\n').toStdString();
        EXPECT_EQ(choice.fromCommandLine, c.fromCommandLine);
        EXPECT_TRUE(choice.refused.isEmpty());
        // A single till's ini stays exactly as it was, a missing one missing.
        EXPECT_EQ(fileBytes(ini), before);
        EXPECT_EQ(QFile::exists(ini), c.ini != nullptr);
    }
}

TEST(DatabaseChoice, APasswordOrTextLibpqCannotReadIsRefusedWithoutRepeatingIt)
{
    const struct {
        const char* database;
        const char* refusal;
    } cases[] = {
        {"postgresql://till:s3cret@srv/shop", "密码"},
        {"postgresql://till@srv/shop?password=s3cret", "密码"},
        {"host=srv dbname=shop password='s3cret'", "密码"},
        {"host=srv sslpassword=s3cret", "密码"},
        {"postgresql://srv/shop?s3cret=1", "写法不正确"},
        {"host=srv 's3cret", "写法不正确"},
    };
    QTemporaryDir dir;
    const QString ini = dir.path() + QStringLiteral("/配置文件.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database);
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("数据库 = {%1}\r\n").arg(QString::fromUtf8(c.database)).toUtf8());
        file.close();
        for (const DatabaseChoice& choice :
             {ChooseDatabase(std::nullopt, ini), ChooseDatabase(QString::fromUtf8(c.database), ini)}) {
            EXPECT_TRUE(choice.onServer());
            EXPECT_TRUE(choice.refused.contains(QString::fromUtf8(c.refusal))) << choice.refused.toStdString();
            EXPECT_FALSE(choice.refused.contains(QStringLiteral("s3cret")));
        }
        EXPECT_FALSE(PgServerName(QString::fromUtf8(c.database)).contains(QStringLiteral("s3cret")));
    }
}

TEST(DatabaseChoice, TheServerIsNamedWithTheGivenPartsOnly)
{
    const struct {
        const char* database;
        const char* name;
    } cases[] = {
        {"postgresql://till@srv.shop.lan:5433/shop?sslmode=require", "till@srv.shop.lan:5433/shop"},
        {"postgresql:///shop?host=/run/postgresql&user=till", "till@/run/postgresql/shop"},
        {"postgresql://[2001:db8::7]/shop", "2001:db8::7/shop"},
        {"host=10.0.0.5 dbname=shop", "10.0.0.5/shop"},
        {"dbname=shop", "本机/shop"},
        {"counter", "服务 counter"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PgServerName(QString::fromUtf8(c.database)), QString::fromUtf8(c.name)) << c.database;
}
