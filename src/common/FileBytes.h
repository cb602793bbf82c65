#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// The whole content of a file or resource; empty when it cannot be read.
QByteArray ReadFileBytes(const QString& path);

// Writes `bytes` to `path` through a temporary file renamed into place, so a
// failed write (full disk, no right to write) leaves the earlier file whole.
// Unbuffered: a buffered write that falls short would only fail inside the
// final rename, which puts the cut-off file in place all the same.
bool WriteFileBytes(const QString& path, const QByteArray& bytes);
// The same, the new file given `permissions` before any byte is written (a
// file of secrets is never readable by others, not even for a moment).
bool WriteFileBytes(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions);

// A file read with a size limit.
struct LimitedFile {
    enum class Status { Read, Missing, TooLarge };
    Status status = Status::Missing;
    QByteArray bytes; // the content when read
};

// Reads `path` only when it is a regular file (links followed) of at most
// `maxBytes`. A FIFO, device or folder counts as missing, also when it takes
// the file's place while it is opened, so reading can neither block nor run
// on without end.
LimitedFile ReadLimitedFile(const QString& path, qint64 maxBytes);
