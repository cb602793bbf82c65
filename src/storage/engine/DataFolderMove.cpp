/*
 * Moves a program folder's data into another folder by copying, verifying and only then renaming.
 * The plain files of data/ and the ini are copied first. The database is written under a temporary
 * name through CopyDatabase, and the contentSummary of both sides must match before that copy is
 * renamed to data.mdb. After that succeeds, the old data folder and ini are renamed aside with
 * unusedName.
 */
#include "storage/engine/DataFolderMove.h"

#include "storage/engine/Database.h"
#include "storage/engine/DatabaseCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kDatabase = QStringLiteral("data.mdb");
const QString kIni = QStringLiteral("配置文件.ini");

// What must be the same on both sides of the copy, as exact texts.
QStringList contentSummary(Database& db)
{
    // Each column of each query adds one text. A query that cannot be opened makes the whole
    // summary empty, which the caller treats as a mismatch.
    QStringList summary;
    for (const char* query : {"select count(*),sum(实付),sum(合计) from 存单",
                              "select count(*),sum(数量),sum(小计) from 存单详单",
                              "select count(*) from 客户"}) {
        if (!db.openQuery(QString::fromUtf8(query)))
            return {};
        for (int i = 0; i < db.columnCount(); ++i)
            summary << db.text(i);
        db.closeQuery();
    }
    return summary;
}

// The database file itself, its journal and lock are not copied as files.
bool isDatabaseFile(const QString& name)
{
    // Matches data.mdb, SQLite side files such as data.mdb-journal, and data.mdb.lock; the
    // database reaches the new folder only through CopyDatabase.
    return name == kDatabase || name.startsWith(kDatabase + u'-') || name == kDatabase + QStringLiteral(".lock");
}

bool copyReplacing(const QString& source, const QString& target)
{
    // QFile::copy refuses to overwrite an existing target, so the target is removed first.
    QFile::remove(target);
    return QFile::copy(source, target);
}

QString unusedName(const QString& path)
{
    QString candidate = path + QStringLiteral(".moved");
    // For "data" this gives data.moved, then data.moved-2, data.moved-3 and so on until a free
    // name turns up.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = path + QStringLiteral(".moved-") + QString::number(n);
    return candidate;
}

} // namespace

DataFolderMove MoveProgramData(const QString& from, const QString& to)
{
    DataFolderMove result;
    const QString oldData = from + QStringLiteral("/data");
    const QString newData = to + QStringLiteral("/data");
    const auto fail = [&result](const QString& error) {
        result.error = error;
        return result;
    };
    if (!QDir().mkpath(newData))
        return fail(QStringLiteral("无法创建文件夹 ") + newData);

    // Only files directly inside data/ are listed; subfolders are not part of this loop.
    for (const QFileInfo& file : QDir(oldData).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!isDatabaseFile(file.fileName()) && !copyReplacing(file.filePath(), newData + u'/' + file.fileName()))
            return fail(QStringLiteral("无法复制 ") + file.filePath());
    }
    if (QFileInfo::exists(from + u'/' + kIni) && !copyReplacing(from + u'/' + kIni, to + u'/' + kIni))
        return fail(QStringLiteral("无法复制 ") + from + u'/' + kIni);

    const QString target = newData + u'/' + kDatabase;
    const QString partial = target + QStringLiteral(".moving");
    // A leftover .moving file from an earlier attempt is cleared before the copy is written.
    QFile::remove(partial);
    bool same = false;
    {
        // Both connections live inside this block, so their destructors close them before the
        // partial file is renamed or removed.
        Database old;
        if (!old.open(oldData + u'/' + kDatabase))
            return fail(QStringLiteral("无法打开 ") + oldData + u'/' + kDatabase + QStringLiteral("：") + old.lastError());
        if (!CopyDatabase(old, partial))
            return fail(QStringLiteral("无法写入 ") + partial + QStringLiteral("：") + old.lastError());
        Database copy;
        const QStringList before = contentSummary(old);
        // An empty summary from the old database never counts as equal.
        same = copy.open(partial) && !before.isEmpty() && contentSummary(copy) == before;
    }
    if (!same) {
        QFile::remove(partial);
        return fail(QStringLiteral("复制的数据库与原来的不一致"));
    }
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return fail(QStringLiteral("无法写入 ") + target);
    }
    result.moved = true;

    // The copy is in place: the old folder is set aside under a new name.
    const QString renamed = unusedName(oldData);
    // A failed rename leaves oldData empty while moved stays true.
    if (QDir().rename(oldData, renamed))
        result.oldData = renamed;
    if (QFileInfo::exists(from + u'/' + kIni))
        QFile::rename(from + u'/' + kIni, unusedName(from + u'/' + kIni));
    return result;
}
