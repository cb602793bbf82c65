// The record set of Database: opening a query, moving through its rows and
// reading fields as Jet renders them.
#include "storage/engine/Database.h"

#include "common/Numbers.h"
#include "storage/engine/JetField.h"
#include "storage/engine/Statement.h"

#include <sqlite3.h>



// Closes any earlier query, translates and prepares the statement, and records each result
// column's name and kind. It then steps once, so the first row (or atEnd) is ready before
// returning. An empty result still succeeds with atEnd true; only a failed step closes the query
// and returns false.
bool Database::openQuery(const QString& statement)
{
    // Clearing first matters because the loop below appends to m_columns and m_kinds.
    closeQuery();
    std::shared_ptr<Statement> stmt = prepareJet(translateJet(statement, &m_columnsOf));
    if (!stmt)
        return false;
    // A statement that yields no columns, such as an insert, is reset and refused instead of being
    // kept as the record set.
    if (sqlite3_column_count(stmt->handle()) == 0) {
        stmt->reset();
        return fail(QStringLiteral("不是查询语句"));
    }
    m_query = stmt;
    sqlite3_stmt* h = m_query->handle();
    const int count = sqlite3_column_count(h);
    for (int i = 0; i < count; ++i) {
        m_columns << QString::fromUtf8(sqlite3_column_name(h, i));
        const char* decl = sqlite3_column_decltype(h, i);
        // An expression column such as count(*) has no declared type, so it reads as Any.
        m_kinds << (decl ? columnRuleOf(QString::fromUtf8(decl)).kind : ColumnKind::Any);
    }
    m_atEnd = false;
    if (!fetchRow() && m_failed) {
        closeQuery();
        return false;
    }
    succeed();
    return true;
}

// Steps the query and copies each column into m_row according to its storage class. m_failed tells
// a step error, reported through failStatement, from the plain end of rows. Both cases leave m_row
// empty and atEnd true.
bool Database::fetchRow()
{
    m_row.clear();
    m_failed = false;
    if (!m_query) {
        m_atEnd = true;
        return false;
    }
    const int rc = m_query->step();
    if (rc != SQLITE_ROW) {
        m_atEnd = true;
        if (rc != SQLITE_DONE) {
            failStatement(*m_query);
            m_failed = true;
        }
        return false;
    }
    sqlite3_stmt* h = m_query->handle();
    const int count = static_cast<int>(m_columns.size());
    m_row.resize(count);
    for (int i = 0; i < count; ++i) {
        Field& f = m_row[i];
        f.kind = m_kinds.value(i);
        switch (sqlite3_column_type(h, i)) {
        case SQLITE_INTEGER:
            f.value = QVariant(static_cast<qint64>(sqlite3_column_int64(h, i)));
            break;
        case SQLITE_FLOAT:
            f.value = QVariant(sqlite3_column_double(h, i));
            break;
        case SQLITE_NULL:
            f.value = QVariant();
            break;
        // Text and blobs both land here as UTF-8 text. The byte count is read after
        // sqlite3_column_text, so it measures that text.
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, i));
            f.value = QVariant(QString::fromUtf8(text, sqlite3_column_bytes(h, i)));
            break;
        }
        }
    }
    m_atEnd = false;
    return true;
}

bool Database::atEnd() const { return m_atEnd; }

void Database::moveNext()
{
    if (!m_atEnd)
        fetchRow();
}

// Takes a criterion of the form column='value', with no space between = and the quote and with ''
// standing for one quote: name='O''Brien' looks for O'Brien. The search runs forward from the
// current row and stops on the first match. Without a match the rows run to atEnd and false comes
// back. An unknown column also drains the rows before failing.
bool Database::find(const QString& criterion)
{
    const qsizetype eq = criterion.indexOf(QLatin1String("='"));
    if (eq < 0 || !criterion.trimmed().endsWith(u'\''))
        return fail(QStringLiteral("查找条件不正确：") + criterion);
    const QString column = criterion.left(eq).trimmed();
    const QString trimmed = criterion.trimmed();
    QString wanted = trimmed.mid(trimmed.indexOf(QLatin1String("='")) + 2);
    wanted.chop(1);
    wanted.replace(QLatin1String("''"), QLatin1String("'"));
    const int index = columnIndex(column);
    if (index < 0) {
        while (!m_atEnd)
            fetchRow();
        return fail(QStringLiteral("列不存在：") + column);
    }
    while (!m_atEnd) {
        if (text(index) == wanted)
            return true;
        fetchRow();
    }
    return false;
}

// The shared statement is reset before it is let go, and atEnd is set so the field readers return
// empty values.
void Database::closeQuery()
{
    if (m_query) {
        m_query->reset();
        m_query.reset();
    }
    m_columns.clear();
    m_kinds.clear();
    m_row.clear();
    m_atEnd = true;
}

int Database::columnIndex(const QString& column) const { return jetColumnIndex(m_columns, column); }

// Also null for the -1 that columnIndex gives for an unknown name, so each typed reader falls back
// to empty text, zero or an invalid time.
const Database::Field* Database::field(int index) const
{
    if (m_atEnd || index < 0 || index >= m_row.size())
        return nullptr;
    return &m_row[index];
}

QString Database::text(const QString& column) const { return text(columnIndex(column)); }

QString Database::text(int index) const
{
    const Field* f = field(index);
    return f ? jetFieldText(*f) : QString();
}

double Database::number(const QString& column) const { return number(columnIndex(column)); }

double Database::number(int index) const
{
    const Field* f = field(index);
    return f ? jetFieldNumber(*f) : 0.0;
}

int Database::integer(const QString& column) const { return integer(columnIndex(column)); }

int Database::integer(int index) const
{
    const Field* f = field(index);
    return f ? jetFieldInteger(*f) : 0;
}

double Database::single(const QString& column) const { return single(columnIndex(column)); }

// Passing through float gives single precision: 0.1 comes back as about 0.100000001.
double Database::single(int index) const { return static_cast<double>(static_cast<float>(number(index))); }

QDateTime Database::dateTime(const QString& column) const { return dateTime(columnIndex(column)); }

QDateTime Database::dateTime(int index) const
{
    const Field* f = field(index);
    return f ? jetFieldDateTime(*f) : QDateTime();
}

int Database::columnCount() const { return static_cast<int>(m_columns.size()); }

QString Database::columnName(int index) const { return m_columns.value(index); }
