#include "storage/postgres/PgConnection.h"

#include "storage/CompensatedSum.h"
#include "common/LogCategories.h"
#include "common/TillIdentity.h"
#include "storage/postgres/PgConnectionText.h"
#include "storage/postgres/PgDialect.h"
#include "storage/postgres/PgListener.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Type numbers of pg_type that read as numbers.
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

// The declared type our column rules read, from the server's description of a column.
QString declaredType(const QString& typeName, const QString& formatted)
{
    if (typeName == u"jet_datetime")
        return QStringLiteral("DATETIME");
    if (typeName == u"jet_bit")
        return QStringLiteral("BIT");
    if (formatted == u"real")
        return QStringLiteral("SINGLE");
    if (formatted == u"double precision")
        return QStringLiteral("DOUBLE");
    if (formatted == u"smallint")
        return QStringLiteral("SHORT");
    if (formatted == u"integer" || formatted == u"bigint")
        return QStringLiteral("INTEGER");
    if (formatted.startsWith(u"numeric"))
        return QStringLiteral("DECIMAL") + formatted.mid(7);
    if (formatted.startsWith(u"character varying"))
        return QStringLiteral("VARCHAR") + formatted.mid(17);
    return formatted.toUpper();
}

// SELECT id_tally(a,b,c) FROM ... as SELECT a,b,c FROM ...: the rows are
// gathered here, as the SQLite engine's aggregate gathers them.
bool unwrapIdTally(QString& sql)
{
    const qsizetype call = sql.indexOf(QLatin1String("id_tally("), 0, Qt::CaseInsensitive);
    if (call < 0)
        return false;
    int depth = 0;
    for (qsizetype i = call + 8; i < sql.size(); ++i) {
        if (sql[i] == u'(')
            ++depth;
        else if (sql[i] == u')' && --depth == 0) {
            sql.remove(i, 1);
            sql.remove(call, 9);
            return true;
        }
    }
    return false;
}

// A field of a result as Jet reads it: numbers as numbers, the rest as text.
JetField fieldAt(const pg_result* result, int row, int column, ColumnKind kind)
{
    JetField f;
    f.kind = kind;
    if (PQgetisnull(result, row, column))
        return f;
    const char* value = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
    case kInt2:
    case kInt4:
    case kInt8:
        f.value = QVariant(QByteArray(value).toLongLong());
        break;
    case kFloat4:
    case kFloat8:
    case kNumeric:
        f.value = QVariant(QByteArray(value).toDouble());
        break;
    default:
        f.value = QVariant(QString::fromUtf8(value, PQgetlength(result, row, column)));
        break;
    }
    return f;
}

bool isNumberType(Oid type)
{
    return type == kInt2 || type == kInt4 || type == kInt8 || type == kFloat4 || type == kFloat8 || type == kNumeric;
}

// What number() gives for a field: a number column's text is read in place,
// as the tally reads a million of them; the value is the same as through
// fieldAt() (both round the decimal text to the nearest double); NaN and
// the infinities are left to fieldAt().
double numberAt(const pg_result* result, int row, int column, bool numberType, ColumnKind kind)
{
    if (PQgetisnull(result, row, column))
        return 0.0;
    if (numberType) {
        const char* text = PQgetvalue(result, row, column);
        const char* end = text + PQgetlength(result, row, column);
        double value = 0;
        const auto [last, error] = std::from_chars(text, end, value);
        if (error == std::errc() && last == end && std::isfinite(value))
            return value;
    }
    return jetFieldNumber(fieldAt(result, row, column, kind));
}

} // namespace

QStringList PgConnection::Columns::columns(const QString& table) const
{
    return tables.value(table.toLower()).names;
}

ColumnRule PgConnection::Columns::rule(const QString& table, const QString& column) const
{
    const auto t = tables.constFind(table.toLower());
    return t == tables.cend() ? ColumnRule{} : t->rules.value(column.toLower());
}

PgConnection::PgConnection() = default;

PgConnection::~PgConnection() { close(); }

