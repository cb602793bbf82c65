#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <optional>

TEST(CommandLine, ArgumentsAndWhatTheyAskFor)
{
    using Action = CommandLine::Action;
    const struct {
        QStringList arguments;
        Action action;
        const char* dataDir;
        const char* error;
        bool verbose = false;
        const char* printer = "";
    } cases[] = {
        {{}, Action::Run, "", ""},
        {{"--data-dir", "/srv/shop"}, Action::Run, "/srv/shop", ""},
        {{"--data-dir", "店 1"}, Action::Run, "店 1", ""},
        {{"--help"}, Action::Help, "", ""},
        {{"--verbose", "--data-dir", "/srv/shop"}, Action::Run, "/srv/shop", "", true},
        {{"--data-dir", "/srv/shop", "--version"}, Action::Version, "/srv/shop", ""},
        {{"--data-dir"}, Action::Refuse, "", "--data-dir needs a folder: --data-dir DIR"},
        {{"--data-dir", ""}, Action::Refuse, "", "--data-dir needs a folder: --data-dir DIR"},
        {{"--data-dir", "--help"}, Action::Refuse, "", "--data-dir needs a folder: --data-dir DIR"},
        {{"--datadir", "x"}, Action::Refuse, "", "unknown argument '--datadir'"},
        {{"--printer", "escpos+tcp://192.0.2.7:9100?cut=full"}, Action::Run, "", "", false,
         "escpos+tcp://192.0.2.7:9100?cut=full"},
        {{"--printer"}, Action::Refuse, "", "--printer needs an address: --printer ADDRESS"},
        {{"--printer", "escpos+tcp://192.0.2.7?cut=half"}, Action::Refuse, "",
         "--printer escpos+tcp://192.0.2.7?cut=half: 切纸方式应为 none、partial 或 full：half"},
        {{"--copy-database", "/srv/shop"}, Action::Refuse, "", "--copy-database needs two shops: --copy-database FROM TO"},
        {{"--copy-database", "/srv/shop", "--verbose"}, Action::Refuse, "",
         "--copy-database needs two shops: --copy-database FROM TO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandLine line = CommandLine::parse(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.dataDir, QString::fromUtf8(c.dataDir));
        EXPECT_EQ(line.error, QString::fromUtf8(c.error));
        EXPECT_EQ(line.verbose, c.verbose);
        EXPECT_EQ(line.printer, QString::fromUtf8(c.printer));
    }
    const CommandLine copy =
        CommandLine::parse({"--copy-database", "/srv/shop", "postgresql://till@server/shop?sslmode=require"});
    EXPECT_EQ(copy.action, CommandLine::Action::CopyDatabase);
    EXPECT_EQ(copy.copyFrom, "/srv/shop");
    EXPECT_EQ(copy.copyTo, "postgresql://till@server/shop?sslmode=require");
}

TEST(CommandLine, DatabaseForThisRunNeverRepeatsAPassword)
{
    const struct {
        QStringList arguments;
        std::optional<const char*> database;
        const char* error;
    } cases[] = {
        {{"--database", "postgresql://till@srv/shop?sslmode=require"}, "postgresql://till@srv/shop?sslmode=require", ""},
        {{"--database", "counter", "--data-dir", "/srv/till2"}, "counter", ""},
        {{"--database", ""}, "", ""},
        {{"--database", "sqlite"}, "sqlite", ""},
        {{}, std::nullopt, ""},
        {{"--database"}, std::nullopt, "--database needs a database: --database NAME"},
        {{"--database", "--verbose"}, std::nullopt, "--database needs a database: --database NAME"},
        {{"--database", "postgresql://till:s3cret@srv/shop"}, std::nullopt,
         "--database: 数据库连接中不能写密码。请把密码写入 libpq 的密码文件（~/.pgpass）或服务文件。"},
        {{"--copy-database", "/srv/shop", "shop", "--database", "shop"}, "shop",
         "--copy-database names both shops: --database cannot be given with it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandLine line = CommandLine::parse(c.arguments);
        EXPECT_EQ(line.error, QString::fromUtf8(c.error));
        EXPECT_EQ(line.action, *c.error ? CommandLine::Action::Refuse : CommandLine::Action::Run);
        EXPECT_EQ(line.database.value_or(QStringLiteral("(none)")),
                  c.database ? QString::fromUtf8(*c.database) : QStringLiteral("(none)"));
    }
}

TEST(CommandLine, UsageNamesEveryOption)
{
    const QString usage = QString::fromUtf8(CommandLine::usage());
    for (const char* option : {"--data-dir DIR", "--database NAME", "--printer ADDRESS", "--copy-database FROM TO", "--verbose", "--help", "--version"})
        EXPECT_TRUE(usage.contains(QString::fromUtf8(option))) << option;
}
