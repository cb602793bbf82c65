// The 数据库 entry's postgresql:// URI: written from the window's fields,
// read back to the same fields, and read by libpq as the same server.
#include "storage/postgres/ServerAddress.h"

#include <libpq-fe.h>

#include <QHash>
#include <gtest/gtest.h>

namespace {

// Turns UTF-8 literals into QString, since the cases hold Chinese text.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Leaves otherOptions empty, so the result serves as the expected value for URIs without extra
// options.
ServerAddress address(const char* host, int port, const char* database, const char* user, const char* sslMode)
{
    ServerAddress a;
    a.host = u8(host);
    a.port = port;
    a.database = u8(database);
    a.user = u8(user);
    a.sslMode = u8(sslMode);
    return a;
}

// The options libpq reads from a connection text.
QHash<QString, QString> libpqOptions(const QString& uri)
{
    QHash<QString, QString> options;
    char* error = nullptr;
    // Parses without connecting; on failure it returns null and may set error, which must be freed
    // with PQfreemem.
    PQconninfoOption* parsed = PQconninfoParse(uri.toUtf8().constData(), &error);
    if (!parsed) {
        // ADD_FAILURE records the failure and goes on, and the empty map then makes each field
        // check fail as well.
        ADD_FAILURE() << uri.toStdString() << ": " << (error ? error : "");
        PQfreemem(error);
        return options;
    }
    // The array ends at an entry with a null keyword. Options the text did not set have a null val
    // and are left out of the map.
    for (PQconninfoOption* o = parsed; o->keyword; ++o)
        if (o->val)
            options.insert(QString::fromUtf8(o->keyword), QString::fromUtf8(o->val));
    PQconninfoFree(parsed);
    return options;
}

TEST(ServerAddress, WrittenAndReadBackAndReadByLibpqAsTheSameServer)
{
    struct Case {
        ServerAddress address;
        const char* uri;
    };
    // The later cases need escaping: an IPv6 host with a zone goes in brackets with % written as
    // %25, a socket path is percent-encoded as the host, and non-ASCII, @, : and / in user and
    // database are percent-encoded UTF-8.
    const Case cases[] = {
        {address("shop-server", 5432, "marovell", "till1", "prefer"),
         "postgresql://till1@shop-server:5432/marovell?sslmode=prefer"},
        {address("192.168.1.20", 6543, "shop", "office", "require"),
         "postgresql://office@192.168.1.20:6543/shop?sslmode=require"},
        {address("fe80::1%eth0", 5433, "db", "u", "verify-full"),
         "postgresql://u@[fe80::1%25eth0]:5433/db?sslmode=verify-full"},
        {address("/tmp/pg sock", 5432, "db", "postgres", "disable"),
         "postgresql://postgres@%2Ftmp%2Fpg%20sock:5432/db?sslmode=disable"},
        {address("h", 5432, "店铺 1/2", "收银@1:a", "prefer"),
         "postgresql://%E6%94%B6%E9%93%B6%401%3Aa@h:5432/%E5%BA%97%E9%93%BA%201%2F2?sslmode=prefer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        // Writing gives the exact text and parsing gives back an equal address, so the round trip
        // holds both ways.
        EXPECT_EQ(ServerAddressUri(c.address), u8(c.uri));
        EXPECT_EQ(ParseServerAddress(u8(c.uri)), c.address);
        // libpq's own reading of the same text must agree field by field.
        const QHash<QString, QString> read = libpqOptions(u8(c.uri));
        EXPECT_EQ(read.value(QStringLiteral("host")), c.address.host);
        EXPECT_EQ(read.value(QStringLiteral("port")), QString::number(c.address.port));
        EXPECT_EQ(read.value(QStringLiteral("dbname")), c.address.database);
        EXPECT_EQ(read.value(QStringLiteral("user")), c.address.user);
        EXPECT_EQ(read.value(QStringLiteral("sslmode")), c.address.sslMode);
        // A written URI never carries a password.
        EXPECT_FALSE(read.contains(QStringLiteral("password")));
    }
}

TEST(ServerAddress, ReadsOtherFormsDropsThePasswordAndKeepsUnknownOptions)
{
    ServerAddress ci = address("/tmp/pg-x", 5432, "postgres", "postgres", "prefer");
    // The host may come as a query parameter with an empty authority; the missing port and sslmode
    // fall back to 5432 and prefer.
    EXPECT_EQ(ParseServerAddress(u8("postgresql:///postgres?host=/tmp/pg-x&user=postgres")), ci);

    ServerAddress withOptions = address("h", 5432, "db", "u", "require");
    withOptions.otherOptions = {{u8("application_name"), u8("前台")}};
    const std::optional<ServerAddress> read =
        ParseServerAddress(u8("postgres://u:secret@h/db?sslmode=require&application_name=%E5%89%8D%E5%8F%B0&password=x"));
    EXPECT_EQ(read, withOptions);
    ASSERT_TRUE(read);
    // Writing the parsed address again leaks neither password and parses back to the same value.
    const QString written = ServerAddressUri(*read);
    EXPECT_FALSE(written.contains(u8("secret")) || written.contains(u8("password"))) << written.toStdString();
    EXPECT_EQ(ParseServerAddress(written), withOptions);

    // Refused: a bare name, the key=value form, several hosts, a port above 65535, a non-numeric
    // port, an unknown sslmode, an unclosed bracket and another scheme.
    for (const char* refused : {"shopdb", "host=h dbname=db", "postgresql://a,b/db", "postgresql://h:99999/db",
                                "postgresql://h:x/db", "postgresql://h/db?sslmode=always", "postgresql://[::1/db",
                                "mysql://h/db"})
        EXPECT_FALSE(ParseServerAddress(u8(refused))) << refused;
}

} // namespace
