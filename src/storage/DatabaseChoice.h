#pragma once

#include "storage/postgres/PgConnection.h"

#include <QString>
#include <QStringList>
#include <optional>

// Which database a start uses: the SQLite file data/data.mdb of the data
// folder (a single till, the default), or a shop's database on a PostgreSQL
// server that several tills share, with the time limits for the server.
struct DatabaseChoice {
    QString server;             // connection text; empty for the file
    PgTimeLimits limits;        // read only when a server is chosen
    bool fromCommandLine = false;
    QString refused;            // why the choice cannot be used (Chinese), else empty
    QStringList warnings;       // bad time limits replaced by their defaults, for the log

    bool onServer() const { return !server.isEmpty(); }
};

// The entries of 配置文件.ini that name the database and its time limits.
inline constexpr const char16_t* kDatabaseEntry = u"数据库";
inline constexpr const char16_t* kConnectTimeoutEntry = u"连接超时";
inline constexpr const char16_t* kStatementTimeoutEntry = u"语句超时";
// The time limits a shop may set, in seconds.
inline constexpr int kMaxConnectTimeout = 60;
inline constexpr int kMaxStatementTimeout = 600;
// The word that names the file where a server could be named.
inline constexpr const char16_t* kFileDatabaseWord = u"sqlite";

// True when `database` names the file: empty, or the word sqlite.
bool NamesTheFile(const QString& database);

// The command line's --database (when given) decides, else the ini entry
// 数据库 = {…}; missing, empty or the word sqlite: the file. Nothing is ever
// added to the ini here, so a single till's file stays as it was. With a
// server, 连接超时 = {5} and 语句超时 = {10} give the limits; a value that is
// not a whole number of seconds in range keeps the default and is warned of.
DatabaseChoice ChooseDatabase(const std::optional<QString>& commandLine, const QString& iniPath);

// The server's time limits of 配置文件.ini, as ChooseDatabase reads them; a
// bad value is told in `warnings` when given.
PgTimeLimits ReadTimeLimits(const QString& iniPath, QStringList* warnings = nullptr);
