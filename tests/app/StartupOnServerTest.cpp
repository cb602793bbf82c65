#include "app/Program.h"
#include "common/AppPaths.h"
#include "order/OrderForm.h"
#include "support/PgTestServer.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void writeIni(const QString& programDir, const QString& text)
{
    QFile file(programDir + QStringLiteral("/配置文件.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// A socket where a server would listen that takes the connection and never
// answers: only the connect time limit ends the wait.
class SilentServer {
public:
    SilentServer()
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(m_dir.path() + QStringLiteral("/.s.PGSQL.5432"));
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        m_listening = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(m_fd, 8) == 0;
    }
    ~SilentServer() { ::close(m_fd); }
    bool listening() const { return m_listening; }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    int m_fd = -1;
    bool m_listening = false;
};

} // namespace

TEST(StartupOnServer, AServerThatNeverAnswersIsNamedAfterTheConnectLimitAndRetriedUntilTheOperatorQuits)
{
    QTemporaryDir dir;
    SilentServer server;
    ASSERT_TRUE(server.listening());
    writeIni(dir.path(), QStringLiteral("连接超时 = {2}\r\n"));
    ScriptedDialogs dialogs;
    dialogs.answerChoice(QStringLiteral("重试"));
    dialogs.answerChoice(QStringLiteral("退出"));
    const QString uri = QStringLiteral("postgresql:///shop?host=%1&user=till").arg(server.folder());
    EXPECT_FALSE(Program::Start(dir.path(), uri));
    ASSERT_EQ(dialogs.shown().size(), 2);
    for (const ScriptedDialogs::Shown& shown : dialogs.shown()) {
        EXPECT_EQ(shown.kind, QStringLiteral("choice"));
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("无法连接数据库服务器：till@%1/shop\n").arg(server.folder())))
            << shown.text.toStdString();
        // Told in the settings window's terms, not libpq's English.
        EXPECT_TRUE(shown.text.endsWith(QStringLiteral("\n连接超时：服务器在 2 秒内没有应答。"))) << shown.text.toStdString();
        // The settings are the ini's, which a --database overrides: not offered.
        EXPECT_EQ(shown.choices, QStringList({QStringLiteral("重试"), QStringLiteral("退出")}));
    }
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/data/data.mdb")));
}

TEST(StartupOnServer, TheSettingsSavedAfterAFailureAreReadAgainAndUnsavedOnesAskAgain)
{
    QTemporaryDir dir;
    QTemporaryDir noServer;
    writeIni(dir.path(), QStringLiteral("数据库 = {postgresql:///shop?host=%1}\r\n").arg(noServer.path()));
    ScriptedDialogs dialogs;
    dialogs.answerChoice(QStringLiteral("数据库设置"));
    dialogs.answerChoice(QStringLiteral("数据库设置"));
    int edits = 0;
    const DatabaseSettingsEditor edit = [&](QWidget*) {
        // The first time the operator closes the window; the second time the file is chosen.
        if (++edits == 1)
            return false;
        writeIni(dir.path(), QStringLiteral("数据库 = {}\r\n"));
        return true;
    };
    auto program = Program::Start(dir.path(), std::nullopt, edit);
    ASSERT_TRUE(program);
    EXPECT_EQ(edits, 2);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(QStringLiteral("无法连接数据库服务器：%1/shop\n").arg(noServer.path())));
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("请检查主机和端口，并确认数据库服务器已经启动。")))
        << dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(dialogs.shown()[0].choices,
              QStringList({QStringLiteral("重试"), QStringLiteral("数据库设置"), QStringLiteral("退出")}));
    EXPECT_EQ(dialogs.shown()[1].text, dialogs.shown()[0].text);
    EXPECT_EQ(program->database().location(), AppPaths::databasePath());
}

TEST(StartupOnServer, APasswordInTheIniIsRefusedWithoutRetryAndNeverShown)
{
    QTemporaryDir dir;
    writeIni(dir.path(), QStringLiteral("数据库 = {postgresql://till:s3cret@srv/shop}\r\n"));
    ScriptedDialogs dialogs;
    dialogs.answerChoice(QStringLiteral("退出"));
    EXPECT_FALSE(Program::Start(dir.path(), std::nullopt, [](QWidget*) { return false; }));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("数据库连接中不能写密码。请把密码写入 libpq 的密码文件（~/.pgpass）或服务文件。"));
    EXPECT_EQ(dialogs.last().choices, QStringList({QStringLiteral("数据库设置"), QStringLiteral("退出")}));
}

namespace {

// A database of its own on the test server: a start given only a URI
// lands in a fresh shop there.
class TillOnServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        MAROVELL_REQUIRE_PG_SERVER();
        static int made = 0;
        const QString name = QStringLiteral("till_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
        PgConnection admin;
        ASSERT_TRUE(admin.open(PgTestServer::uri())) << admin.lastError().toStdString();
        ASSERT_TRUE(admin.executeScript(QStringLiteral("create database ") + name)) << admin.lastError().toStdString();
        m_database = name;
        QUrl url(PgTestServer::uri());
        url.setPath(u'/' + name);
        m_uri = url.toString();
    }
    void TearDown() override
    {
        if (m_database.isEmpty())
            return;
        PgConnection admin;
        if (admin.open(PgTestServer::uri()))
            admin.executeScript(QStringLiteral("drop database if exists %1 with (force)").arg(m_database));
    }

    QString m_database;
    QString m_uri;
};

} // namespace

TEST_F(TillOnServer, TwoTillsStartOnOneServerAndEachFolderStaysOneCopy)
{
    QTemporaryDir first;
    QTemporaryDir second;
    ScriptedDialogs dialogs;
    auto till1 = Program::Start(first.path(), m_uri);
    ASSERT_TRUE(till1) << dialogs.messages().join(u'\n').toStdString();
    auto till2 = Program::Start(second.path(), m_uri);
    ASSERT_TRUE(till2) << dialogs.messages().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    for (Program* till : {till1.get(), till2.get()}) {
        EXPECT_TRUE(till->database().location().endsWith(u'/' + m_database)) << till->database().location().toStdString();
        EXPECT_EQ(till->form().ui().编辑框_编号->text(), QStringLiteral("1"));
    }
    // The shop is the server's: the template's items there, no file in either folder.
    ASSERT_TRUE(till2->database().openQuery(QStringLiteral("select count(*) from 菜单")));
    EXPECT_EQ(till2->database().text(0), QStringLiteral("28"));
    till2->database().closeQuery();
    EXPECT_FALSE(QFile::exists(first.path() + QStringLiteral("/data/data.mdb")));
    EXPECT_FALSE(QFile::exists(second.path() + QStringLiteral("/data/data.mdb")));

    EXPECT_FALSE(Program::Start(first.path(), m_uri));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("程序正在运行，无法重复打开！")});
}
