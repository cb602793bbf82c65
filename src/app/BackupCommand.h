#pragma once

#include <QString>
#include <optional>

class Connection;
class QTextStream;

// `marovell --backup` and `marovell --restore FILE [--yes]`: a backup or a
// restore of the shop's database without a window, while no other copy of
// the program holds the data folder `programDir`. The database is the one
// `database` (--database) or else 配置文件.ini names, as at start-up. A
// restore asks on `in` for the word yes unless `confirmed`. The exit
// status: 0 done, 1 refused or failed.
int RunBackupCommand(const QString& programDir, const std::optional<QString>& database, QTextStream& out);
int RunRestoreCommand(const QString& programDir, const std::optional<QString>& database, const QString& backup,
                      bool confirmed, QTextStream& in, QTextStream& out);

// The same on an open shop, a file or a server: the backups go to the data
// folder AppPaths names. The entry points above call these once they hold
// the data folder; a server shop is held by the server itself.
int RunBackup(Connection& db, QTextStream& out);
int RunRestore(Connection& db, const QString& backup, bool confirmed, QTextStream& in, QTextStream& out);
