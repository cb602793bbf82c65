/*
 * Implements the SQLite-backed Connection: opening and creating the file, running translated Jet
 * statements, caching prepared statements and tracking transactions. Jet text goes through
 * translateJet, then prepareJet (cache lookup and preparation) and bindParameters before it runs.
 * Every failure passes through fail or failStatement, which record m_error and m_failure, and
 * succeed clears them. failStatement also watches for damage, which sets m_corrupt and blocks
 * prepareJet. It also watches for SQLite ending a transaction by itself, after which exec,
 * execKept and prepareJet refuse until commit or rollback clears the flags.
 */
#include "storage/engine/Database.h"

#include "common/LogCategories.h"
#include "storage/engine/IdTallyFunction.h"
#include "storage/engine/SqliteFailure.h"
#include "storage/engine/SqlFunctions.h"
#include "storage/engine/Statement.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

namespace {

// Enough for every statement shape of a window, a report or an export; the
// history's page queries differ by their limits, so the cache is bounded.
constexpr int cacheLimit = 200;

// Extended result codes are switched on in configure(), so the low byte is masked to get the
// primary code; an extended code such as SQLITE_CORRUPT_VTAB still counts as damage.
bool isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace

class Database::Cache {
public:
    // By the translated text: a hit needs no conversion to UTF-8.
    QHash<QString, std::shared_ptr<Statement>> statements;
};

// The cache exists from construction on, because close(), which the destructor also runs, clears
// it.
Database::Database() : m_cache(std::make_unique<Cache>()) {}

Database::~Database() { close(); }

// ---- Errors --------------------------------------------------------------------

bool Database::fail(const QString& message, StorageFailure failure)
{
    // Always returns false, so callers can write return fail(...).
    m_error = message;
    m_failure = failure;
    qCDebug(lcStorage) << "storage:" << message;
    return false;
}

bool Database::failStatement(const Statement& stmt)
{
    // m_corrupt is reset only by openConnection, so the handler is told once per opened file.
    if (isDamage(stmt.errorCode()) && !m_corrupt) {
        m_corrupt = true;
        qCCritical(lcStorage) << "database damaged:" << m_path << stmt.error();
        if (m_onCorruption)
            m_onCorruption(m_path);
    }
    // SQLite may answer a full disk or an I/O error by rolling back the
    // whole transaction, not only the statement.
    const StorageFailure failure = StorageFailureOf(stmt.errorCode());
    // A transaction begun by begin() while SQLite is back in autocommit mode means SQLite ended
    // it; only the first such failure is kept in m_lostBy.
    if (m_transactionOpen && !m_transactionLost && sqlite3_get_autocommit(m_db)) {
        m_transactionLost = true;
        m_lostBy = {stmt.error(), failure};
        qCWarning(lcStorage) << "transaction ended by the database:" << stmt.error();
    }
    return fail(stmt.error(), failure);
}

bool Database::refuseInLostTransaction()
{
    // The failure that ended the transaction stays the one reported.
    return fail(QStringLiteral("事务已被数据库中止：") + m_lostBy.error, m_lostBy.failure);
}

void Database::succeed()
{
    m_error.clear();
    m_failure = StorageFailure::None;
}

bool Database::isCorrupt() const { return m_corrupt; }

void Database::setCorruptionHandler(std::function<void(const QString&)> handler)
{
    m_onCorruption = std::move(handler);
}

// ---- Connection ----------------------------------------------------------------

bool Database::open(const QString& path)
{
    close();
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("数据库文件不存在：") + path);
    {
        // SQLite takes an empty file for an empty database; ours never is.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("数据库文件无法读取：") + path, StorageFailure::IoError);
        // A file whose first 16 bytes are not the SQLite header is refused before SQLite sees it.
        if (file.read(16) != QByteArray("SQLite format 3\0", 16))
            return fail(QStringLiteral("不是本程序的数据库文件：") + path, StorageFailure::NotADatabase);
    }
    if (!openConnection(path, SQLITE_OPEN_READWRITE, QStringLiteral("数据库打开失败：")))
        return false;
    {
        // Reading the schema proves the file is an SQLite database at all.
        Statement probe(m_db);
        if (!probe.prepare(QByteArrayLiteral("select count(*) from sqlite_master")) || probe.step() != SQLITE_ROW) {
            // The message and code are read before finalize() and close(), which would discard
            // them.
            const QString error = QStringLiteral("数据库打开失败：") + probe.error();
            const StorageFailure failure = StorageFailureOf(probe.errorCode());
            probe.finalize();
            close();
            return fail(error, failure);
        }
    }
    // With SQLITE_OPEN_READWRITE, SQLite still opens a write-protected file read-only, so that
    // case is caught here.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        close();
        return fail(QStringLiteral("数据库文件无法写入：") + path, StorageFailure::ReadOnly);
    }
    return true;
}

