/*
 * Copies the open database with SQLite's vacuum into; on failure it logs why and removes any
 * partial file.
 */
#include "storage/DatabaseCopy.h"

#include "storage/Database.h"
#include "storage/StorageLog.h"

#include <QFile>

bool CopyDatabase(Database& db, const QString& path)
{
    if (db.execute(QStringLiteral("vacuum into '") + sqlText(path) + u'\''))
        return true;
    qCWarning(lcStorage) << "no copy of the database written to" << path << ':' << db.lastError();
    QFile::remove(path);
    return false;
}
