#include "storage/engine/DatabaseCopy.h"

#include "common/LogCategories.h"
#include "storage/engine/Database.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

namespace {

// The number of orders of a database file that opens and passes
// quick_check, read without changing the file; nothing otherwise.
std::optional<qint64> soundOrderCount(const QString& path)
{
    {
        // SQLite takes an empty file for an empty database.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.read(16) != QByteArray("SQLite format 3\0", 16))
            return std::nullopt;
    }
    sqlite3* copy = nullptr;
    std::optional<qint64> orders;
    if (sqlite3_open_v2(path.toUtf8().constData(), &copy, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        bool ok = sqlite3_prepare_v2(copy, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW
            && qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok") == 0;
        sqlite3_finalize(stmt);
        stmt = nullptr;
        if (ok && sqlite3_prepare_v2(copy, "select count(*) from 存单", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            orders = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(copy);
    return orders;
}

// Writes what the system holds of a file (or a folder's entries) to the disk.
bool flush(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool CopyDatabase(Database& db, const QString& path)
{
    const QString part = path + QStringLiteral(".part");
    // Left by a copy that was cut short, its journal included.
    QFile::remove(part);
    QFile::remove(part + QStringLiteral("-journal"));
    std::optional<qint64> orders;
    if (db.openQuery(QStringLiteral("select count(*) from 存单"))) {
        orders = db.integer(0);
        db.closeQuery();
    }
    const bool copied = orders && db.execute(QStringLiteral("vacuum into '") + sqlText(part) + u'\'');
    const QString why = !copied ? db.lastError()
        : soundOrderCount(part) != orders ? QStringLiteral("the copy does not check out")
        : !flush(part, O_RDONLY) ? QStringLiteral("the copy cannot be flushed")
        : std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0
        ? QStringLiteral("the copy cannot be renamed")
        : QString();
    if (!why.isEmpty()) {
        qCWarning(lcStorage) << "no copy of the database written to" << path << ':' << why;
        QFile::remove(part);
        QFile::remove(part + QStringLiteral("-journal"));
        return false;
    }
    // The rename itself lasts once the folder is on the disk too.
    if (!flush(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY))
        qCWarning(lcStorage) << "folder of" << path << "not flushed";
    return true;
}

bool IsSoundCopy(const QString& path) { return soundOrderCount(path).has_value(); }