bool Database::create(const QString& path)
{
    close();
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("文件已存在：") + path);
    // EXCLUSIVE with CREATE makes SQLite refuse a file that appeared after the exists() check; on
    // failure, any file just made is removed.
    if (openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE,
                       QStringLiteral("数据库创建失败：")))
        return true;
    QFile::remove(path);
    return false;
}

bool Database::openConnection(const QString& path, int flags, const QString& failure)
{
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a connection object even when opening fails, so it is closed before
        // m_db is cleared.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return fail(failure + QString::fromUtf8(sqlite3_errstr(rc)), StorageFailureOf(rc));
    }
    // Per-file state starts fresh for each connection.
    m_path = path;
    m_corrupt = false;
    m_transactionOpen = false;
    m_transactionLost = false;
    configure();
    succeed();
    return true;
}

void Database::configure()
{
    // Waits up to 2000 ms for another connection's lock before a statement reports busy.
    sqlite3_busy_timeout(m_db, 2000);
    sqlite3_extended_result_codes(m_db, 1);
    // "name" is always a name: a missing column must fail, not read as a text.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // The schema holds nothing but tables and plain indexes.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    registerJetFunctions(m_db);
    registerIdTally(m_db, &m_idTally);
    m_columnsOf.attach(m_db);
    // Connection settings only: nothing here writes to the file.
    exec(QStringLiteral("PRAGMA synchronous=FULL"));
    exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
}

bool Database::convertToPlainFile()
{
    if (!exec(QStringLiteral("PRAGMA journal_mode=DELETE")))
        return false;
    Statement triggers(m_db);
    // The underscore is escaped because '_' alone is a LIKE wildcard.
    if (!triggers.prepare(QByteArrayLiteral(
            "select name from sqlite_master where type='trigger' and name like 'jet\\_rules\\_%' escape '\\'")))
        return failStatement(triggers);
    QStringList names;
    while (triggers.step() == SQLITE_ROW)
        names << triggers.columnText(0);
    // The listing statement is finalized before any trigger is dropped.
    triggers.finalize();
    if (names.isEmpty())
        return true;
    // All triggers are dropped in one transaction, so one failed drop rolls every drop back.
    if (!begin())
        return false;
    for (const QString& name : names) {
        if (!exec(QStringLiteral("DROP TRIGGER ") + sqlName(name))) {
            rollback();
            return false;
        }
    }
    return commit();
}

void Database::close()
{
    // Statements are released before sqlite3_close_v2, and the column cache is detached from the
    // handle that is about to go.
    closeQuery();
    m_query.reset();
    m_cache->statements.clear();
    m_columnsOf.attach(nullptr);
    m_transactionOpen = m_transactionLost = false;
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path.clear();
}

bool Database::isOpen() const { return m_db != nullptr; }

QString Database::path() const { return m_path; }

// ---- Statements ----------------------------------------------------------------

bool Database::exec(const QString& sqlite)
{
    if (!m_db)
        return fail(QStringLiteral("数据库未打开"));
    if (m_transactionLost)
        return refuseInLostTransaction();
    // A one-off statement, prepared and freed on each call and never cached.
    Statement stmt(m_db);
    if (!stmt.prepare(sqlite) || !stmt.run())
        return failStatement(stmt);
    succeed();
    return true;
}