bool PgConnection::open(const QString& database, const PgTimeLimits& limits, const QString& schema)
{
    close();
    const QByteArray target = PgConnectionText(database).toUtf8();
    const QByteArray timeout = QByteArray::number(std::max(1, limits.connect));
    QByteArray options = "-c statement_timeout=" + QByteArray::number(std::max(1, limits.statement) * 1000)
        + " -c lock_timeout=" + QByteArray::number(std::max(1, limits.statement) * 1000);
    if (!schema.isEmpty())
        options += " -c search_path=" + schema.toUtf8();
    // A server that stops answering over the network is given up after the
    // statement's limit, not after the system's many minutes.
    const QByteArray silence = QByteArray::number((std::max(1, limits.connect) + std::max(1, limits.statement)) * 1000);
    const char* keys[] = {"dbname", "connect_timeout", "application_name", "client_encoding", "options",
                          "tcp_user_timeout", nullptr};
    const char* values[] = {target.constData(), timeout.constData(), "marovell", "UTF8", options.constData(),
                            silence.constData(), nullptr};
    m_conn = PQconnectdbParams(keys, values, 1);
    if (!m_conn)
        return fail(QStringLiteral("无法连接数据库服务器：内存不足"), StorageFailure::IoError);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString why = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        PQfinish(m_conn);
        m_conn = nullptr;
        return fail(QStringLiteral("无法连接数据库服务器：") + why, StorageFailure::Unreachable);
    }
    m_opened = {database, limits, schema};
    m_displayName = QString::fromUtf8(PQuser(m_conn)) + u'@' + QString::fromUtf8(PQhost(m_conn)) + u':'
        + QString::fromUtf8(PQport(m_conn)) + u'/' + QString::fromUtf8(PQdb(m_conn));
    if (!simple(QStringLiteral("set client_min_messages = warning")) || !loadColumns() || !listenForChanges()) {
        close();
        return false;
    }
    succeed();
    return true;
}

bool PgConnection::openLike(const PgConnection& other)
{
    if (!other.isOpen())
        return fail(QStringLiteral("数据库未打开"));
    return open(other.m_opened.database, other.m_opened.limits, other.m_opened.schema);
}

void PgConnection::close()
{
    closeQuery();
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
    m_transactionOpen = false;
    m_columnsOf = Columns();
}

bool PgConnection::isOpen() const { return m_conn != nullptr; }

int PgConnection::serverProcess() const { return m_conn ? PQbackendPID(m_conn) : 0; }

bool PgConnection::listenForChanges()
{
    ++m_version;
    return simple(QString::fromUtf8(kListenForShopChanges));
}

void PgConnection::takeAnnouncements()
{
    // Our own writes come back too; they are counted as changes already.
    const int own = PQbackendPID(m_conn);
    while (PGnotify* n = PQnotifies(m_conn)) {
        if (n->be_pid != own)
            ++m_version;
        PQfreemem(n);
    }
}

Connection::DataStamp PgConnection::dataStamp()
{
    // Announcements wait on the socket: reading them asks the server nothing.
    // A connection in trouble may miss some, so nothing is kept under it.
    if (!m_conn || !PQconsumeInput(m_conn) || PQstatus(m_conn) != CONNECTION_OK)
        ++m_version;
    else
        takeAnnouncements();
    return {m_changes, m_version};
}

bool PgConnection::loadColumns()
{
    Columns loaded;
    if (!runNative(QStringLiteral(
                       "select c.oid, c.relname, a.attnum, a.attname, t.typname, format_type(a.atttypid, a.atttypmod)"
                       " from pg_attribute a join pg_class c on c.oid = a.attrelid join pg_type t on t.oid = a.atttypid"
                       " where c.relnamespace = (select oid from pg_namespace where nspname = current_schema()) and c.relkind = 'r'"
                       " and a.attnum > 0 and not a.attisdropped order by c.oid, a.attnum"),
                   {}))
        return false;
    for (; !atEnd(); moveNext()) {
        const ColumnRule rule = columnRuleOf(declaredType(text(4), text(5)));
        Columns::Table& table = loaded.tables[text(1).toLower()];
        table.names << text(3);
        table.rules.insert(text(3).toLower(), rule);
        loaded.byAttribute.insert((quint64(text(0).toULongLong()) << 16) | quint64(text(2).toUInt()), rule);
    }
    closeQuery();
    m_columnsOf = std::move(loaded);
    return true;
}

