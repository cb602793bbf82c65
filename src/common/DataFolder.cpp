/*
 * Decides which folder the program runs on when no folder is given. A database next to the
 * executable is used in place unless the executable sits in a build tree. Otherwise the per-user
 * folder is used, and data in a build tree is either marked to be moved or left alone.
 */
#include "common/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool holdsDatabase(const QString& dir) { return QFileInfo::exists(dir + QStringLiteral("/data/data.mdb")); }

} // namespace

QString PerUserDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/marovell");
}

bool IsBuildTree(const QString& dir)
{
    // Walks up one folder at a time. cdUp fails at the root, which ends the search with false.
    for (QDir d(QFileInfo(dir).absoluteFilePath());; ) {
        if (d.exists(QStringLiteral("CMakeCache.txt")))
            return true;
        if (!d.cdUp())
            return false;
    }
}

DataFolderChoice ChooseDataFolder(const QString& executableDir, const QString& perUserDir)
{
    if (!holdsDatabase(executableDir))
        return {perUserDir, {}, {}};
    if (!IsBuildTree(executableDir))
        return {executableDir, {}, {}};
    // If both places hold data, the per-user data wins and the build tree is only reported.
    // Otherwise the build tree's data is marked to be moved.
    if (holdsDatabase(perUserDir))
        return {perUserDir, {}, executableDir};
    return {perUserDir, executableDir, {}};
}
