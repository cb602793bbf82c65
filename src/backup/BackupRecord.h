#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// Why a backup was made. Only regular ones take part in the rotation; the
// copies before a schema change, before sample data and before a restore are
// kept until removed by hand.
enum class BackupKind { Regular, BeforeSchemaChange, BeforeSampleData, BeforeRestore };

// One checked backup: the compressed file and what its .json beside it says,
// so a list of backups needs no unpacking.
struct BackupRecord {
    QString file;           // full path of the .mdb.zst file
    BackupKind kind = BackupKind::Regular;
    QDateTime time;         // when the copy was taken
    qint64 size = 0;        // bytes of the compressed file
    qint64 databaseSize = 0; // bytes of the database it holds
    qint64 orders = 0;
    double total = 0;       // sum of 实付
    QDateTime lastOrder;    // invalid when it holds no orders

    QString recordPath() const { return file + QStringLiteral(".json"); }
};

// File name for a backup taken at `time`: 备份-yyyyMMdd-HHmmss[-why].mdb.zst.
QString BackupFileName(const QDateTime& time, BackupKind kind);

// Writes the .json beside the backup (under a temporary name, flushed, then
// renamed). False when it cannot be written.
bool WriteBackupRecord(const BackupRecord& record);

// The backups of a folder that have their .json, newest first. A file
// without one (a copy cut short) is not listed.
QList<BackupRecord> ListBackups(const QString& folder);

// Removes the backup and its .json.
void RemoveBackup(const BackupRecord& record);