bool PgConnection::executeScript(const QString& sql)
{
    closeQuery();
    if (!m_conn)
        return fail(QStringLiteral("数据库未打开"));
    return takeResult(PQexec(m_conn, sql.toUtf8().constData()), false);
}

bool PgConnection::simple(const QString& sql) { return executeScript(sql); }

std::optional<QString> PgConnection::nativeFirstField(const QString& sql)
{
    if (!runNative(sql, {}))
        return std::nullopt;
    const QString value = text(0);
    closeQuery();
    return value;
}

bool PgConnection::runNative(const QString& sql, const QStringList& values)
{
    closeQuery();
    if (!m_conn)
        return fail(QStringLiteral("数据库未打开"));
    QVector<QByteArray> bytes;
    QVector<const char*> pointers;
    for (const QString& v : values)
        bytes << v.toUtf8();
    for (const QByteArray& b : bytes)
        pointers << b.constData();
    pg_result* result = PQexecParams(m_conn, sql.toUtf8().constData(), int(pointers.size()), nullptr,
                                     pointers.constData(), nullptr, nullptr, 0);
    return takeResult(result, result && PQresultStatus(result) == PGRES_TUPLES_OK);
}

bool PgConnection::execute(const QString& statement) { return run(statement, false); }

bool PgConnection::openQuery(const QString& statement) { return run(statement, true); }

bool PgConnection::run(const QString& statement, bool query)
{
    closeQuery();
    if (!m_conn)
        return fail(QStringLiteral("数据库未打开"));
    // A connection lost outside a transaction is made again, so the next
    // statement after the server came back simply works.
    if (!m_transactionOpen && connectionLost() && !reconnect())
        return false;
    const JetTranslation t = translateJet(statement, &m_columnsOf);
    switch (t.kind) {
    case JetTranslation::Kind::Refused:
        return fail(t.error);
    case JetTranslation::Kind::AlterColumn:
        return simple(QStringLiteral("alter table ") + t.table + QStringLiteral(" alter column ") + t.column
                      + QStringLiteral(" type ") + postgresColumnType(t.type))
            && loadColumns();
    case JetTranslation::Kind::Sql:
        break;
    }
    if (runTranslated(t, statement, query))
        return !t.changesSchema || loadColumns();
    // A server restarted since the last statement is only noticed by the
    // next one: a read, or the begin of a transaction, has changed nothing
    // and is sent once more on a new connection. A write is never sent
    // twice, as it may have been done before the answer was lost.
    const bool harmless = query || statement.compare(QLatin1String("begin"), Qt::CaseInsensitive) == 0;
    if (!harmless || m_transactionOpen || !connectionLost() || !reconnect())
        return false;
    return runTranslated(t, statement, query) && (!t.changesSchema || loadColumns());
}

bool PgConnection::connectionLost() const
{
    return m_conn && (PQstatus(m_conn) == CONNECTION_BAD || m_failure == StorageFailure::Unreachable);
}

bool PgConnection::reconnect()
{
    closeQuery();
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK)
        return fail(QStringLiteral("无法连接数据库服务器：") + QString::fromUtf8(PQerrorMessage(m_conn)).trimmed(),
                    StorageFailure::Unreachable);
    // The session's settings came with the connection's options; the
    // client's own, and the listening, are set again.
    return simple(QStringLiteral("set client_min_messages = warning")) && listenForChanges();
}

