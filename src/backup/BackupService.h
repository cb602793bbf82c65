#pragma once

#include "backup/BackupRecord.h"
#include "storage/DatabaseBackup.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class Connection;

// Where backups go: the folder 备份 in the data folder, and the optional
// second folder (the setting 第二备份文件夹).
struct BackupFolders {
    QString main;
    QString second; // empty: none
};

struct BackupOutcome {
    bool ok = false;
    QString error;          // why no backup was made (empty when ok)
    QString secondError;    // the backup is made, but not in the second folder
    BackupRecord record;
};

// A copy of the database under way, stepped a few pages at a time from the
// program's own connection (a server shop: some rows at a time from a
// snapshot of the server, into the same kind of file), then checked, compressed, checked again,
// flushed and renamed into place. Nothing but temporary files (*.part) exist
// until the backup is whole; a failure removes them.
class BackupRun {
public:
    // `stepTime` bounds each step (kStepTime unless given; zero copies one run of pages a step).
    BackupRun(Connection& db, BackupFolders folders, BackupKind kind,
              std::chrono::microseconds stepTime = kStepTime);
    ~BackupRun();

    // False, with outcome() telling why, when the copy cannot start.
    bool start();
    // Copies pages for about the step time; true while there are more to copy.
    bool step();
    // After the last step: the figures of the source at this moment, which
    // the copy must match. Reads the database, so it runs on its thread.
    void takeSourceFigures();
    // The file work after the copy: checks, compression, rename, the second
    // folder, the rotation. Touches no connection, so it may run on a worker thread.
    void finish();
    const BackupOutcome& outcome() const { return m_outcome; }

    // A step is bounded by time, not by pages: on a busy machine a fixed
    // number of pages can take long enough for a settle to notice the wait.
    // It copies small runs of pages until kStepTime has passed.
    static constexpr std::chrono::microseconds kStepTime{3000};
    static constexpr int kPagesPerRun = 16;

private:
    void fail(const QString& why);
    QString storeSecondCopy();

    Connection& m_db;
    BackupFolders m_folders;
    BackupKind m_kind;
    std::chrono::microseconds m_stepTime;
    QDateTime m_time;
    QString m_copy;    // the raw copy, a temporary file
    std::unique_ptr<PageCopy> m_pages;
    std::optional<BookFigures> m_source;
    BackupOutcome m_outcome;
};

// A whole backup at once, stepping its copy in a loop (the command line, the
// copies before a schema change or sample data, before a restore).
BackupOutcome BackUpNow(Connection& db, const BackupFolders& folders, BackupKind kind);

// Removes the regular backups of `folder` that the rotation no longer keeps.
// Runs only after a backup of the folder passed its check, so the newest good one stays.
void ApplyRotation(const QString& folder);

// Temporary files a backup or restore cut short left in `folder`, and a
// .json whose backup never came.
void RemoveLeftovers(const QString& folder);

// Checks a backup file (compressed, or a plain database file) by unpacking
// it to `unpacked`: the figures of a sound shop database, or nothing with
// `error` set and `unpacked` removed.
std::optional<BookFigures> UnpackAndCheck(const QString& backup, const QString& unpacked, QString* error);

struct RestoreOutcome {
    bool ok = false;
    QString error;
    BackupRecord undo; // the backup of the database as it was before
};

// Puts the backup in place of the open database: unpacks and checks it,
// backs up the current database (so the restore can be undone), swaps the
// files with the connection closed and opens the connection again. A damaged
// or foreign backup is refused before anything changes. On a server shop
// the server's tables are replaced in one transaction instead, and the
// restore is refused while another till is connected.
RestoreOutcome RestoreBackup(Connection& db, const BackupFolders& folders, const QString& backup,
                             const QString& programDir, const QString& iniPath);

// The folders of this program's backups: 备份 in the data folder
// (AppPaths), and the setting 第二备份文件夹.
BackupFolders BackupFoldersOf(Connection& db);
