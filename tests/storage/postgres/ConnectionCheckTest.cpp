// The connection test of the window 数据库设置: what failed, told from
// libpq's message (in English or its Chinese translation, a server error by
// its SQLSTATE), and the check itself against a server, a folder with no
// server and a port that never answers.
#include "storage/postgres/ConnectionCheck.h"
#include "storage/postgres/ServerAddress.h"
#include "support/PgTestServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Literals in this file are UTF-8 and many are Chinese, so they are read with fromUtf8.
QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(ConnectionCheck, LibpqsMessagesNameTheProblem)
{
    struct Case {
        const char* message;
        ConnectionProblem problem;
    };
    // Messages are matched in English and in their Chinese translation. A server error is matched
    // by its SQLSTATE: 28P01 gives AuthenticationFailed, 3D000 gives DatabaseMissing, and 53300
    // falls to Other. The two 28000 messages split on their text, "no entry ... no encryption"
    // giving TlsRequired and "rejects connection" giving NotAllowed.
    const Case cases[] = {
        {"connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  28P01: password authentication failed "
         "for user \"till\"\nLOCATION:  auth_failed, auth.c:323",
         ConnectionProblem::AuthenticationFailed},
        {"连接到\"10.0.0.5\"上的服务器，端口5432失败：致命错误:  28P01: 用户 \"till\" Password 认证失败",
         ConnectionProblem::AuthenticationFailed},
        {"connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  28000: no pg_hba.conf entry for host "
         "\"10.0.0.9\", user \"till\", database \"shop\", no encryption",
         ConnectionProblem::TlsRequired},
        {"connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  28000: pg_hba.conf rejects connection "
         "for host \"10.0.0.9\", user \"till\", database \"shop\", SSL encryption",
         ConnectionProblem::NotAllowed},
        {"connection to server on socket \"/tmp/pg/.s.PGSQL.5432\" failed: FATAL:  3D000: database \"店\" does "
         "not exist",
         ConnectionProblem::DatabaseMissing},
        {"连接到套接字\"/tmp/pg/.s.PGSQL.5432\"上的服务器失败:致命错误:  3D000: 数据库 \"店\" 不存在",
         ConnectionProblem::DatabaseMissing},
        {"connection to server at \"h\", port 5432 failed: FATAL:  53300: sorry, too many clients already",
         ConnectionProblem::Other},
        {"connection to server at \"h\" (10.0.0.5), port 5432 failed: fe_sendauth: no password supplied",
         ConnectionProblem::PasswordMissing},
        {"connection to server at \"h\" (10.0.0.5), port 5432 failed: server does not support SSL, but SSL was "
         "required",
         ConnectionProblem::TlsUnavailable},
        {"连接到\"h\" (10.0.0.5)上的服务器，端口5432失败：服务器不支持 SSL, 但是要求使用 SSL",
         ConnectionProblem::TlsUnavailable},
        {"connection to server at \"h\" (10.0.0.5), port 5432 failed: root certificate file "
         "\"/home/shop/.postgresql/root.crt\" does not exist\nEither provide the file or change sslmode to "
         "disable server certificate verification.",
         ConnectionProblem::TlsCertificate},
        {"根认证文件\"/home/shop/.postgresql/root.crt\"不存在", ConnectionProblem::TlsCertificate},
        {"server certificate for \"db.shop\" does not match host name \"10.0.0.5\"", ConnectionProblem::TlsCertificate},
        {"could not translate host name \"shop-server\" to address: Name or service not known",
         ConnectionProblem::HostUnknown},
        {"无法解释主机名 \"shop-server\" 到地址: 未知的名称或服务", ConnectionProblem::HostUnknown},
        {"connection to server at \"127.0.0.1\", port 5999 failed: Connection refused\n\tIs the server running "
         "on that host and accepting TCP/IP connections?",
         ConnectionProblem::Unreachable},
        {"连接到\"127.0.0.1\" (127.0.0.1)上的服务器，端口5999失败：拒绝连接\n\t服务器是否在该主机上运行并接受TCP/IP连接?",
         ConnectionProblem::Unreachable},
        {"connection to server on socket \"/tmp/x/.s.PGSQL.5432\" failed: No such file or directory",
         ConnectionProblem::Unreachable},
        {"timeout expired", ConnectionProblem::TimedOut},
        {"超时满", ConnectionProblem::TimedOut},
        {"invalid connection option \"bogus\"", ConnectionProblem::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyConnectionFailure(u8(c.message)), c.problem) << c.message;

    // The port is left unset, yet the expected text names 5432.
    ServerAddress shop;
    shop.host = u8("shop-server");
    shop.database = u8("店");
    // The seconds argument appears only in the TimedOut text: 5 is not shown for Unreachable,
    // while 7 is for TimedOut.
    EXPECT_EQ(ConnectionProblemText(ConnectionProblem::Unreachable, shop, 5, QString()),
              u8("无法连接到服务器“shop-server”的端口 5432，请检查主机和端口，并确认数据库服务器已经启动。"));
    EXPECT_EQ(ConnectionProblemText(ConnectionProblem::TimedOut, shop, 7, QString()),
              u8("连接超时：服务器在 7 秒内没有应答。"));
    // For Other, only the first line of libpq's message follows the prefix; "\nmore" is dropped.
    EXPECT_EQ(ConnectionProblemText(ConnectionProblem::Other, shop, 5, u8("invalid connection option \"x\"\nmore")),
              u8("连接失败：invalid connection option \"x\""));
}

TEST(ConnectionCheck, AFolderWithoutAServerIsUnreachableAndAPortThatNeverAnswersTimesOut)
{
    QTemporaryDir empty;
    ServerAddress nowhere;
    // A host that is a directory path makes libpq look for a Unix socket there. The empty folder
    // has none, so the check reports Unreachable rather than a timeout.
    nowhere.host = empty.path();
    nowhere.database = u8("shop");
    nowhere.user = u8("till");
    EXPECT_EQ(CheckServerConnection(nowhere, QString(), 5).problem, ConnectionProblem::Unreachable);

    // Connections queue in the backlog of a socket nobody accepts from: the
    // startup message is never answered.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // The zeroed address leaves port 0, so bind takes any free loopback port, which getsockname
    // reads back.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&at), size), 0);
    // With a backlog of 4, connect succeeds in the kernel without any accept, and the client then
    // waits.
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size), 0);
    ServerAddress silent = nowhere;
    silent.host = u8("127.0.0.1");
    silent.port = ntohs(at.sin_port);
    // With sslmode disable libpq sends its startup message straight away, and the one-second limit
    // keeps the wait short.
    silent.sslMode = u8("disable");
    EXPECT_EQ(CheckServerConnection(silent, QString(), 1).problem, ConnectionProblem::TimedOut);
    ::close(listener);
}

class ConnectionCheckOnServer : public ::testing::Test {
protected:
    // The server requirement is checked in SetUp, before each test body of this fixture.
    void SetUp() override { MAROVELL_REQUIRE_PG_SERVER(); }
};

TEST_F(ConnectionCheckOnServer, SucceedsOrTellsAMissingDatabase)
{
    const std::optional<ServerAddress> server = ParseServerAddress(PgTestServer::uri());
    // ASSERT before *server, so an address that fails to parse stops the test rather than reading
    // an empty optional.
    ASSERT_TRUE(server) << PgTestServer::uri().toStdString();
    const ConnectionCheck check = CheckServerConnection(*server, QString(), 5);
    EXPECT_EQ(check.problem, ConnectionProblem::None) << check.message.toStdString();

    // Only the database differs from an address that just connected, so the one problem left to
    // report is the missing database.
    ServerAddress missing = *server;
    missing.database = u8("没有这个店");
    const ConnectionCheck refused = CheckServerConnection(missing, QString(), 5);
    EXPECT_EQ(refused.problem, ConnectionProblem::DatabaseMissing) << refused.message.toStdString();
}

} // namespace