bool PgConnection::runTranslated(const JetTranslation& t, const QString& jetStatement, bool query)
{
    QVector<QByteArray> bytes(t.params.size());
    QVector<const char*> values(t.params.size(), nullptr);
    QVector<Oid> types(t.params.size(), 0);
    for (qsizetype i = 0; i < t.params.size(); ++i) {
        const JetParameter& p = t.params[i];
        QVariant value;
        QString error;
        if (!jetParameterValue(p, &value, &error))
            return fail(error);
        switch (value.typeId()) {
        case QMetaType::LongLong:
            bytes[i] = QByteArray::number(value.toLongLong());
            types[i] = kInt8;
            break;
        case QMetaType::Double:
            bytes[i] = QByteArray::number(value.toDouble(), 'g', 17);
            types[i] = kFloat8;
            break;
        case QMetaType::QString:
            bytes[i] = value.toString().toUtf8();
            break;
        default:
            continue; // null
        }
        values[i] = bytes[i].constData();
    }
    QString sql = postgresDialect(t.sql).trimmed();
    while (sql.endsWith(u';'))
        sql.chop(1);
    const bool tally = query && unwrapIdTally(sql);
    const QString inserted = insertedTable(jetStatement);
    const bool returnsId = !query && !inserted.isEmpty() && m_columnsOf.rule(inserted, QStringLiteral("ID")).kind
        != ColumnKind::Any;
    if (returnsId)
        sql += QStringLiteral(" returning id");
    if (tally)
        m_idTally = IdTally();
    const bool ok = takeResult(PQexecParams(m_conn, sql.toUtf8().constData(), int(values.size()), types.constData(),
                                            values.constData(), nullptr, nullptr, 0),
                               query || returnsId);
    if (!ok)
        return false;
    if (returnsId) {
        m_lastInsertId = text(0).toLongLong();
        closeQuery();
    }
    return !tally || tallyIds();
}

bool PgConnection::tallyIds()
{
    IdTally gathered;
    CompensatedSum first;
    CompensatedSum second;
    bool numberType[3];
    ColumnKind kind[3];
    for (int c = 0; c < 3; ++c) {
        numberType[c] = isNumberType(PQftype(m_result, c));
        kind[c] = m_kinds.value(c);
    }
    for (int r = 0; r < m_rowCount; ++r) {
        if (!gathered.ids.append(std::llround(numberAt(m_result, r, 0, numberType[0], kind[0])))) {
            closeQuery();
            return fail(QStringLiteral("内存不足"));
        }
        first.add(numberAt(m_result, r, 1, numberType[1], kind[1]));
        second.add(numberAt(m_result, r, 2, numberType[2], kind[2]));
    }
    gathered.firstSum = first.value();
    gathered.secondSum = second.value();
    // A scan of the whole table mostly gives them in order already.
    if (!std::is_sorted(gathered.ids.begin(), gathered.ids.end()))
        std::sort(gathered.ids.begin(), gathered.ids.end());
    closeQuery();
    // One row, as the aggregate gives it: the count.
    m_columns = {QStringLiteral("id_tally")};
    m_kinds = {ColumnKind::Any};
    m_row = {JetField{QVariant(qint64(gathered.ids.size())), ColumnKind::Any}};
    m_atEnd = false;
    m_idTally = std::move(gathered);
    return true;
}

bool PgConnection::takeResult(pg_result* result, bool query)
{
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        failFromServer(result);
        PQclear(result);
        return false;
    }
    takeAnnouncements();
    // Anything but a read may have changed rows.
    if (qstrncmp(PQcmdStatus(result), "SELECT", 6) != 0)
        ++m_changes;
    if (!query) {
        PQclear(result);
        succeed();
        return true;
    }
    if (status != PGRES_TUPLES_OK) {
        PQclear(result);
        return fail(QStringLiteral("不是查询语句"));
    }
    m_result = result;
    m_rowCount = PQntuples(result);
    m_rowIndex = 0;
    const int count = PQnfields(result);
    for (int i = 0; i < count; ++i) {
        m_columns << QString::fromUtf8(PQfname(result, i));
        const quint64 table = PQftable(result, i);
        const int column = PQftablecol(result, i);
        m_kinds << (table != InvalidOid && column > 0 ? m_columnsOf.byAttribute.value((table << 16) | quint64(column)).kind
                                                      : ColumnKind::Any);
    }
    readRow();
    succeed();
    return true;
}

void PgConnection::readRow()
{
    m_row.clear();
    m_atEnd = m_rowIndex >= m_rowCount;
    if (m_atEnd)
        return;
    const int count = static_cast<int>(m_columns.size());
    m_row.resize(count);
    for (int i = 0; i < count; ++i)
        m_row[i] = fieldAt(m_result, m_rowIndex, i, m_kinds.value(i));
}