std::shared_ptr<Statement> Database::prepareJet(const JetTranslation& t)
{
    if (!m_db) {
        fail(QStringLiteral("数据库未打开"));
        return nullptr;
    }
    if (m_corrupt) {
        fail(QStringLiteral("数据库文件已损坏：") + m_path, StorageFailure::Corrupt);
        return nullptr;
    }
    if (m_transactionLost) {
        refuseInLostTransaction();
        return nullptr;
    }
    if (t.kind == JetTranslation::Kind::Refused) {
        fail(t.error);
        return nullptr;
    }
    std::shared_ptr<Statement> stmt = m_cache->statements.value(t.sql);
    // A cached statement that serves the open record set cannot be reused without resetting its
    // cursor. A fresh one is prepared instead and is not cached.
    if (!stmt || stmt == m_query) {
        auto fresh = std::make_shared<Statement>(m_db);
        if (!fresh->prepare(t.sql)) {
            failStatement(*fresh);
            return nullptr;
        }
        // Schema statements run once; keeping them would only hold old tables.
        if (!stmt && !t.changesSchema) {
            // At the limit, the cache is emptied except for the record set's statement. With 200
            // entries, a new shape leaves 2: the kept statement and the new one.
            if (m_cache->statements.size() >= cacheLimit) {
                const auto keep = m_cache->statements.key(m_query);
                auto kept = m_query;
                m_cache->statements.clear();
                if (kept)
                    m_cache->statements.insert(keep, kept);
            }
            m_cache->statements.insert(t.sql, fresh);
        }
        stmt = fresh;
    }
    if (!bindParameters(*stmt, t.params)) {
        // Reset so a cached statement is not left with partly bound values.
        stmt->reset();
        return nullptr;
    }
    return stmt;
}

bool Database::bindParameters(Statement& stmt, const QVector<JetParameter>& params)
{
    sqlite3_stmt* h = stmt.handle();
    // SQLite parameters are numbered from 1; any value other than qint64, double or text is bound
    // as null.
    for (int i = 0; i < params.size(); ++i) {
        const JetParameter& p = params[i];
        QVariant value;
        QString error;
        if (!jetParameterValue(p, &value, &error))
            return fail(error);
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(h, i + 1, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(h, i + 1, value.toDouble());
            break;
        case QMetaType::QString:
            rc = stmt.bindText(i + 1, value.toString().toUtf8());
            break;
        default:
            rc = sqlite3_bind_null(h, i + 1);
            break;
        }
        if (rc != SQLITE_OK)
            return fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    return true;
}

bool Database::execute(const QString& statement)
{
    const JetTranslation t = translateJet(statement, &m_columnsOf);
    // ALTER COLUMN runs through runAlterColumn rather than one prepared statement; the column
    // cache is forgotten whether it succeeds or not.
    if (t.kind == JetTranslation::Kind::AlterColumn) {
        const bool ok = runAlterColumn(t.table, t.column, t.type);
        m_columnsOf.forget();
        return ok;
    }
    const bool changesSchema = t.changesSchema;
    const std::shared_ptr<Statement> stmt = prepareJet(t);
    if (!stmt)
        return false;
    const bool ok = stmt->run();
    if (!ok)
        failStatement(*stmt);
    // Decided before reset(). Only a writing statement whose text begins with insert updates
    // lastInsertId, so an update leaves it as it was.
    const bool inserted = ok && sqlite3_stmt_readonly(stmt->handle()) == 0
        && QStringView(statement).trimmed().startsWith(QLatin1String("insert"), Qt::CaseInsensitive);
    stmt->reset();
    // The next translation reads the changed columns again.
    if (changesSchema)
        m_columnsOf.forget();
    if (!ok)
        return false;
    if (inserted)
        m_lastInsertId = sqlite3_last_insert_rowid(m_db);
    succeed();
    return true;
}

bool Database::executeScript(const QString& sqliteScript)
{
    if (!m_db)
        return fail(QStringLiteral("数据库未打开"));
    if (m_transactionLost)
        return refuseInLostTransaction();
    char* message = nullptr;
    // sqlite3_exec runs each statement in turn and stops at the first failure. Its message is
    // allocated by SQLite and must be released with sqlite3_free.
    const int rc = sqlite3_exec(m_db, sqliteScript.toUtf8().constData(), nullptr, nullptr, &message);
    // Forgotten even on failure, since statements before the failing one may have changed the
    // schema.
    m_columnsOf.forget();
    if (rc != SQLITE_OK) {
        const QString error = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(message);
        return fail(error, StorageFailureOf(rc));
    }
    succeed();
    return true;
}

qint64 Database::lastInsertId() const { return m_lastInsertId; }

Database::DataStamp Database::dataStamp()
{
    DataStamp stamp;
    if (!m_db)
        return stamp;
    // total_changes counts this connection's own writes, and data_version changes when another
    // connection commits; together they show whether anything changed.
    stamp.changes = sqlite3_total_changes64(m_db);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        stamp.version = sqlite3_column_int64(statement, 0);
    // Runs whether or not prepare succeeded; finalizing a null statement does nothing.
    sqlite3_finalize(statement);
    return stamp;
}

QString Database::lastError() const { return m_error; }

// ---- Transactions ----------------------------------------------------------------

bool Database::begin()
{
    // IMMEDIATE takes the write lock at the start, so a busy database fails here and not halfway
    // through the writes; m_transactionOpen is set only after BEGIN succeeds.
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    m_transactionOpen = true;
    return true;
}

bool Database::commit()
{
    // SQLite has already undone the work, so both flags are cleared and the failure that ended the
    // transaction is reported.
    if (m_transactionLost) {
        m_transactionOpen = m_transactionLost = false;
        return refuseInLostTransaction();
    }
    // Cleared before COMMIT, so a failing COMMIT is not mistaken for a transaction ended by
    // SQLite.
    m_transactionOpen = false;
    if (exec(QStringLiteral("COMMIT")))
        return true;
    // A failed COMMIT can leave the transaction open; later statements would
    // then report success and be lost when the connection closes.
    if (inTransaction()) {
        const QString error = m_error;
        const StorageFailure failure = m_failure;
        qCWarning(lcStorage) << "commit failed, rolling back:" << error;
        // The COMMIT error is kept over whatever ROLLBACK reports.
        exec(QStringLiteral("ROLLBACK"));
        m_error = error;
        m_failure = failure;
    }
    return false;
}

void Database::rollback()
{
    // The flags are cleared first, because with m_transactionLost still set, exec would refuse the
    // ROLLBACK.
    m_transactionOpen = m_transactionLost = false;
    // ROLLBACK is sent only while SQLite still holds a transaction. The earlier error survives it,
    // so the caller still sees why it rolled back.
    if (inTransaction()) {
        const QString error = m_error;
        const StorageFailure failure = m_failure;
        exec(QStringLiteral("ROLLBACK"));
        m_error = error;
        m_failure = failure;
    }
}

bool Database::inTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }

