// The password box writes only to libpq's password file: a line libpq
// finds for the same server, the file private to its owner, other lines kept.
#include "storage/postgres/PgPassFile.h"
#include "storage/postgres/ServerAddress.h"

#include <libpq-fe.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

class PgPassFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.path() + QStringLiteral("/pgpass");
        qputenv("PGPASSFILE", QFile::encodeName(path));
        // The server's address: a socket folder with nothing in it, so libpq
        // looks the password up and then fails at once.
        server.host = dir.path() + QStringLiteral("/no:server\\here");
        server.port = 5433;
        server.database = u8("店铺");
        server.user = u8("*");
    }
    void TearDown() override { qunsetenv("PGPASSFILE"); }

    QByteArray bytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QByteArray& content, mode_t mode)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    mode_t mode() const
    {
        struct stat s {};
        return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? (s.st_mode & 07777) : 0;
    }
    // The password libpq takes from its password file for `a`.
    QString libpqPassword(const ServerAddress& a) const
    {
        const QByteArray host = a.host.toUtf8(), port = QByteArray::number(a.port), db = a.database.toUtf8(),
                         user = a.user.toUtf8();
        const char* keys[] = {"host", "port", "dbname", "user", nullptr};
        const char* values[] = {host.constData(), port.constData(), db.constData(), user.constData(), nullptr};
        PGconn* conn = PQconnectStartParams(keys, values, 0);
        const char* found = conn ? PQpass(conn) : nullptr;
        const QString password = found ? QString::fromUtf8(found) : QString();
        PQfinish(conn);
        return password;
    }

    QTemporaryDir dir;
    QString path;
    ServerAddress server;
};

TEST_F(PgPassFileTest, ANewFileIsPrivateAndLibpqReadsTheEscapedFields)
{
    EXPECT_EQ(PgPassFilePath(), path);
    QString error;
    ASSERT_TRUE(StorePgPassword(path, server, u8("p:w\\d 密"), &error)) << error.toStdString();
    EXPECT_EQ(mode(), mode_t(0600));
    EXPECT_EQ(bytes(), (dir.path() + u8("/no\\:server\\\\here:5433:店铺:\\*:p\\:w\\\\d 密\n")).toUtf8());
    EXPECT_EQ(libpqPassword(server), u8("p:w\\d 密"));
}

TEST_F(PgPassFileTest, TheSameServersLineIsReplacedAheadOfOthersWhichAreKeptAndTheModeIsTightened)
{
    const QByteArray host = PgPassField(server.host).toUtf8();
    const QByteArray before = "# shop servers\r\n*:*:*:*:wildcard\nother:5433:x:y:other\n";
    // The old line for this server, written by hand with a needless escape
    // and a CR LF end, and a line of another port.
    const QByteArray old = host + ":5433:\\" + u8("店铺").toUtf8() + ":\\*:old\r\n";
    const QByteArray otherPort = host + ":5432:" + u8("店铺").toUtf8() + ":\\*:keep";
    write(before + old + otherPort, 0644);
    // libpq ignores a password file others may read.
    EXPECT_EQ(libpqPassword(server), QString());

    QString error;
    ASSERT_TRUE(StorePgPassword(path, server, u8("new"), &error)) << error.toStdString();
    EXPECT_EQ(mode(), mode_t(0600));
    const QByteArray ours = host + ":5433:" + u8("店铺").toUtf8() + ":\\*:new\n";
    EXPECT_EQ(bytes(), ours + before + otherPort + "\n");
    EXPECT_EQ(libpqPassword(server), u8("new"));
    ServerAddress other = server;
    other.port = 5432;
    EXPECT_EQ(libpqPassword(other), u8("wildcard"));
}

TEST_F(PgPassFileTest, APasswordWithALineBreakIsRefusedAndTheFileLeftAlone)
{
    write("h:5432:d:u:old\n", 0600);
    QString error;
    EXPECT_FALSE(StorePgPassword(path, server, u8("a\nb"), &error));
    EXPECT_EQ(error, u8("密码不能包含换行符。"));
    EXPECT_EQ(bytes(), QByteArray("h:5432:d:u:old\n"));

    EXPECT_FALSE(StorePgPassword(dir.path() + u8("/no/such/folder/pgpass"), server, u8("x"), &error));
    EXPECT_TRUE(error.startsWith(u8("无法写入密码文件"))) << error.toStdString();
}

TEST(PgPassFilePath, IsTheNamedFileElseTheHomeFoldersPgpass)
{
    const QByteArray home = qgetenv("HOME");
    qunsetenv("PGPASSFILE");
    qputenv("HOME", "/home/shop");
    EXPECT_EQ(PgPassFilePath(), u8("/home/shop/.pgpass"));
    qputenv("HOME", home);
}

} // namespace