bool PgConnection::atEnd() const { return m_atEnd; }

void PgConnection::moveNext()
{
    if (m_atEnd)
        return;
    ++m_rowIndex;
    if (m_result) {
        readRow();
    } else { // the one row id_tally() gives
        m_row.clear();
        m_atEnd = true;
    }
}

bool PgConnection::find(const QString& criterion)
{
    const QString trimmed = criterion.trimmed();
    const qsizetype eq = trimmed.indexOf(QLatin1String("='"));
    if (eq < 0 || !trimmed.endsWith(u'\''))
        return fail(QStringLiteral("查找条件不正确：") + criterion);
    QString wanted = trimmed.mid(eq + 2);
    wanted.chop(1);
    wanted.replace(QLatin1String("''"), QLatin1String("'"));
    const int index = columnIndex(trimmed.left(eq).trimmed());
    if (index < 0) {
        m_atEnd = true;
        return fail(QStringLiteral("列不存在：") + trimmed.left(eq).trimmed());
    }
    for (; !m_atEnd; moveNext())
        if (text(index) == wanted)
            return true;
    return false;
}

void PgConnection::closeQuery()
{
    if (m_result)
        PQclear(m_result);
    m_result = nullptr;
    m_rowCount = m_rowIndex = 0;
    m_columns.clear();
    m_kinds.clear();
    m_row.clear();
    m_atEnd = true;
}

int PgConnection::columnIndex(const QString& column) const { return jetColumnIndex(m_columns, column); }

const JetField* PgConnection::field(int index) const
{
    if (m_atEnd || index < 0 || index >= m_row.size())
        return nullptr;
    return &m_row[index];
}

QString PgConnection::text(int index) const
{
    const JetField* f = field(index);
    return f ? jetFieldText(*f) : QString();
}

double PgConnection::number(int index) const
{
    const JetField* f = field(index);
    return f ? jetFieldNumber(*f) : 0.0;
}

int PgConnection::integer(int index) const
{
    const JetField* f = field(index);
    return f ? jetFieldInteger(*f) : 0;
}

double PgConnection::single(int index) const { return static_cast<double>(static_cast<float>(number(index))); }

QDateTime PgConnection::dateTime(int index) const
{
    const JetField* f = field(index);
    return f ? jetFieldDateTime(*f) : QDateTime();
}

bool PgConnection::begin()
{
    if (m_transactionOpen)
        return fail(QStringLiteral("事务已经开始"));
    if (!run(QStringLiteral("begin"), false))
        return false;
    m_transactionOpen = true;
    return true;
}

bool PgConnection::commit()
{
    if (!m_transactionOpen)
        return fail(QStringLiteral("没有开始的事务"));
    m_transactionOpen = false;
    closeQuery();
    pg_result* result = PQexec(m_conn, "commit");
    // A transaction a failure ended answers COMMIT with ROLLBACK, not with an error.
    const bool rolledBack = result && PQresultStatus(result) == PGRES_COMMAND_OK
        && qstrcmp(PQcmdStatus(result), "ROLLBACK") == 0;
    if (rolledBack) {
        PQclear(result);
        return fail(QStringLiteral("事务中的语句失败，已全部撤销"));
    }
    if (!takeResult(result, false)) {
        if (PQtransactionStatus(m_conn) != PQTRANS_IDLE)
            PQclear(PQexec(m_conn, "rollback"));
        return false;
    }
    return true;
}

void PgConnection::rollback()
{
    ++m_changes; // what was read inside the transaction may be undone
    m_transactionOpen = false;
    closeQuery();
    if (m_conn && PQtransactionStatus(m_conn) != PQTRANS_IDLE)
        PQclear(PQexec(m_conn, "rollback"));
}

bool PgConnection::transactionLost() const
{
    if (!m_transactionOpen || !m_conn)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INERROR || status == PQTRANS_UNKNOWN || connectionLost();
}

bool PgConnection::savepoint(const QString& name) { return simple(QStringLiteral("savepoint ") + name); }

bool PgConnection::releaseSavepoint(const QString& name)
{
    return simple(QStringLiteral("release savepoint ") + name);
}

