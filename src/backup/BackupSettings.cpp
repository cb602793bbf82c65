/*
 * Reads and stores the two backup settings that the backup window edits. Reading takes the second
 * folder from BackupFoldersOf and the interval from BackupSchedule. Storing checks the folder and
 * then the interval, and writes only once both have passed.
 */
#include "backup/BackupSettings.h"

#include "backup/BackupSchedule.h"
#include "backup/BackupService.h"
#include "storage/SettingsStore.h"

#include <QDir>

BackupSettings ReadBackupSettings(Connection& db)
{
    return {BackupFoldersOf(db).second, QString::number(BackupSchedule::intervalOf(db))};
}

QString StoreBackupSettings(Connection& db, const BackupSettings& settings)
{
    const QString folder = settings.secondFolder.trimmed();
    // A relative path would depend on the folder the program was started from.
    if (!folder.isEmpty() && QDir::isRelativePath(folder))
        return QStringLiteral("第二备份文件夹必须是完整的路径，例如 /media/U盘/备份。");
    // cleanPath lets spellings of one folder match: "/x/备份/" and "/x/./备份" both clean to "/x/备份".
    if (!folder.isEmpty() && QDir::cleanPath(folder) == QDir::cleanPath(BackupFoldersOf(db).main))
        return QStringLiteral("第二备份文件夹不能是数据文件夹里的备份文件夹。");
    bool ok = false;
    // Whitespace is allowed around the number: " 20 " gives 20. "abc" fails toInt, and "-1" is
    // refused below.
    const int interval = settings.interval.trimmed().toInt(&ok);
    if (!ok || interval < 0)
        return QStringLiteral("自动备份间隔必须是 0 或正整数（结算的订单数，0 表示不按订单数自动备份）。");
    // Writing starts only after every check, so a refusal changes neither setting. The folder is
    // stored trimmed and the interval is stored renumbered, so "007" is stored as "7".
    SettingsStore store(db);
    store.WriteSetting(QStringLiteral("第二备份文件夹"), folder);
    store.WriteSetting(QStringLiteral("自动备份间隔"), QString::number(interval));
    return {};
}
