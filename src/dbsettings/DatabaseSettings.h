#pragma once

#include "storage/postgres/ServerAddress.h"

#include <QString>

#include <optional>

// The database choice in 配置文件.ini: the entry 数据库 names a server by its
// postgresql:// URI, empty for the shop's own SQLite file; 连接超时 and
// 语句超时 are the server's time limits in seconds.
struct DatabaseSettings {
    bool server = false;
    ServerAddress address;
    // A server named in a form the window does not edit (a service name,
    // key=value text), as written; empty when `address` holds it.
    QString otherText;
    int connectSeconds = 5;
    int statementSeconds = 10;
};

DatabaseSettings ReadDatabaseSettings(const QString& iniPath);
// Writes the three entries in place. False when the file could not be written.
bool WriteDatabaseSettings(const QString& iniPath, const DatabaseSettings& settings);

// The window's fields as typed.
struct DatabaseFields {
    bool server = false;
    QString host;
    QString port;
    QString database;
    QString user;
    QString sslMode;
    QString connectSeconds;
    QString statementSeconds;
};

enum class DatabaseField { Host, Port, Database, User, ConnectSeconds, StatementSeconds };

struct DatabaseFieldProblem {
    DatabaseField field;
    QString message;
};

// Checks the fields and fills `settings` from them (the file choice keeps
// the time limits it was given). The first field in error with its message
// when one is.
std::optional<DatabaseFieldProblem> SettingsFromFields(const DatabaseFields& fields, DatabaseSettings* settings);
