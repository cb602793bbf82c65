#pragma once

#include "storage/ColumnRules.h"
#include "storage/IdTally.h"
#include "storage/JetTranslator.h"
#include "storage/SqlQuoting.h"
#include "storage/StorageFailure.h"
#include "storage/TableColumns.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <utility>

struct sqlite3;
class Statement;

// The one connection to data/data.mdb and its one shared record set. Every
// statement is Jet SQL as the windows write it; it is translated to SQLite
// (see JetTranslator.h), its literals are bound as parameters under the
// rules of their columns (see ColumnRules.h) and the prepared statement is
// kept for the next statement of the same shape. Failures are results: every
// operation returns its flag, nothing throws, lastError() says why and is
// cleared by the next success.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database file without writing to it. Fails when it
    // is not an SQLite file or cannot be written (nothing is created then).
    bool open(const QString& path);
    // Creates a new, empty database file (used for the template); fails when it exists.
    bool create(const QString& path);
    // After open(), once the file is known to be ours: a rollback journal, so
    // the file alone always holds every committed row, and no column-rule
    // triggers of earlier versions.
    bool convertToPlainFile();
    void close();
    bool isOpen() const;
    QString path() const;

    bool execute(const QString& statement);
    // Runs several ';'-separated SQLite statements as they are (template script).
    bool executeScript(const QString& sqliteScript);

    // The record set. A query is opened, read and closed before the next.
    bool openQuery(const QString& statement);
    bool atEnd() const;
    void moveNext();
    // criterion: column name, "='", text, "'" (blanks around allowed). Searches
    // forward from the current row; leaves the cursor on the match or past the end.
    bool find(const QString& criterion);
    void closeQuery();

    // Field reads of the current row. No row, or a field without a value,
    // gives empty text or zero.
    QString text(const QString& column) const;
    QString text(int index) const;
    double number(const QString& column) const;
    double number(int index) const;
    int integer(const QString& column) const;
    int integer(int index) const;
    double single(const QString& column) const;
    double single(int index) const;
    QDateTime dateTime(const QString& column) const;
    QDateTime dateTime(int index) const;
    int columnCount() const;
    QString columnName(int index) const;

    // What the last id_tally() in a query gathered (see IdTally.h), taken
    // once: the IDs move out without a copy.
    IdTally takeIdTally() { return std::exchange(m_idTally, {}); }

    // The ID the last successful insert gave its row.
    qint64 lastInsertId() const;
    // Changes whenever a row of the file may have changed since the last call,
    // by this connection or by any other program: figures read earlier and
    // kept with the stamp they were read under are still true while it stays.
    struct DataStamp {
        qint64 changes = -1; // rows this connection changed
        qint64 version = -1; // commits of other connections
        bool operator==(const DataStamp&) const = default;
    };
    DataStamp dataStamp();
    QString lastError() const;
    // The kind of the last failure, None after a success: what the window
    // tells the operator (StorageFailureText) and whether a loop goes on.
    StorageFailure lastFailure() const { return m_failure; }

    // The file reported damage (during a statement): every later operation
    // fails, and the handler, if set, is told once so the operator learns it.
    bool isCorrupt() const;
    void setCorruptionHandler(std::function<void(const QString& path)> handler);

    // Writes that belong together. Nested use is not supported. A commit that
    // fails rolls back, so the connection never stays inside the transaction.
    bool begin();
    bool commit();
    void rollback();
    bool inTransaction() const;
    // A failed statement (a full disk, an I/O error) made SQLite undo the
    // whole transaction begun with begin(). Until rollback() every statement
    // fails and commit() fails, so nothing after the first failure is stored
    // one by one outside the transaction the caller believes open.
    bool transactionLost() const { return m_transactionLost; }

    // Named savepoints, usable inside an open transaction (see Savepoint).
    bool savepoint(const QString& name);
    bool releaseSavepoint(const QString& name);
    void rollbackToSavepoint(const QString& name);

private:
    struct Field {
        QVariant value;   // null, qint64, double or QString
        ColumnKind kind;  // of the declared type of the column, Any for expressions
    };
    class Cache;

    int columnIndex(const QString& column) const;
    const Field* field(int index) const;
    bool fetchRow();
    bool runAlterColumn(const QString& table, const QString& column, const QString& type);
    bool exec(const QString& sqlite);
    // exec() through a statement kept for the next run of the same text.
    bool execKept(const QString& sqlite);
    // Prepares (or takes from the cache) a translated statement and binds its values.
    std::shared_ptr<Statement> prepareJet(const JetTranslation& t);
    bool bindParameters(Statement& stmt, const QVector<JetParameter>& params);
    bool openConnection(const QString& path, int flags, const QString& failure);
    void configure();
    bool fail(const QString& message, StorageFailure failure = StorageFailure::Other);
    bool refuseInLostTransaction();
    bool failStatement(const Statement& stmt);
    void succeed();

    sqlite3* m_db = nullptr;
    QString m_path;
    std::unique_ptr<Cache> m_cache;
    TableColumns m_columnsOf;
    std::shared_ptr<Statement> m_query;
    QStringList m_columns;
    QVector<ColumnKind> m_kinds;
    QVector<Field> m_row;
    bool m_failed = false;
    bool m_corrupt = false;
    StorageFailure m_failure = StorageFailure::None;
    bool m_transactionOpen = false; // begun by begin(), not yet committed or rolled back
    bool m_transactionLost = false;
    struct {
        QString error;
        StorageFailure failure = StorageFailure::None;
    } m_lostBy; // the failure that ended it
    std::function<void(const QString&)> m_onCorruption;
    qint64 m_lastInsertId = 0;
    IdTally m_idTally;
    bool m_atEnd = true;
    QString m_error;
};

// RAII transaction: rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db), m_active(db.begin()) {}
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
    Database& m_db;
    bool m_active;
};

// RAII savepoint: a part of a transaction that may fail on its own. release()
// keeps its work; rollback(), or leaving the scope without either, undoes it
// and leaves the enclosing transaction as it was before the savepoint.
class Savepoint {
public:
    Savepoint(Database& db, const QString& name) : m_db(db), m_name(name), m_active(db.savepoint(name)) {}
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
    Database& m_db;
    QString m_name;
    bool m_active;
};
