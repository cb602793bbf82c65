#pragma once

#include "storage/Connection.h"
#include "storage/postgres/PgConnectionText.h"
#include "storage/engine/JetField.h"
#include "storage/engine/JetTranslator.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <utility>

struct pg_conn;
struct pg_result;

// How long the program waits for the server, in seconds.
struct PgTimeLimits {
    int connect = 5;
    int statement = 10;
};

// The PostgreSQL engine behind Connection, on libpq: one connection to a
// shop's database on a server. The same Jet statements the SQLite engine
// runs are translated as there (JetTranslator.h), then into PostgreSQL's
// dialect (PgDialect.h); their literals go as parameters under the rules of
// their columns (ColumnRules.h), and rows read as Jet renders them
// (JetField.h). Dates are stored as their canonical text, as in the file, so
// comparisons and format() give the same answers on both.
class PgConnection final : public Connection {
public:
    PgConnection();
    ~PgConnection() override;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // `database`: a postgresql:// URI, key=value connection text, or a
    // service name of the user's libpq service file. Passwords come from
    // libpq's password or service file. `schema`, when given, is where the
    // shop's tables live (the tests' fresh schemas); else the default.
    bool open(const QString& database, const PgTimeLimits& limits = {}, const QString& schema = {});
    // Opens a connection of its own to the database (and schema) `other` is
    // open on, with the same time limits: work that must not hold the
    // program's connection (a backup's snapshot).
    bool openLike(const PgConnection& other);
    void close();
    bool isOpen() const;
    QString location() const override { return m_displayName; }
    // What open() was given, for another connection to the same shop.
    QString connectionTarget() const { return PgConnectionText(m_opened.database); }
    QString schema() const { return m_opened.schema; }
    PgTimeLimits limits() const { return m_opened.limits; }
    // The server's process serving this connection; an announcement of a
    // change carries the process that made it. 0 when closed.
    int serverProcess() const;

    // Runs PostgreSQL text as it is, several statements allowed (the schema).
    bool executeScript(const QString& sql);
    // Reads again the tables' columns after a change of schema.
    bool loadColumns();
    // The tables' columns and their rules, as the server holds them now.
    const JetColumnTypes& columnTypes() const { return m_columnsOf; }

    bool execute(const QString& statement) override;
    bool openQuery(const QString& statement) override;
    bool atEnd() const override;
    void moveNext() override;
    bool find(const QString& criterion) override;
    void closeQuery() override;

    QString text(const QString& column) const override { return text(columnIndex(column)); }
    QString text(int index) const override;
    double number(const QString& column) const override { return number(columnIndex(column)); }
    double number(int index) const override;
    int integer(const QString& column) const override { return integer(columnIndex(column)); }
    int integer(int index) const override;
    double single(const QString& column) const override { return single(columnIndex(column)); }
    double single(int index) const override;
    QDateTime dateTime(const QString& column) const override { return dateTime(columnIndex(column)); }
    QDateTime dateTime(int index) const override;
    int columnCount() const override { return static_cast<int>(m_columns.size()); }
    QString columnName(int index) const override { return m_columns.value(index); }

    IdTally takeIdTally() override { return std::exchange(m_idTally, {}); }
    qint64 lastInsertId() const override { return m_lastInsertId; }
    // changes: this connection's writes; version: the writes other tills
    // announced (the shop's tables notify each statement's commit, and this
    // connection listens), and every new session, which may have missed some.
    DataStamp dataStamp() override;
    // A change another till announced, heard on another connection (see
    // ShopChanges): the next stamp differs even before this one hears it.
    void noteAnnouncedChange() { ++m_version; }
    QString lastError() const override { return m_error; }
    StorageFailure lastFailure() const override { return m_failure; }

    bool begin() override;
    bool commit() override;
    void rollback() override;
    bool inTransaction() const override { return m_transactionOpen; }
    // Any failed statement ends a PostgreSQL transaction, up to its last savepoint.
    bool transactionLost() const override;

    bool savepoint(const QString& name) override;
    bool releaseSavepoint(const QString& name) override;
    void rollbackToSavepoint(const QString& name) override;

    bool takeOrderNumber(const QDate& day, int formNumber, bool proposed, int* taken) override;
    bool lockUntilCommit(const QString& key) override;
    bool claimSettleKey(const QString& key, qint64 orderId, qint64* storedId) override;
    // The program folder's till identity (TillIdentity.h) unless one was set.
    QString till() const override;
    void setTill(const QString& till) { m_till = till; }

    // The server's connection, for what has no Jet statement (the settle's
    // counters). Null when closed.
    pg_conn* handle() const { return m_conn; }
    // Runs PostgreSQL text with $1... bound to `values` as text; the rows
    // are then read as those of a query. False on failure.
    bool runNative(const QString& sql, const QStringList& values);
    // Column 0 of the first row of PostgreSQL text run as it is; nothing
    // when it failed.
    std::optional<QString> nativeFirstField(const QString& sql);

private:
    class Columns : public JetColumnTypes {
    public:
        QStringList columns(const QString& table) const override;
        ColumnRule rule(const QString& table, const QString& column) const override;
        struct Table {
            QStringList names;
            QHash<QString, ColumnRule> rules; // by lower-case column name
        };
        QHash<QString, Table> tables;              // by lower-case table name
        QHash<quint64, ColumnRule> byAttribute;    // (table oid << 16) | attribute number
    };

    bool run(const QString& statement, bool query);
    bool runTranslated(const JetTranslation& t, const QString& jetStatement, bool query);
    bool takeResult(pg_result* result, bool query);
    bool tallyIds();
    void readRow();
    int columnIndex(const QString& column) const;
    const JetField* field(int index) const;
    bool simple(const QString& sql);
    // A connection the server dropped is made again, within the connect limit.
    bool reconnect();
    bool connectionLost() const;
    bool fail(const QString& message, StorageFailure failure = StorageFailure::Other);
    bool failFromServer(pg_result* result);
    void succeed();
    // Hears the shop's announcements on this session; a new session may
    // have missed some, so the stamp's version moves on.
    bool listenForChanges();
    void takeAnnouncements();

    pg_conn* m_conn = nullptr;
    QString m_displayName;
    struct {
        QString database;
        PgTimeLimits limits;
        QString schema;
    } m_opened; // what open() was given, for openLike()
    Columns m_columnsOf;
    pg_result* m_result = nullptr;
    int m_rowCount = 0;
    int m_rowIndex = 0;
    QStringList m_columns;
    QVector<ColumnKind> m_kinds;
    QVector<JetField> m_row;
    bool m_atEnd = true;
    bool m_transactionOpen = false;
    qint64 m_lastInsertId = 0;
    qint64 m_changes = 0;
    qint64 m_version = 0;
    IdTally m_idTally;
    QString m_error;
    StorageFailure m_failure = StorageFailure::None;
    mutable QString m_till;
};
