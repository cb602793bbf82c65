#pragma once

#include "storage/StorageFailure.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

class Connection;

// What a backup needs of the database beneath a Connection: a copy written a
// few pages at a time from the program's own connection, the figures that
// prove a copy holds the same books, and the swap of the database file on a
// restore. The backup service reaches the engine only through these.

// The books of a database in three figures: a copy is trusted when they equal
// the source's at the moment of the copy.
struct BookFigures {
    qint64 orders = 0;
    double total = 0;     // sum of 实付
    QDateTime lastOrder;  // invalid when there are no orders
    bool sameBooks(const BookFigures& other) const;
};

// Read through the connection; nothing when the query fails.
std::optional<BookFigures> ReadBookFigures(Connection& db);

// A copy of the open database being written to a new file. Rows this same
// connection writes while the copy runs go into the copy too, so a copy that
// is Done equals the database at that moment; another connection's write
// makes it start over.
class PageCopy {
public:
    enum class Progress { More, Done, Failed };
    virtual ~PageCopy() = default;
    virtual Progress step(int pages) = 0;
    // Pages still to copy and of the whole, as of the last step.
    virtual int remaining() const = 0;
    virtual int pageCount() const = 0;
    virtual QString error() const = 0;
    virtual StorageFailure failure() const = 0;
    // The figures of the source as the copy saw it, when the copy took them
    // itself (a snapshot of a server); else the source is read once the
    // copy is done.
    virtual std::optional<BookFigures> sourceFigures() const { return std::nullopt; }
};

// Starts a copy of the open database into `path` (replaced when it exists).
// Nothing, with `error` set, when the backend cannot copy or the file cannot be made.
std::unique_ptr<PageCopy> StartPageCopy(Connection& db, const QString& path, QString* error);

// The figures of the shop database in the file `path`, read without changing
// it, once it passed quick_check and holds every table of ours; nothing
// otherwise (damaged, cut short, not a database, another program's database).
std::optional<BookFigures> CheckedFileFigures(const QString& path);

// Puts `replacement` in place of the open database's file: the connection is
// closed, the file with its journal and write-ahead files is moved aside to
// `aside` (plus the same suffixes), the replacement renamed into place and
// the connection opened on it again and brought up to date. When the new
// file does not open the old one goes back. Empty on success, else why.
QString ReplaceDatabaseFile(Connection& db, const QString& replacement, const QString& aside,
                            const QString& programDir, const QString& iniPath);