void PgConnection::rollbackToSavepoint(const QString& name)
{
    if (!simple(QStringLiteral("rollback to savepoint ") + name))
        qCWarning(lcStorage) << "rollback to savepoint failed:" << m_error;
}

bool PgConnection::takeOrderNumber(const QDate& day, int formNumber, bool proposed, int* taken)
{
    // The counter row of the day is made from the day's highest number the
    // first time, then counts on in the one statement; the row stays locked
    // until the settle's transaction ends, and a settle that fails gives its
    // number back with the rollback. The day's orders run from after its
    // midnight up to and including the next, as the day's totals count them.
    const QString from = day.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    const QString to = day.addDays(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    const QString highest = QStringLiteral("coalesce((select max(编号) from 存单 where 时间 > $2 and 时间 <= $3), 0)");
    const QString sql = proposed
        ? QStringLiteral("insert into marovell_day_numbers as c (day, last) values ($1::date, ") + highest
            + QStringLiteral(" + 1) on conflict (day) do update set last = c.last + 1 returning last")
        : QStringLiteral("insert into marovell_day_numbers as c (day, last) values ($1::date, greatest($4::integer, ")
            + highest + QStringLiteral(")) on conflict (day) do update set last = greatest(c.last, $4::integer)"
                                       " returning $4::integer");
    QStringList values{day.toString(Qt::ISODate), from, to};
    if (!proposed)
        values << QString::number(formNumber);
    if (!runNative(sql, values))
        return false;
    *taken = integer(0);
    closeQuery();
    return true;
}

bool PgConnection::lockUntilCommit(const QString& key)
{
    if (!runNative(QStringLiteral("select pg_advisory_xact_lock(hashtextextended($1, 0))"), {key}))
        return false;
    closeQuery();
    return true;
}

bool PgConnection::claimSettleKey(const QString& key, qint64 orderId, qint64* storedId)
{
    // The key is tied to this order unless an order stored earlier holds it;
    // a key whose order was deleted since is taken over. A second till
    // settling the same key waits here until the first one's transaction ends.
    if (!runNative(QStringLiteral("insert into 存单标识 as k (标识, 存单ID) values ($1, $2::bigint)"
                                  " on conflict (标识) do update set 存单ID = excluded.存单ID"
                                  " where not exists (select 1 from 存单 where id = k.存单ID) returning 存单ID"),
                   {key, QString::number(orderId)}))
        return false;
    const bool claimed = !atEnd();
    closeQuery();
    *storedId = 0;
    if (claimed)
        return true;
    if (!runNative(QStringLiteral("select 存单ID from 存单标识 where 标识 = $1"), {key}))
        return false;
    *storedId = text(0).toLongLong();
    closeQuery();
    return true;
}

QString PgConnection::till() const
{
    if (m_till.isEmpty())
        m_till = TillIdentity();
    return m_till;
}

bool PgConnection::fail(const QString& message, StorageFailure failure)
{
    m_error = message;
    m_failure = failure;
    qCWarning(lcStorage) << message;
    return false;
}

// The server's SQLSTATE says which kind of failure it was.
bool PgConnection::failFromServer(pg_result* result)
{
    const QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(m_conn)).trimmed();
    const QByteArray state = result ? QByteArray(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QByteArray();
    StorageFailure failure = StorageFailure::Other;
    // Every answer of the server carries its SQLSTATE; an error without one
    // is libpq's own: the connection broke (libpq may still call it good
    // when sending found the server gone).
    if (PQstatus(m_conn) == CONNECTION_BAD || state.isEmpty() || state.startsWith("08") || state.startsWith("57P"))
        failure = StorageFailure::Unreachable;
    else if (state == "57014" || state == "55P03" || state == "40001" || state == "40P01")
        failure = StorageFailure::Busy;
    else if (state == "53100")
        failure = StorageFailure::Full;
    else if (state == "25006")
        failure = StorageFailure::ReadOnly;
    return fail(failure == StorageFailure::Unreachable ? QStringLiteral("无法连接数据库服务器：") + message : message,
                failure);
}

void PgConnection::succeed()
{
    m_error.clear();
    m_failure = StorageFailure::None;
}
