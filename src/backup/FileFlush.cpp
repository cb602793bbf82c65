/*
 * Forces a file's or a folder's entries to disk with fsync, opening the path read-only only for as
 * long as the flush takes. A failure to open or to sync gives false.
 */
#include "backup/FileFlush.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool flushOpened(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = FlushFile(fd);
    ::close(fd);
    return ok;
}

} // namespace

bool FlushFile(int fd) { return fd >= 0 && ::fsync(fd) == 0; }

bool FlushPath(const QString& path) { return flushOpened(path, O_RDONLY); }

bool FlushFolder(const QString& folder) { return flushOpened(folder, O_RDONLY | O_DIRECTORY); }
