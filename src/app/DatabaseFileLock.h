#pragma once

#include <QString>

// A lock held on the database file itself while the program runs, so a
// second copy is refused whatever path leads it to the same file: a
// symbolic link to the file or to a folder holding it, or a hard link.
// The system drops it with the process, so a crashed copy blocks nothing.
// It is an flock() lock, apart from the byte-range locks SQLite takes on the
// same file; its descriptor stays open until the database is closed, since
// closing a descriptor of the file would drop SQLite's own locks.
class DatabaseFileLock {
public:
    enum class Result { Taken, HeldByAnotherCopy, Failed };

    DatabaseFileLock() = default;
    ~DatabaseFileLock();
    DatabaseFileLock(const DatabaseFileLock&) = delete;
    DatabaseFileLock& operator=(const DatabaseFileLock&) = delete;

    Result tryLock(const QString& databasePath);
    // After a restore put another file in place: the lock moves to it. The
    // old file was closed with the connection, so its descriptor may go.
    Result moveTo(const QString& databasePath);
    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
