/*
 * Names backup files and keeps a JSON description beside each one, so backups can be listed and
 * sorted without unpacking. WriteBackupRecord writes the description through a flushed .part file
 * that is then renamed. ListBackups reads each description whose backup file exists, drops those
 * with an unreadable time and sorts newest first. RemoveBackup deletes the description before the
 * file. The kind travels as a short name both in the JSON and in the file name.
 */
#include "backup/BackupRecord.h"

#include "backup/FileFlush.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// The same format is used for writing and for reading, so times round-trip at whole seconds;
// milliseconds are dropped.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

struct KindName {
    BackupKind kind;
    const char* name; // in the .json and at the end of the file name
};
constexpr KindName kKinds[] = {
    {BackupKind::Regular, "regular"},
    {BackupKind::BeforeSchemaChange, "schema"},
    {BackupKind::BeforeSampleData, "sample"},
    {BackupKind::BeforeRestore, "restore"},
};

QString kindName(BackupKind kind)
{
    for (const KindName& k : kKinds)
        if (k.kind == kind)
            return QLatin1String(k.name);
    return QStringLiteral("regular");
}

// A missing or unknown "kind" reads back as Regular, so such a backup counts as a regular one.
BackupKind kindOf(const QString& name)
{
    for (const KindName& k : kKinds)
        if (name == QLatin1String(k.name))
            return k.kind;
    return BackupKind::Regular;
}

} // namespace

QString BackupFileName(const QDateTime& time, BackupKind kind)
{
    // For example, a time of 14:07:09 with BeforeRestore gives 备份-yyyyMMdd-140709-restore.mdb.zst,
    // with the day's digits in place of yyyyMMdd; a Regular backup gets no suffix.
    QString name = QStringLiteral("备份-") + time.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (kind != BackupKind::Regular)
        name += u'-' + kindName(kind);
    return name + QStringLiteral(".mdb.zst");
}

bool WriteBackupRecord(const BackupRecord& record)
{
    QJsonObject json;
    json[QStringLiteral("file")] = QFileInfo(record.file).fileName();
    json[QStringLiteral("kind")] = kindName(record.kind);
    json[QStringLiteral("time")] = record.time.toString(kTimeFormat);
    json[QStringLiteral("size")] = record.size;
    json[QStringLiteral("databaseSize")] = record.databaseSize;
    json[QStringLiteral("orders")] = record.orders;
    json[QStringLiteral("total")] = record.total;
    // A backup without orders stores an empty string here, which reads back as an invalid
    // QDateTime.
    json[QStringLiteral("lastOrder")] = record.lastOrder.isValid() ? record.lastOrder.toString(kTimeFormat) : QString();
    const QString part = record.recordPath() + QStringLiteral(".part");
    QFile file(part);
    const QByteArray bytes = QJsonDocument(json).toJson();
    // Each step must succeed; a short write, a failed flush or a failed disk sync all count as not
    // written.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
        && file.flush() && FlushFile(file.handle());
    file.close();
    if (!written || !QFile::rename(part, record.recordPath())) {
        // QFile::rename does not replace; a record is only ever written once.
        QFile::remove(part);
        return false;
    }
    return true;
}

QList<BackupRecord> ListBackups(const QString& folder)
{
    QList<BackupRecord> records;
    const QDir dir(folder);
    // Only description files are matched; chopped(5) strips ".json" to give the backup file's
    // path.
    for (const QString& name : dir.entryList({QStringLiteral("*.mdb.zst.json")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
        BackupRecord record;
        record.file = dir.filePath(name.chopped(5));
        // A description whose backup is gone is a leftover and is not listed.
        if (!QFileInfo::exists(record.file))
            continue;
        record.kind = kindOf(json[QStringLiteral("kind")].toString());
        record.time = QDateTime::fromString(json[QStringLiteral("time")].toString(), kTimeFormat);
        record.size = json[QStringLiteral("size")].toInteger();
        record.databaseSize = json[QStringLiteral("databaseSize")].toInteger();
        record.orders = json[QStringLiteral("orders")].toInteger();
        record.total = json[QStringLiteral("total")].toDouble();
        record.lastOrder = QDateTime::fromString(json[QStringLiteral("lastOrder")].toString(), kTimeFormat);
        // A description with no readable time is skipped, since sorting and rotation depend on the
        // time.
        if (record.time.isValid())
            records << record;
    }
    // Equal times are ordered by file name, descending, so the order does not depend on the order
    // of the folder listing.
    std::sort(records.begin(), records.end(), [](const BackupRecord& a, const BackupRecord& b) {
        return a.time != b.time ? a.time > b.time : a.file > b.file;
    });
    return records;
}

void RemoveBackup(const BackupRecord& record)
{
    // The .json first: a file without one is no longer listed even if its removal fails.
    QFile::remove(record.recordPath());
    QFile::remove(record.file);
}
