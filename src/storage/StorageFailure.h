#pragma once

#include <QString>

// What went wrong with the database, as far as the operator must know:
// the file's state (held by another program, full disk, read-only, damaged,
// not ours, unreadable), the database server out of reach (connection lost,
// refused or timed out), or Other for a statement refused for its own content.
enum class StorageFailure { None, Busy, Full, ReadOnly, Corrupt, NotADatabase, IoError, Unreachable, Other };

// A failure of the file rather than of one statement: a loop writing many
// rows stops on it, where a row refused for its content is only skipped.
bool IsFileFailure(StorageFailure failure);

// What the operator is told of a failure of the database file `path`, with
// what to do; empty for None and Other. The one place these texts are made.
QString StorageFailureText(StorageFailure failure, const QString& path);

// The start-up's refusal: "数据库打开失败。", then the cause in the words
// above and what to do.
QString DatabaseOpenFailureText(StorageFailure failure, const QString& path);
