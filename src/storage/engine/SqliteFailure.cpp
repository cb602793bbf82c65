/*
 * Maps an SQLite result code to the program's StorageFailure kinds, folding extended codes into
 * their primary code first.
 */
#include "storage/engine/SqliteFailure.h"

#include <sqlite3.h>

StorageFailure StorageFailureOf(int sqliteCode)
{
    // The low 8 bits hold the primary code, so SQLITE_IOERR_READ (266) becomes 266 & 0xff = 10,
    // SQLITE_IOERR, and is reported as IoError.
    switch (sqliteCode & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return StorageFailure::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StorageFailure::Busy;
    case SQLITE_FULL:
        return StorageFailure::Full;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return StorageFailure::ReadOnly;
    case SQLITE_CORRUPT:
        return StorageFailure::Corrupt;
    case SQLITE_NOTADB:
        return StorageFailure::NotADatabase;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return StorageFailure::IoError;
    default:
        return StorageFailure::Other;
    }
}
