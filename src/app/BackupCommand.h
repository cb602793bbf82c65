#pragma once

#include <QString>

class QTextStream;

// `marovell --backup` and `marovell --restore FILE [--yes]`: a backup or a
// restore of the database in `programDir` without a window, while no other
// copy of the program holds the data folder. A restore asks on `in` for the
// word yes unless `confirmed`. The exit status: 0 done, 1 refused or failed.
int RunBackupCommand(const QString& programDir, QTextStream& out);
int RunRestoreCommand(const QString& programDir, const QString& backup, bool confirmed,
                      QTextStream& in, QTextStream& out);
