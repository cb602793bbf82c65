#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Where a shop's database server is, as the 配置文件.ini entry 数据库 names
// it: a postgresql:// URI. A password is never part of it (libpq's password
// file holds that); one found in a URI read is dropped.
struct ServerAddress {
    QString host;     // a name, an IPv4 or IPv6 address, or a socket folder (starting with '/')
    int port = 5432;
    QString database;
    QString user;
    QString sslMode = QStringLiteral("prefer");
    // Query options other than the ones above, kept as read so writing the
    // address back loses nothing.
    QList<QPair<QString, QString>> otherOptions;

    bool operator==(const ServerAddress&) const = default;
};

// postgresql://user@host:port/database?sslmode=mode, each part percent-encoded,
// an IPv6 address in brackets and a socket folder encoded whole.
QString ServerAddressUri(const ServerAddress& address);

// Reads a postgresql:// or postgres:// URI with one host. Host, port, user
// and database may also come as query options (host=/socket/folder). Not
// a URI of that form (a service name, key=value text, several hosts, a bad
// port): nothing.
std::optional<ServerAddress> ParseServerAddress(const QString& uri);

// The sslmode values libpq knows.
bool IsSslMode(const QString& mode);
