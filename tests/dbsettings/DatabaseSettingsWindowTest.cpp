// The window 数据库设置: saving the server writes its URI and time limits
// into 配置文件.ini and the password only into libpq's password file; the
// file choice writes an empty 数据库; a bad field saves nothing; the test
// button tells what happened.
#include "common/Gbk.h"
#include "dbsettings/DatabaseSettingsWindow.h"
#include "storage/ConfigFile.h"
#include "support/PgTestServer.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Source literals are UTF-8, so the Chinese object names, keys and messages are turned into
// QString through fromUtf8.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Each test works in its own temporary folder: the ini path and the password file both point into
// it, and PGPASSFILE makes libpq read and write that file rather than the user's own.
class DatabaseSettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ini = dir.path() + u8("/配置文件.ini");
        passFile = dir.path() + u8("/pgpass");
        // The variable is set before any window opens, so every save and connection attempt in the
        // test already sees it.
        qputenv("PGPASSFILE", QFile::encodeName(passFile));
    }
    // Unset so that later tests in the same process do not inherit the temporary password file.
    void TearDown() override { qunsetenv("PGPASSFILE"); }

    // Assigning a new window destroys the previous one, so each call starts from what is on disk;
    // takeEffect decides whether the saved message mentions a restart.
    void open(SettingsTakeEffect takeEffect = SettingsTakeEffect::AtNextStart)
    {
        window = std::make_unique<DatabaseSettingsWindow>(ini, nullptr, takeEffect);
        window->show();
    }
    // A missing control is recorded as a failure naming it, but the caller still receives null.
    template <typename T> T* control(const char* name)
    {
        T* found = window->findChild<T*>(u8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void type(const char* box, const QString& text) { control<QLineEdit>(box)->setText(text); }
    void click(const char* button) { control<QPushButton>(button)->click(); }
    // Chooses the server and fills its fields.
    void fillServer(const QString& host, const QString& database, const QString& user)
    {
        control<QRadioButton>("单选框_数据库服务器")->setChecked(true);
        type("编辑框_主机", host);
        type("编辑框_数据库名", database);
        type("编辑框_用户名", user);
    }
    // A missing key reads as "(无)", so an empty result means the key exists with an empty value.
    QString entry(const char* key) { return ReadConfigEntry(ini, u8(key), u8("(无)"), false); }
    QByteArray file(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString ini;
    QString passFile;
    // Records the message boxes shown while the test runs; last() is the latest one, with its text
    // and icon.
    ScriptedDialogs dialogs;
    std::unique_ptr<DatabaseSettingsWindow> window;
};

TEST_F(DatabaseSettingsWindowTest, SavingTheServerWritesTheIniAndThePasswordOnlyToThePasswordFile)
{
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The ini is written in GBK with CRLF lines. DHH must survive every save, and the empty
        // 数据库 makes the window open on the file choice.
        f.write(toGbk(u8("DHH = {订餐电话}\r\n数据库 = {}\r\n")));
    }
    open();
    // With the file chosen, the server fields are disabled but already hold defaults: port 5432,
    // timeouts of 5 and 10 seconds.
    EXPECT_TRUE(control<QRadioButton>("单选框_数据库文件")->isChecked());
    EXPECT_FALSE(control<QLineEdit>("编辑框_主机")->isEnabled());
    EXPECT_EQ(control<QLineEdit>("编辑框_端口")->text(), u8("5432"));
    EXPECT_EQ(control<QLineEdit>("编辑框_连接超时")->text(), u8("5"));
    EXPECT_EQ(control<QLineEdit>("编辑框_语句超时")->text(), u8("10"));
    EXPECT_EQ(control<QLineEdit>("编辑框_密码")->echoMode(), QLineEdit::Password);

    // The host is typed with surrounding spaces; the URI, the password line and the reopened
    // window all show it trimmed.
    fillServer(u8(" 192.168.1.20 "), u8("店铺"), u8("前台"));
    EXPECT_TRUE(control<QLineEdit>("编辑框_主机")->isEnabled());
    type("编辑框_端口", u8("6543"));
    control<QComboBox>("组合框_加密连接")->setCurrentText(u8("要求加密"));
    type("编辑框_密码", u8("s3cr:et"));
    type("编辑框_连接超时", u8("3"));
    type("编辑框_语句超时", u8("20"));
    click("按钮_保存");

    // Saved with AtNextStart, the message asks for a restart and names the password file.
    EXPECT_EQ(dialogs.last().text, u8("数据库设置已保存，重新启动程序后生效。\n密码已保存在密码文件 %1 中。").arg(passFile));
    EXPECT_TRUE(window->saved());
    // The user and database names appear percent-encoded, the port is 6543, and the choice 要求加密
    // becomes sslmode=require.
    EXPECT_EQ(entry("数据库"), u8("postgresql://%E5%89%8D%E5%8F%B0@192.168.1.20:6543/%E5%BA%97%E9%93%BA?sslmode=require"));
    EXPECT_EQ(entry("连接超时"), u8("3"));
    EXPECT_EQ(entry("语句超时"), u8("20"));
    EXPECT_EQ(entry("DHH"), u8("订餐电话"));
    EXPECT_FALSE(file(ini).contains("s3cr"));
    // One line in libpq's host:port:database:user:password form; the colon inside the password is
    // escaped as \:.
    EXPECT_EQ(file(passFile), u8("192.168.1.20:6543:店铺:前台:s3cr\\:et\n").toUtf8());

    // Opened again, the window shows what was saved; no password is shown.
    open();
    EXPECT_TRUE(control<QRadioButton>("单选框_数据库服务器")->isChecked());
    EXPECT_EQ(control<QLineEdit>("编辑框_主机")->text(), u8("192.168.1.20"));
    EXPECT_EQ(control<QLineEdit>("编辑框_端口")->text(), u8("6543"));
    EXPECT_EQ(control<QLineEdit>("编辑框_数据库名")->text(), u8("店铺"));
    EXPECT_EQ(control<QLineEdit>("编辑框_用户名")->text(), u8("前台"));
    EXPECT_EQ(control<QComboBox>("组合框_加密连接")->currentData().toString(), u8("require"));
    EXPECT_EQ(control<QLineEdit>("编辑框_密码")->text(), QString());

    // Back to the file: 数据库 emptied, the password file left alone. Opened
    // by a start that could not reach the server, the change counts at once.
    open(SettingsTakeEffect::AtOnce);
    control<QRadioButton>("单选框_数据库文件")->setChecked(true);
    click("按钮_保存");
    EXPECT_EQ(dialogs.last().text, u8("数据库设置已保存。"));
    // Empty rather than "(无)": the key is kept, its value cleared.
    EXPECT_EQ(entry("数据库"), QString());
    EXPECT_EQ(entry("DHH"), u8("订餐电话"));
    EXPECT_EQ(file(passFile), u8("192.168.1.20:6543:店铺:前台:s3cr\\:et\n").toUtf8());
}

TEST_F(DatabaseSettingsWindowTest, ABadFieldIsShownAndNothingIsSaved)
{
    struct Case {
        const char* box;
        const char* text;
        const char* message;
    };
    // Each value fails a different rule: " " is blank once trimmed, 70000 is above 65535, 61 is
    // above 60, and 2.5 is not an integer.
    const Case cases[] = {
        {"编辑框_主机", " ", "请填写数据库服务器的主机名或地址。"},
        {"编辑框_端口", "70000", "端口应为 1 到 65535 之间的整数。"},
        {"编辑框_数据库名", "", "请填写数据库名。"},
        {"编辑框_用户名", "", "请填写用户名。"},
        {"编辑框_连接超时", "61", "连接超时应为 1 到 60 之间的整数（秒）。"},
        {"编辑框_语句超时", "2.5", "语句超时应为 1 到 600 之间的整数（秒）。"},
    };
    // Each case opens a fresh window with every field valid, then spoils one of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        open();
        fillServer(u8("shop-server"), u8("shop"), u8("till"));
        type("编辑框_密码", u8("pw"));
        type(c.box, u8(c.text));
        click("按钮_保存");
        EXPECT_EQ(dialogs.last().text, u8(c.message));
        EXPECT_FALSE(window->saved());
        EXPECT_EQ(window->focusWidget(), control<QLineEdit>(c.box));
        // SetUp creates neither file, so their absence shows that nothing at all was written.
        EXPECT_FALSE(QFile::exists(ini));
        EXPECT_FALSE(QFile::exists(passFile));
    }
}

