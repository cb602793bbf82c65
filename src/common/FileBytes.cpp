#include "common/FileBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

bool writeThroughTemporary(const QString& path, const QByteArray& bytes,
                           std::optional<QFileDevice::Permissions> permissions)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (permissions && !file.setPermissions(*permissions)) {
        file.cancelWriting();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    return writeThroughTemporary(path, bytes, std::nullopt);
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    return writeThroughTemporary(path, bytes, permissions);
}

LimitedFile ReadLimitedFile(const QString& path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    if (info.size() > maxBytes)
        return {LimitedFile::Status::TooLarge, {}};
    // Opened without blocking and checked again once open, so a FIFO or
    // device put at the name since the look above is not read either.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    struct stat opened {};
    QFile file;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    // The file may have grown since it was measured: one byte past the
    // limit is enough to tell.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return {LimitedFile::Status::TooLarge, {}};
    return {LimitedFile::Status::Read, bytes};
}
