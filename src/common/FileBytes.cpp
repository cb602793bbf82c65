#include "common/FileBytes.h"

#include <QFile>
#include <QFileInfo>

QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

LimitedFile ReadLimitedFile(const QString& path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    if (info.size() > maxBytes)
        return {LimitedFile::Status::TooLarge, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The file may have grown since it was measured: one byte past the
    // limit is enough to tell.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return {LimitedFile::Status::TooLarge, {}};
    return {LimitedFile::Status::Read, bytes};
}
