// The engine side of storage/DatabaseBackup.h on SQLite: the online backup
// interface stepped from the program's own connection, the check of a copy
// and the swap of the database file.
#include "storage/DatabaseBackup.h"

#include "storage/Schema.h"
#include "common/LogCategories.h"
#include "storage/engine/Database.h"
#include "storage/engine/SqliteFailure.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cstdio>

// Owns the destination connection and the backup handle made by start(); step() drives the copy,
// and the destructor releases both whether or not the copy reached its end.
class SqlitePageCopy final : public PageCopy {
public:
    SqlitePageCopy(sqlite3* target, sqlite3_backup* backup) : m_target(target), m_backup(backup) {}
    // A copy dropped before step() reported Done or Failed is finished here first, so the
    // destination handle is never closed under a live backup.
    ~SqlitePageCopy() override
    {
        if (m_backup)
            sqlite3_backup_finish(m_backup);
        sqlite3_close_v2(m_target);
    }

    // Opens a new destination at path and ties it to the source's "main" database; the first page
    // moves only on the first step().
    static std::unique_ptr<PageCopy> start(Database& source, const QString& path, QString* error)
    {
        const auto refuse = [error](const QString& why) -> std::unique_ptr<PageCopy> {
            if (error)
                *error = why;
            return nullptr;
        };
        if (!source.m_db)
            return refuse(QStringLiteral("数据库没有打开"));
        // Any file already at path is removed first, so the destination always starts as a new
        // database.
        QFile::remove(path);
        sqlite3* target = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK) {
            // sqlite3_open_v2 hands back a handle even when it fails, so the message is read from
            // it and the handle is then closed.
            const QString why = QString::fromUtf8(sqlite3_errmsg(target));
            sqlite3_close_v2(target);
            return refuse(why);
        }
        // The copy is a temporary file until it is checked and flushed as a
        // whole; a journal of its own would only double the writes.
        sqlite3_exec(target, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        // A failed init leaves its message on the destination connection, so that is where it is
        // read from.
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source.m_db, "main");
        if (!backup) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(target));
            sqlite3_close_v2(target);
            return refuse(why);
        }
        return std::make_unique<SqlitePageCopy>(target, backup);
    }

    // Once the copy has ended, m_backup is null and every later call returns the stored Done or
    // Failed without touching SQLite.
    Progress step(int pages) override
    {
        if (!m_backup)
            return m_progress;
        const int rc = sqlite3_backup_step(m_backup, pages);
        m_remaining = sqlite3_backup_remaining(m_backup);
        m_pageCount = sqlite3_backup_pagecount(m_backup);
        // The source is busy for a moment (a write of ours under way): the next step tries again.
        if (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            return Progress::More;
        // Any code other than OK, BUSY, LOCKED or DONE ends the copy as Failed; the handle is
        // finished at once either way.
        m_progress = rc == SQLITE_DONE ? Progress::Done : Progress::Failed;
        sqlite3_backup_finish(m_backup);
        m_backup = nullptr;
        if (m_progress == Progress::Failed) {
            m_error = QString::fromUtf8(sqlite3_errstr(rc));
            m_failure = StorageFailureOf(rc);
            qCWarning(lcStorage) << "backup copy failed:" << m_error;
        }
        return m_progress;
    }
    int remaining() const override { return m_remaining; }
    int pageCount() const override { return m_pageCount; }
    QString error() const override { return m_error; }
    StorageFailure failure() const override { return m_failure; }

private:
    sqlite3* m_target;
    sqlite3_backup* m_backup;
    Progress m_progress = Progress::More;
    int m_remaining = 0;
    int m_pageCount = 0;
    QString m_error;
    StorageFailure m_failure = StorageFailure::None;
};

// Only a Database connection can be copied this way; any other Connection is refused with an error
// and a null result.
std::unique_ptr<PageCopy> StartPageCopy(Connection& db, const QString& path, QString* error)
{
    auto* database = dynamic_cast<Database*>(&db);
    if (!database) {
        if (error)
            *error = QStringLiteral("此数据库不支持这种备份");
        return nullptr;
    }
    return SqlitePageCopy::start(*database, path, error);
}

namespace {

bool passesQuickCheck(const QString& path)
{
    {
        // SQLite takes an empty file for an empty database.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.read(16) != QByteArray("SQLite format 3\0", 16))
            return false;
    }
    sqlite3* copy = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(path.toUtf8().constData(), &copy, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        ok = sqlite3_prepare_v2(copy, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW
            && qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok") == 0;
        sqlite3_finalize(stmt);
    }
    // The handle is closed even when the open failed, because SQLite allocates one in that case
    // too.
    sqlite3_close_v2(copy);
    return ok;
}

} // namespace

// Three gates in order: the quick check, then an open through Database, then IsOurDatabase; the
// figures are read only when all three pass, and nullopt is returned otherwise.
std::optional<BookFigures> CheckedFileFigures(const QString& path)
{
    if (!passesQuickCheck(path))
        return std::nullopt;
    Database copy;
    if (!copy.open(path) || !IsOurDatabase(copy))
        return std::nullopt;
    return ReadBookFigures(copy);
}

QString ReplaceDatabaseFile(Connection& db, const QString& replacement, const QString& aside,
                            const QString& programDir, const QString& iniPath)
{
    auto* database = dynamic_cast<Database*>(&db);
    if (!database || !database->isOpen())
        return QStringLiteral("数据库没有打开");
    const QString path = database->path();
    // The main file moves first, then its rollback journal, WAL and shared-memory files, so the
    // set put aside belongs together.
    static const char* const kSuffixes[] = {"", "-journal", "-wal", "-shm"};
    const auto move = [](const QString& from, const QString& to) {
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    // The database is closed before any rename so no open handle is left on the files being moved.
    database->close();
    QStringList moved;
    bool ok = true;
    for (const char* suffix : kSuffixes) {
        const QString from = path + QLatin1String(suffix);
        if (!QFileInfo::exists(from))
            continue;
        if (!move(from, aside + QLatin1String(suffix))) {
            ok = false;
            break;
        }
        // Only the suffixes really moved are recorded, so the way back moves back just those.
        moved << QLatin1String(suffix);
    }
    QString why;
    if (!ok)
        why = QStringLiteral("无法把原数据库文件移开");
    else if (!move(replacement, path))
        why = QStringLiteral("无法把恢复的数据库放到原处");
    else if (OpenAndMigrateDatabase(*database, programDir, iniPath).result != DatabaseOpenResult::Opened)
        why = QStringLiteral("恢复的数据库无法打开：") + database->lastError();
    // An empty reason means the replacement is in place and open.
    if (why.isEmpty())
        return why;
    // Back as it was: the old file and its journal, opened again.
    database->close();
    // The file at path is removed only after every move aside succeeded; if a move aside failed,
    // the original main file may still be at path.
    if (QFileInfo::exists(path) && ok)
        QFile::remove(path);
    for (const QString& suffix : moved)
        move(aside + suffix, path + suffix);
    // The result of reopening the old file is not checked; the caller gets the reason the
    // replacement failed.
    OpenAndMigrateDatabase(*database, programDir, iniPath);
    qCWarning(lcStorage) << "restore of" << replacement << "failed:" << why;
    return why;
}
