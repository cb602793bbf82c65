/*
 * Keeps an exclusive, non-blocking flock() on the database file through one descriptor, m_fd,
 * which is -1 whenever nothing is held; moveTo drops the lock and takes one on another path.
 */
#include "app/DatabaseFileLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

DatabaseFileLock::~DatabaseFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

DatabaseFileLock::Result DatabaseFileLock::tryLock(const QString& databasePath)
{
    if (m_fd >= 0)
        return Result::Taken;
    const int fd = ::open(QFile::encodeName(databasePath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Result::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close can overwrite it.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? Result::HeldByAnotherCopy : Result::Failed;
    }
    m_fd = fd;
    return Result::Taken;
}

DatabaseFileLock::Result DatabaseFileLock::moveTo(const QString& databasePath)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    return tryLock(databasePath);
}
