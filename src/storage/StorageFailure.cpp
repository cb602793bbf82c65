/*
 * Maps a StorageFailure to the Chinese text the operator sees. DatabaseOpenFailureText puts a
 * headline before StorageFailureText's cause.
 */
#include "storage/StorageFailure.h"

bool IsFileFailure(StorageFailure failure)
{
    // Busy, Full, ReadOnly, Corrupt, NotADatabase, IoError and Unreachable count as file failures.
    return failure != StorageFailure::None && failure != StorageFailure::Other;
}

QString StorageFailureText(StorageFailure failure, const QString& path)
{
    switch (failure) {
    case StorageFailure::Busy:
        return QStringLiteral("数据库正被其他程序使用，请稍后再试。");
    case StorageFailure::Full:
        return QStringLiteral("磁盘空间不足，无法写入数据库：") + path + QStringLiteral("，请腾出空间后再试。");
    case StorageFailure::ReadOnly:
        return QStringLiteral("数据库文件只读，无法写入：") + path;
    case StorageFailure::Corrupt:
        return QStringLiteral("数据库文件已损坏：") + path + QStringLiteral("，请关闭程序并从备份恢复。");
    case StorageFailure::NotADatabase:
        return QStringLiteral("该文件不是本程序的数据库：") + path;
    case StorageFailure::IoError:
        return QStringLiteral("数据库文件读写出错：") + path + QStringLiteral("，请检查磁盘后再试。");
    case StorageFailure::Unreachable:
        // The path and its full-width colon appear only when a path is given.
        return QStringLiteral("无法连接数据库服务器") + (path.isEmpty() ? QString() : QStringLiteral("：") + path)
            + QStringLiteral("，请检查网络或服务器后再试。");
    case StorageFailure::None:
    case StorageFailure::Other:
        break;
    }
    // None and Other reach this point and give an empty text.
    return {};
}

QString DatabaseOpenFailureText(StorageFailure failure, const QString& path)
{
    QString text = QStringLiteral("数据库打开失败。");
    const QString cause = StorageFailureText(failure, path);
    // With no cause, as for Other, the text is the headline alone.
    if (!cause.isEmpty())
        text += u'\n' + cause;
    // Moving the file aside helps because start-up builds a new file from the template when none
    // exists.
    if (failure == StorageFailure::NotADatabase)
        text += QStringLiteral("\n请将该文件移走后重新启动程序（将新建数据库），或从备份恢复。");
    return text;
}