TEST_F(DatabaseSettingsWindowTest, TheTestButtonTellsAnUnreachableServerAndASuccess)
{
    // A host beginning with "/" is a socket folder to libpq; nothing listens in this empty folder,
    // so the connection fails at once.
    QTemporaryDir noServer;
    open();
    fillServer(noServer.path(), u8("shop"), u8("till"));
    click("按钮_测试连接");
    EXPECT_EQ(dialogs.last().text,
              u8("无法连接到服务器“%1”的端口 5432，请检查主机和端口，并确认数据库服务器已经启动。").arg(noServer.path()));
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Warning);
    EXPECT_FALSE(QFile::exists(ini));

    // Without a server the rest is skipped, unless the run requires one, in which case the test
    // fails.
    if (PgTestServer::uri().isEmpty()) {
        if (PgTestServer::required())
            FAIL() << "CI=true but no PostgreSQL server: MAROVELL_TEST_PG is not set";
        GTEST_SKIP() << "no PostgreSQL server (set MAROVELL_TEST_PG, as .ci/run does)";
    }
    // The test server's socket folder, database and user, as the operator would type them.
    const QString uri = PgTestServer::uri();
    // Takes the value of the host= parameter up to the next '&': "...?host=/tmp/pg&port=5433"
    // gives "/tmp/pg".
    const QString host = uri.section(u8("host="), 1).section(u'&', 0, 0);
    fillServer(host, u8("postgres"), u8("postgres"));
    // A password is typed, yet testing writes no password file, whatever it connects to.
    type("编辑框_密码", u8("not needed"));
    click("按钮_测试连接");
    EXPECT_EQ(dialogs.last().text, u8("连接成功。"));
    EXPECT_FALSE(QFile::exists(passFile));
}

} // namespace