bool Database::execKept(const QString& sqlite)
{
    if (!m_db)
        return fail(QStringLiteral("数据库未打开"));
    if (m_transactionLost)
        return refuseInLostTransaction();
    // operator[] inserts an empty entry on a miss; it is removed again when preparation fails, so
    // no null stays cached.
    std::shared_ptr<Statement>& kept = m_cache->statements[sqlite];
    if (!kept) {
        auto fresh = std::make_shared<Statement>(m_db);
        if (!fresh->prepare(sqlite)) {
            m_cache->statements.remove(sqlite);
            return failStatement(*fresh);
        }
        kept = fresh;
    }
    const std::shared_ptr<Statement> stmt = kept; // the cache may be cleared meanwhile
    const bool ok = stmt->run();
    if (!ok)
        failStatement(*stmt);
    // reset() lets the same kept statement run again next time.
    stmt->reset();
    if (ok)
        succeed();
    return ok;
}

// Kept prepared: a loop takes a savepoint for every row it writes.
bool Database::savepoint(const QString& name) { return execKept(QStringLiteral("SAVEPOINT ") + sqlName(name)); }

bool Database::releaseSavepoint(const QString& name) { return execKept(QStringLiteral("RELEASE ") + sqlName(name)); }

void Database::rollbackToSavepoint(const QString& name)
{
    // Rolling back to a savepoint keeps it open; releasing it afterwards
    // removes it without undoing anything more.
    const QString error = m_error;
    const StorageFailure failure = m_failure;
    // Failures of these two statements are not reported; the error from before stays.
    exec(QStringLiteral("ROLLBACK TO ") + sqlName(name));
    exec(QStringLiteral("RELEASE ") + sqlName(name));
    m_error = error;
    m_failure = failure;
}
