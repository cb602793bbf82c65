#pragma once

#include "storage/IdTally.h"
#include "storage/StorageFailure.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// What the stores need of a database: run a Jet statement, read the rows of
// one query, group writes, and learn why something failed. The stores speak
// only to this; the SQLite engine (storage/engine/Database.h) implements it,
// and so does any other backend. Failures are results: every operation
// returns its flag, nothing throws, lastFailure() and lastError() say why and
// are cleared by the next success.
class Connection {
public:
    virtual ~Connection() = default;

    virtual bool execute(const QString& statement) = 0;

    // The record set. A query is opened, read and closed before the next.
    virtual bool openQuery(const QString& statement) = 0;
    virtual bool atEnd() const = 0;
    virtual void moveNext() = 0;
    // criterion: column name, "='", text, "'" (blanks around allowed). Searches
    // forward from the current row; leaves the cursor on the match or past the end.
    virtual bool find(const QString& criterion) = 0;
    virtual void closeQuery() = 0;

    // Field reads of the current row. No row, or a field without a value,
    // gives empty text or zero.
    virtual QString text(const QString& column) const = 0;
    virtual QString text(int index) const = 0;
    virtual double number(const QString& column) const = 0;
    virtual double number(int index) const = 0;
    virtual int integer(const QString& column) const = 0;
    virtual int integer(int index) const = 0;
    // A number as a 4-byte float column holds it.
    virtual double single(const QString& column) const = 0;
    virtual double single(int index) const = 0;
    virtual QDateTime dateTime(const QString& column) const = 0;
    virtual QDateTime dateTime(int index) const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int index) const = 0;

    // What the last id_tally(id, a, b) in a query gathered (see IdTally.h),
    // taken once: the IDs move out without a copy.
    virtual IdTally takeIdTally() = 0;

    // The ID the last successful insert gave its row.
    virtual qint64 lastInsertId() const = 0;
    // Changes whenever a row may have changed since the last call, by this
    // connection or by any other: figures read earlier and kept with the
    // stamp they were read under are still true while it stays.
    struct DataStamp {
        qint64 changes = -1; // rows this connection changed
        qint64 version = -1; // commits of other connections
        bool operator==(const DataStamp&) const = default;
    };
    virtual DataStamp dataStamp() = 0;

    // Where the data is, as the operator may be told: the file's path, or
    // the server's database without any password.
    virtual QString location() const = 0;
    virtual QString lastError() const = 0;
    // The kind of the last failure, None after a success: what the window
    // tells the operator (StorageFailureText) and whether a loop goes on.
    virtual StorageFailure lastFailure() const = 0;

    // Writes that belong together. Nested use is not supported. A commit that
    // fails rolls back, so the connection never stays inside the transaction.
    virtual bool begin() = 0;
    virtual bool commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    // A failed statement made the backend undo the whole transaction begun
    // with begin(). Until rollback() every statement fails and commit()
    // fails, so nothing after the first failure is stored one by one outside
    // the transaction the caller believes open.
    virtual bool transactionLost() const = 0;

    // Named savepoints, usable inside an open transaction (see Savepoint).
    virtual bool savepoint(const QString& name) = 0;
    virtual bool releaseSavepoint(const QString& name) = 0;
    virtual void rollbackToSavepoint(const QString& name) = 0;

    // Inside the settle's transaction: the number an order of `day` is
    // stored with. A database several tills share gives a number the form
    // proposed from the day's counter, so no two tills give the same one,
    // and a typed number raises the counter; by default (one till on a
    // file) the form's number stays as it is.
    virtual bool takeOrderNumber(const QDate& day, int formNumber, bool proposed, int* taken)
    {
        Q_UNUSED(day);
        Q_UNUSED(proposed);
        *taken = formNumber;
        return true;
    }
    // Inside a transaction: waits until no other till holds `key`, then
    // holds it until the transaction ends, for a row two tills must not add
    // twice. By default writers are one at a time already.
    virtual bool lockUntilCommit(const QString& key)
    {
        Q_UNUSED(key);
        return true;
    }
    // Inside the settle's transaction, after the order's insert: ties the
    // order's settle key (made once per order on the form) to `orderId`. A
    // settle sent again after its answer was lost carries the same key: when
    // an order stored earlier holds it, *storedId is that order's ID and the
    // caller undoes its own insert; else 0. By default (a file, whose commit
    // never loses its answer) every key is new.
    virtual bool claimSettleKey(const QString& key, qint64 orderId, qint64* storedId)
    {
        Q_UNUSED(key);
        Q_UNUSED(orderId);
        *storedId = 0;
        return true;
    }
    // The till this connection serves when several share the database, to
    // keep apart what belongs to one till; empty when one till owns it.
    virtual QString till() const { return {}; }
};

// Column 0 of the first row of a query: empty text when it has no row,
// nothing when the query failed.
inline std::optional<QString> FirstField(Connection& db, const QString& statement)
{
    if (!db.openQuery(statement))
        return std::nullopt;
    const QString value = db.text(0);
    db.closeQuery();
    return value;
}

// RAII transaction: rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Connection& db) : m_db(db), m_active(db.begin()) {}
    ~Transaction()
    {
        if (m_active)
            m_db.rollback();
    }
    bool isActive() const { return m_active; }
    bool commit()
    {
        if (!m_active)
            return false;
        m_active = false;
        return m_db.commit();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& m_db;
    bool m_active;
};

// RAII savepoint: a part of a transaction that may fail on its own. release()
// keeps its work; rollback(), or leaving the scope without either, undoes it
// and leaves the enclosing transaction as it was before the savepoint.
class Savepoint {
public:
    Savepoint(Connection& db, const QString& name) : m_db(db), m_name(name), m_active(db.savepoint(name)) {}
    ~Savepoint() { rollback(); }
    bool isActive() const { return m_active; }
    bool release()
    {
        if (!m_active)
            return false;
        m_active = false;
        if (m_db.releaseSavepoint(m_name))
            return true;
        m_db.rollbackToSavepoint(m_name);
        return false;
    }
    void rollback()
    {
        if (!m_active)
            return;
        m_active = false;
        m_db.rollbackToSavepoint(m_name);
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

private:
    Connection& m_db;
    QString m_name;
    bool m_active;
};
