#pragma once

#include "storage/Connection.h"
#include "storage/IdTally.h"
#include "storage/SqlQuoting.h"
#include "storage/StorageFailure.h"
#include "storage/engine/ColumnRules.h"
#include "storage/engine/JetField.h"
#include "storage/engine/JetTranslator.h"
#include "storage/engine/TableColumns.h"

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

// The SQLite engine behind Connection: the one connection to data/data.mdb
// and its one shared record set. Every
// statement is Jet SQL as the windows write it; it is translated to SQLite
// (see JetTranslator.h), its literals are bound as parameters under the
// rules of their columns (see ColumnRules.h) and the prepared statement is
// kept for the next statement of the same shape. Failures are results: every
// operation returns its flag, nothing throws, lastError() says why and is
// cleared by the next success.
class Database final : public Connection {
public:
    Database();
    ~Database() override;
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
    QString location() const override { return m_path; }
    // The tables' columns and their rules, as the file holds them now.
    const JetColumnTypes& columnTypes() const { return m_columnsOf; }

    bool execute(const QString& statement) override;
    // Runs several ';'-separated SQLite statements as they are (template script).
    bool executeScript(const QString& sqliteScript);

    // The record set. A query is opened, read and closed before the next.
    bool openQuery(const QString& statement) override;
    bool atEnd() const override;
    void moveNext() override;
    // criterion: column name, "='", text, "'" (blanks around allowed). Searches
    // forward from the current row; leaves the cursor on the match or past the end.
    bool find(const QString& criterion) override;
    void closeQuery() override;

    // Field reads of the current row. No row, or a field without a value,
    // gives empty text or zero.
    QString text(const QString& column) const override;
    QString text(int index) const override;
    double number(const QString& column) const override;
    double number(int index) const override;
    int integer(const QString& column) const override;
    int integer(int index) const override;
    double single(const QString& column) const override;
    double single(int index) const override;
    QDateTime dateTime(const QString& column) const override;
    QDateTime dateTime(int index) const override;
    int columnCount() const override;
    QString columnName(int index) const override;

    // What the last id_tally() in a query gathered (see IdTally.h), taken
    // once: the IDs move out without a copy.
    IdTally takeIdTally() override { return std::exchange(m_idTally, {}); }

    // The ID the last successful insert gave its row.
    qint64 lastInsertId() const override;
    DataStamp dataStamp() override;
    QString lastError() const override;
    // The kind of the last failure, None after a success: what the window
    // tells the operator (StorageFailureText) and whether a loop goes on.
    StorageFailure lastFailure() const override { return m_failure; }

    // The file reported damage (during a statement): every later operation
    // fails, and the handler, if set, is told once so the operator learns it.
    bool isCorrupt() const;
    void setCorruptionHandler(std::function<void(const QString& path)> handler);

    // Writes that belong together. Nested use is not supported. A commit that
    // fails rolls back, so the connection never stays inside the transaction.
    bool begin() override;
    bool commit() override;
    void rollback() override;
    bool inTransaction() const override;
    // A failed statement (a full disk, an I/O error) made SQLite undo the
    // whole transaction begun with begin(). Until rollback() every statement
    // fails and commit() fails, so nothing after the first failure is stored
    // one by one outside the transaction the caller believes open.
    bool transactionLost() const override { return m_transactionLost; }

    // Named savepoints, usable inside an open transaction (see Savepoint).
    bool savepoint(const QString& name) override;
    bool releaseSavepoint(const QString& name) override;
    void rollbackToSavepoint(const QString& name) override;

private:
    friend class SqlitePageCopy; // copies from this connection (storage/DatabaseBackup.h)

    using Field = JetField; // the kind of the declared type of the column, Any for expressions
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
