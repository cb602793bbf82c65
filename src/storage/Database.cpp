/*
 * Wraps one SQLite connection for code written in another SQL dialect: statements pass through
 * translateJet before SQLite sees them, and a forward-only record set reads query rows and renders
 * each field by its declared column type. Custom jet_* SQL functions convert values to dates,
 * floats, doubles, integers and bits. applyColumnRules installs AFTER INSERT and AFTER UPDATE
 * triggers that call those functions, so stored values match each column's declared type. Because
 * the triggers call the functions, configure must register them before any rule trigger runs.
 * runAlterColumn changes a column's type by rebuilding its table inside a savepoint. Every failure
 * is recorded in m_error and read back through lastError.
 */
#include "storage/Database.h"

#include "common/Clock.h"
#include "common/Numbers.h"
#include "storage/JetDate.h"
#include "storage/JetTranslator.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cmath>
#include <cstring>

namespace {

// Every rule trigger name starts with this text. The sqlite_master queries in applyColumnRules and
// runAlterColumn spell the same prefix as a LIKE pattern with escaped underscores, so the two must
// stay in step.
const char* const triggerPrefix = "jet_rules_";

// ---- Value helpers -------------------------------------------------------

enum class Render { ByValue, Integer, Single, Double, DateTime, Bit, Text };

// Matching is by substring and is case-sensitive, so callers pass uppercase types. Order decides
// the result: the first group that matches wins. For example, "DATETIME" gives DateTime,
// "DECIMAL(10,2)" gives Double because DEC is tested before INT, "BIGINT" gives Integer, and
// "VARCHAR" gives Text.
Render renderOf(const QString& declType)
{
    // Expression columns in a result set have no declared type, so they are rendered by the type
    // of the stored value.
    if (declType.isEmpty())
        return Render::ByValue;
    if (declType.contains(u"BIT") || declType.contains(u"BOOL") || declType.contains(u"YESNO"))
        return Render::Bit;
    if (declType.contains(u"DATE") || declType.contains(u"TIME"))
        return Render::DateTime;
    if (declType.contains(u"SINGLE") || declType.contains(u"FLOAT") || declType.contains(u"REAL"))
        return Render::Single;
    if (declType.contains(u"DOUB") || declType.contains(u"DEC") || declType.contains(u"NUMERIC")
        || declType.contains(u"CURRENCY") || declType.contains(u"MONEY"))
        return Render::Double;
    if (declType.contains(u"INT") || declType.contains(u"SHORT") || declType.contains(u"LONG")
        || declType.contains(u"BYTE") || declType.contains(u"COUNTER"))
        return Render::Integer;
    if (declType.contains(u"CHAR") || declType.contains(u"TEXT") || declType.contains(u"MEMO")
        || declType.contains(u"CLOB"))
        return Render::Text;
    return Render::ByValue;
}

// Handles only the three variant types that fetchRow produces. Null and any other type give 0.0,
// and strings go through textToNumber.
double valueToNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return static_cast<double>(v.toLongLong());
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QString:
        return textToNumber(v.toString());
    default:
        return 0.0;
    }
}

// Numbers are read as date serials by JetDate::fromOleDate. Text is parsed with the current year
// from Clock passed in, for texts that lack a year. Null gives an invalid QDateTime.
QDateTime valueToDateTime(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        return JetDate::fromOleDate(v.toDouble());
    case QMetaType::QString:
        return JetDate::parse(v.toString(), Clock::current().now().date().year());
    default:
        return {};
    }
}

// *ok tells the caller whether the text was recognized. Words are compared case-insensitively
// after trimming. Numeric text is true when it is nonzero, so "-1" gives true and "0" gives false.
// Anything else gives false with *ok set to false.
bool textIsTrue(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    *ok = true;
    if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t.compare(u"yes", Qt::CaseInsensitive) == 0
        || t.compare(u"on", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t.compare(u"no", Qt::CaseInsensitive) == 0
        || t.compare(u"off", Qt::CaseInsensitive) == 0)
        return false;
    if (isFiniteNumberText(t))
        return textToNumber(t) != 0.0;
    *ok = false;
    return false;
}

// Always eight decimal places, e.g. 2.5 becomes "2.50000000".
QString eightDecimals(double value) { return QString::number(value, 'f', 8); }

// Formats a field's value as text according to its declared type, and null gives an empty string.
// Text that cannot be read as the declared type is returned as stored rather than forced into that
// type.
QString renderText(const QVariant& v, const QString& declType)
{
    if (v.isNull())
        return {};
    switch (renderOf(declType)) {
    case Render::Integer:
        if (v.typeId() == QMetaType::LongLong)
            return QString::number(v.toLongLong());
        // Doubles in an integer column are rounded with llround, which rounds halves away from
        // zero: 2.5 gives "3" and -2.5 gives "-3".
        if (v.typeId() == QMetaType::Double)
            return QString::number(std::llround(v.toDouble()));
        return v.toString();
    case Render::Single:
        if (v.typeId() == QMetaType::QString && !isFiniteNumberText(v.toString()))
            return v.toString();
        // The value passes through float to drop the precision a single lacks, then prints with
        // four decimals, e.g. 0.1 gives "0.1000".
        return QString::number(static_cast<double>(static_cast<float>(valueToNumber(v))), 'f', 4);
    case Render::Double:
        if (v.typeId() == QMetaType::QString && !isFiniteNumberText(v.toString()))
            return v.toString();
        return eightDecimals(valueToNumber(v));
    case Render::DateTime: {
        // Text already in canonical form is returned at once, without a parse and reformat.
        if (v.typeId() == QMetaType::QString && JetDate::isCanonical(v.toString()))
            return v.toString();
        const QDateTime time = valueToDateTime(v);
        // Values that cannot be read as a date are shown as they are stored.
        return time.isValid() ? JetDate::canonical(time) : v.toString();
    }
    case Render::Bit: {
        // Recognized boolean text becomes TRUE or FALSE, and unrecognized text is returned as is.
        // Numbers give TRUE when they are nonzero.
        if (v.typeId() == QMetaType::QString) {
            bool ok = false;
            const bool truth = textIsTrue(v.toString(), &ok);
            if (!ok)
                return v.toString();
            return truth ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        }
        return valueToNumber(v) != 0.0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    case Render::Text:
    case Render::ByValue:
        break;
    }
    // Text and untyped columns: integers print plainly, doubles with eight decimals, and strings
    // as stored.
    if (v.typeId() == QMetaType::LongLong)
        return QString::number(v.toLongLong());
    if (v.typeId() == QMetaType::Double)
        return eightDecimals(v.toDouble());
    return v.toString();
}

// ---- SQL functions -------------------------------------------------------

QString argText(sqlite3_value* v)
{
    // sqlite3_value_text also converts numbers to text. The byte count is read after that call so
    // that it measures the converted UTF-8 form. A NULL value gives a null QString.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(v)) : QString();
}

// Follows the same rules as valueToDateTime, but on SQLite argument types. NULL and blobs give an
// invalid QDateTime.
QDateTime argDateTime(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return JetDate::fromOleDate(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return JetDate::parse(argText(v), Clock::current().now().date().year());
    default:
        return {};
    }
}

// Integers and floats are read directly. Every other type, including NULL and blobs, goes through
// its text form and textToNumber.
double argNumber(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default:
        return textToNumber(argText(v));
    }
}

void resultText(sqlite3_context* ctx, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes. That copy is needed because the QByteArray is
    // destroyed when this function returns.
    sqlite3_result_text(ctx, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// NULL, and text that is blank, stay without a value in a number column.
bool argEmpty(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    // Whitespace-only text counts as empty, so "  " becomes NULL in the numeric coercions instead
    // of 0.
    return type == SQLITE_NULL || (type == SQLITE_TEXT && argText(v).trimmed().isEmpty());
}

// jet_cdate returns canonical date text, or NULL when the value is not a readable date. The
// bad-date check in applyColumnRules depends on that NULL.
void fnCdate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QDateTime time = argDateTime(argv[0]);
    if (time.isValid())
        resultText(ctx, JetDate::canonical(time));
    else
        sqlite3_result_null(ctx);
}

// jet_format(value, pattern) formats a date value with a pattern; NULL stays NULL.
void fnFormat(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Fast path for the report patterns on a stored (canonical) date: a prefix.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_bytes(argv[0]) == 19) {
        const auto* value = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        int prefix = 0;
        if (pattern && std::strcmp(pattern, "yyyy") == 0)
            prefix = 4;
        else if (pattern && std::strcmp(pattern, "yyyy-mm") == 0)
            prefix = 7;
        else if (pattern && std::strcmp(pattern, "yyyy-mm-dd") == 0)
            prefix = 10;
        // The prefix is trusted only after isCanonical confirms the whole 19-byte text. Anything
        // else takes the general path below.
        if (prefix > 0 && JetDate::isCanonical(QString::fromLatin1(value, 19))) {
            sqlite3_result_text(ctx, value, prefix, SQLITE_TRANSIENT);
            return;
        }
    }
    const QDateTime time = argDateTime(argv[0]);
    if (!time.isValid()) {
        // A value that is not a date is returned unchanged, keeping its original SQLite type.
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    resultText(ctx, JetDate::format(time, argText(argv[1])));
}

// jet_single: empty input gives NULL. Otherwise the number is rounded to float precision but
// stored as a double.
void fnSingle(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (argEmpty(argv[0]))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_double(ctx, static_cast<double>(static_cast<float>(argNumber(argv[0]))));
}

void fnDouble(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (argEmpty(argv[0]))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_double(ctx, argNumber(argv[0]));
}

// jet_integer: empty input gives NULL. Integers pass through unchanged, and everything else is
// rounded by roundHalfAway to zero decimals.
void fnInteger(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (argEmpty(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    }
    const double rounded = roundHalfAway(argNumber(argv[0]), 0);
    // Infinite or NaN results store 0 instead of casting a non-finite double to an integer.
    sqlite3_result_int64(ctx, std::isfinite(rounded) ? static_cast<sqlite3_int64>(rounded) : 0);
}

// jet_bit: NULL stays NULL, and numbers give 1 when nonzero. For text the ok flag is ignored, so
// unrecognized text stores 0.
void fnBit(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_int(ctx, sqlite3_value_double(argv[0]) != 0.0 ? 1 : 0);
        return;
    default: {
        bool ok = false;
        sqlite3_result_int(ctx, textIsTrue(argText(argv[0]), &ok) ? 1 : 0);
        return;
    }
    }
}

// ---- Column rules --------------------------------------------------------

// The coercion of NEW.column for a declared type; empty when the type needs none.
QString coercion(const QString& declType, const QString& column)
{
    const QString value = QStringLiteral("NEW.") + sqlName(column);
    switch (renderOf(declType.toUpper())) {
    case Render::DateTime:
        return QStringLiteral("jet_cdate(") + value + u')';
    case Render::Single:
        return QStringLiteral("jet_single(") + value + u')';
    case Render::Double:
        // DEC types such as DECIMAL render as Double but are coerced with jet_integer, so they
        // store whole numbers. NUMERIC, CURRENCY and MONEY use jet_double.
        if (declType.toUpper().contains(u"DEC"))
            return QStringLiteral("jet_integer(") + value + u')';
        return QStringLiteral("jet_double(") + value + u')';
    case Render::Integer:
        return QStringLiteral("jet_integer(") + value + u')';
    case Render::Bit:
        return QStringLiteral("jet_bit(") + value + u')';
    // Text and untyped columns get no coercion, and a table whose columns are all like that gets
    // no triggers.
    default:
        return {};
    }
}

// Splits the column list of a CREATE TABLE statement at its top-level commas.
bool splitCreate(const QString& sql, QString* head, QStringList* parts, QString* tail)
{
    // The first '(' opens the column list. head is the text before it and tail is the text after
    // its matching ')'. Depth and quote tracking stop commas inside DECIMAL(10,2), CHECK(...) or
    // quoted names from splitting. Example: "CREATE TABLE t (a INT, b DECIMAL(10,2))" gives head
    // "CREATE TABLE t ", parts "a INT" and " b DECIMAL(10,2)", and an empty tail.
    const qsizetype open = sql.indexOf(u'(');
    if (open < 0)
        return false;
    int depth = 0;
    QChar quote;
    qsizetype start = open + 1;
    // The loop starts on the '(' itself, so depth becomes 1 and only commas at that depth split.
    for (qsizetype i = open; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Inside a quote every character is skipped until the closing character. A bracket quote
        // closes with ']'.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
        } else if (c == u'[') {
            quote = u']';
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth == 0) {
                parts->append(sql.mid(start, i - start));
                *head = sql.left(open);
                *tail = sql.mid(i + 1);
                return true;
            }
        } else if (c == u',' && depth == 1) {
            parts->append(sql.mid(start, i - start));
            start = i + 1;
        }
    }
    // Unbalanced parentheses or an unclosed quote fail here.
    return false;
}

// Splits one column definition into its name and the position range of its type.
bool columnDefinition(const QString& def, QString* name, qsizetype* typeStart, qsizetype* typeEnd)
{
    qsizetype i = 0;
    while (i < def.size() && def[i].isSpace())
        ++i;
    if (i >= def.size())
        return false;
    const QChar first = def[i];
    qsizetype nameEnd;
    // A quoted name runs to its closing character and is returned without the quotes. An unquoted
    // name runs to the first whitespace.
    if (first == u'"' || first == u'`' || first == u'[') {
        const QChar close = first == u'[' ? u']' : first;
        nameEnd = def.indexOf(close, i + 1);
        if (nameEnd < 0)
            return false;
        *name = def.mid(i + 1, nameEnd - i - 1);
        ++nameEnd;
    } else {
        nameEnd = i;
        while (nameEnd < def.size() && !def[nameEnd].isSpace())
            ++nameEnd;
        *name = def.mid(i, nameEnd - i);
    }
    // The type: words and one parenthesized group up to the first constraint keyword.
    static const QStringList constraints = {QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"),
        QStringLiteral("NOT"), QStringLiteral("NULL"), QStringLiteral("UNIQUE"),
        QStringLiteral("CHECK"), QStringLiteral("DEFAULT"), QStringLiteral("COLLATE"),
        QStringLiteral("REFERENCES"), QStringLiteral("GENERATED"), QStringLiteral("AS")};
    // Example: " b DECIMAL(10,2) NOT NULL" gives name "b" and a type range covering
    // "DECIMAL(10,2)", which stops at NOT. A column with no type leaves typeStart equal to
    // typeEnd.
    qsizetype p = nameEnd;
    while (p < def.size() && def[p].isSpace())
        ++p;
    *typeStart = p;
    *typeEnd = p;
    while (p < def.size()) {
        while (p < def.size() && def[p].isSpace())
            ++p;
        if (p >= def.size())
            break;
        if (def[p] == u'(') {
            // A parenthesized group runs to the first ')' and is not nested, which is enough for
            // sizes such as (10,2).
            const qsizetype close = def.indexOf(u')', p);
            if (close < 0)
                return false;
            p = close + 1;
            *typeEnd = p;
            continue;
        }
        qsizetype wordEnd = p;
        while (wordEnd < def.size() && (def[wordEnd].isLetterOrNumber() || def[wordEnd] == u'_'))
            ++wordEnd;
        // Any character that is not part of a word, such as a leftover comma or quote, ends the
        // type.
        if (wordEnd == p)
            break;
        if (constraints.contains(def.mid(p, wordEnd - p).toUpper()))
            break;
        p = wordEnd;
        *typeEnd = p;
    }
    return true;
}

// Lets types be compared while ignoring case and spacing, e.g. "decimal (10, 2)" and
// "DECIMAL(10,2)" both become "DECIMAL(10,2)".
QString normalizedType(const QString& type)
{
    QString t = type.simplified().toUpper();
    t.remove(u' ');
    return t;
}

} // namespace

// ---- Database ----------------------------------------------------------------

Database::Database() = default;

// Destruction finalizes any open query and closes the connection.
Database::~Database() { close(); }

void Database::setError(const QString& message) { m_error = message; }

bool Database::open(const QString& path)
{
    // Any earlier connection and query are closed first, so a failed open always leaves the object
    // closed.
    close();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        setError(QStringLiteral("数据库文件不存在：") + path);
        return false;
    }
    if (info.size() == 0) {
        setError(QStringLiteral("数据库文件是空的：") + path);
        return false;
    }
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            setError(QStringLiteral("数据库文件无法读取：") + path);
            return false;
        }
        // Checking the 16-byte SQLite header rejects other files before the SQLite library opens
        // them.
        if (file.read(16) != QByteArray("SQLite format 3\0", 16)) {
            setError(QStringLiteral("不是本程序的数据库文件：") + path);
            return false;
        }
    }
    const QByteArray file = path.toUtf8();
    // Read-only first: a file that is not our database is never written.
    sqlite3* probe = nullptr;
    // The probe opens the file read-only, and only a file that contains the expected table is
    // reopened for writing below.
    int rc = sqlite3_open_v2(file.constData(), &probe, SQLITE_OPEN_READONLY, nullptr);
    bool ours = false;
    if (rc == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(probe,
            "select count(*) from sqlite_master where type='table' and name='记录'", -1, &stmt,
            nullptr);
        if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            ours = sqlite3_column_int(stmt, 0) > 0;
        if (rc != SQLITE_OK || !ours)
            setError(QStringLiteral("不是本程序的数据库文件：") + QString::fromUtf8(sqlite3_errmsg(probe)));
        // Finalizing runs on every path. When prepare failed, stmt is null and finalizing it does
        // nothing.
        sqlite3_finalize(stmt);
    } else {
        setError(QStringLiteral("数据库打开失败：") + QString::fromUtf8(sqlite3_errstr(rc)));
    }
    // The probe connection is closed whether or not the check passed.
    sqlite3_close_v2(probe);
    if (!ours)
        return false;

    // applyColumnRules runs after openConnection because the rule triggers it may create call the
    // functions that configure registers.
    return openConnection(path, SQLITE_OPEN_READWRITE, QStringLiteral("数据库打开失败：")) && applyColumnRules();
}

bool Database::create(const QString& path)
{
    close();
    if (QFileInfo::exists(path)) {
        setError(QStringLiteral("文件已存在：") + path);
        return false;
    }
    if (openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE,
                QStringLiteral("数据库创建失败："))) {
        return true;
    }
    // If creation fails partway, the file it may have left is removed, so a later create at this
    // path is not refused.
    QFile::remove(path);
    return false;
}

bool Database::openConnection(const QString& path, int flags, const QString& failure)
{
    // On failure sqlite3_open_v2 can still hand back a handle, so it is closed below either way.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        setError(failure + QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return false;
    }
    if (!configure()) {
        // The configure message is saved and restored around close, so lastError reports why
        // configuration failed.
        const QString error = m_error;
        close();
        setError(error);
        return false;
    }
    return true;
}

bool Database::configure()
{
    // A locked database is retried for up to 2000 ms before a statement fails with SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 2000);
    sqlite3_extended_result_codes(m_db, 1);
    // "name" is always a name: a missing column must fail, not read as a text
    // (the start-up probes a column with "Select [备注] from [存单]").
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    registerFunctions();
    // recursive_triggers stays off because each rule trigger updates its own table from inside an
    // AFTER UPDATE trigger. With recursion off, and with the WHEN clause false once values are
    // coerced, that update does not start a loop.
    return exec(QStringLiteral("PRAGMA journal_mode=WAL")) && exec(QStringLiteral("PRAGMA synchronous=FULL"))
        && exec(QStringLiteral("PRAGMA foreign_keys=OFF"))
        && exec(QStringLiteral("PRAGMA recursive_triggers=OFF"));
}

void Database::registerFunctions()
{
    struct Fn {
        const char* name;
        int args;
        void (*call)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    // Only deterministic functions are flagged as such. jet_cdate and jet_format can read the
    // current year, so the same input can give a different result.
    static const Fn functions[] = {
        {"jet_cdate", 1, fnCdate, false}, // month-day texts read the current year
        {"jet_format", 2, fnFormat, false},
        {"jet_single", 1, fnSingle, true},
        {"jet_double", 1, fnDouble, true},
        {"jet_integer", 1, fnInteger, true},
        {"jet_bit", 1, fnBit, true},
    };
    for (const Fn& fn : functions) {
        const int flags = SQLITE_UTF8 | (fn.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(m_db, fn.name, fn.args, flags, nullptr, fn.call, nullptr, nullptr, nullptr);
    }
}

// The query statement is finalized before the connection is closed.
void Database::close()
{
    closeQuery();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool Database::isOpen() const { return m_db != nullptr; }

// Runs exactly one statement, stepping through and discarding any rows. Text after the statement
// other than ';' and whitespace is rejected, so a second statement fails instead of being silently
// skipped.
bool Database::exec(const QString& sqlite)
{
    if (!m_db) {
        setError(QStringLiteral("数据库未打开"));
        return false;
    }
    const QByteArray sql = sqlite.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql.constData(), static_cast<int>(sql.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        setError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        return false;
    }
    // SQL that is only whitespace or comments prepares to a null statement.
    if (!stmt) {
        setError(QStringLiteral("空语句"));
        return false;
    }
    for (const char* p = tail; p && *p; ++p) {
        if (*p != ';' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
            sqlite3_finalize(stmt);
            setError(QStringLiteral("语句后面还有多余的内容：") + QString::fromUtf8(p));
            return false;
        }
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        setError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_finalize(stmt);
        return false;
    }
    // Only writing statements that begin with "insert" update m_lastInsertId. Later UPDATE or DDL
    // statements therefore keep the id of the last inserted row.
    const bool inserted = sqlite3_stmt_readonly(stmt) == 0
        && sqlite.trimmed().startsWith(QLatin1String("insert"), Qt::CaseInsensitive);
    sqlite3_finalize(stmt);
    if (inserted)
        m_lastInsertId = sqlite3_last_insert_rowid(m_db);
    return true;
}

bool Database::execute(const QString& statement)
{
    // The statement is written in the translated dialect. An ALTER COLUMN cannot be expressed in
    // SQLite, so it is handled by the table rebuild instead.
    const JetTranslation t = translateJet(statement);
    if (t.kind == JetTranslation::Kind::AlterColumn)
        return runAlterColumn(t.table, t.column, t.type);
    if (!exec(t.sql))
        return false;
    // A new table or column gets its rules at once.
    const QString head = t.sql.trimmed().left(12).toUpper();
    if (head.startsWith(QLatin1String("CREATE TABLE")) || head.startsWith(QLatin1String("ALTER TABLE")))
        return applyColumnRules();
    return true;
}

// Runs a multi-statement SQLite script as written, with no translation. sqlite3_exec stops at the
// first failing statement, and the statements before it stay applied.
bool Database::executeScript(const QString& sqliteScript)
{
    if (!m_db) {
        setError(QStringLiteral("数据库未打开"));
        return false;
    }
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sqliteScript.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // SQLite allocates the message, so it is released with sqlite3_free after it is copied
        // into m_error.
        setError(message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_free(message);
        return false;
    }
    // The script may have created or altered tables, so the rules are refreshed every time.
    return applyColumnRules();
}

// ---- Column rules ------------------------------------------------------------

bool Database::applyColumnRules()
{
    // Builds the wanted set of rule triggers from the current schema and compares it with the
    // existing jet_rules_ triggers by name and by SQL text. Only the differences are applied,
    // all-or-nothing inside savepoint jet_rules, so a second call on an unchanged schema does
    // nothing. Each table with at least one coerced column gets an insert trigger and an update
    // trigger.
    if (!m_db) {
        setError(QStringLiteral("数据库未打开"));
        return false;
    }
    // Wanted triggers by name.
    QStringList names;
    QStringList sqls;
    QStringList tables;
    {
        sqlite3_stmt* stmt = nullptr;
        // The prepare result is not checked; a failed prepare leaves stmt null, and the loop is
        // skipped. SQLite's internal sqlite_ tables are excluded.
        sqlite3_prepare_v2(m_db,
            "select name from sqlite_master where type='table' and name not like 'sqlite\\_%' escape '\\'",
            -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    for (const QString& table : tables) {
        QStringList columns;
        QStringList values;
        sqlite3_stmt* stmt = nullptr;
        const QByteArray pragma = (QStringLiteral("PRAGMA table_info(") + sqlName(table) + u')').toUtf8();
        sqlite3_prepare_v2(m_db, pragma.constData(), -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            const QString column = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
            const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
            const bool key = sqlite3_column_int(stmt, 5) != 0;
            const QString value = key ? QString() : coercion(type, column);
            if (value.isEmpty())
                continue;
            columns << column;
            values << value;
        }
        sqlite3_finalize(stmt);
        if (columns.isEmpty())
            continue;
        QStringList sets;
        QStringList changed;
        QStringList badDates;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QString col = sqlName(columns[i]);
            // For a DATE column d and an INT column n, this builds SET
            // d=jet_cdate(NEW.d),n=jet_integer(NEW.n) and WHEN NEW.d IS NOT jet_cdate(NEW.d) OR
            // NEW.n IS NOT jet_integer(NEW.n), with names quoted by sqlName. IS NOT treats NULLs
            // as equal, so the trigger fires only when a value would actually change.
            sets << col + u'=' + values[i];
            changed << QStringLiteral("NEW.") + col + QStringLiteral(" IS NOT ") + values[i];
            // A date is rejected when jet_cdate gives NULL for non-blank input. NULL input leaves
            // trim() NULL and blank text compares equal to '', so neither one raises.
            if (values[i].startsWith(QLatin1String("jet_cdate(")))
                badDates << u'(' + values[i] + QStringLiteral(" IS NULL AND trim(NEW.") + col
                        + QStringLiteral(")<>'')");
        }
        QString body;
        if (!badDates.isEmpty())
            body += QStringLiteral(" SELECT RAISE(ABORT,'类型不匹配：日期格式不正确') WHERE ")
                + badDates.join(QStringLiteral(" OR ")) + u';';
        body += QStringLiteral(" UPDATE ") + sqlName(table) + QStringLiteral(" SET ")
            + sets.join(u',') + QStringLiteral(" WHERE rowid=NEW.rowid;");
        const QString when = QStringLiteral(" WHEN ") + changed.join(QStringLiteral(" OR "));
        for (const char* event : {"INSERT", "UPDATE"}) {
            // Names take the form prefix, event, '_', table, e.g. jet_rules_insert_t for table t.
            const QString name = QLatin1String(triggerPrefix) + QString::fromLatin1(event).toLower() + u'_' + table;
            names << name;
            // SQLite stores the CREATE text as written. That text is compared with sqlite_master
            // below, so it must be built the same way each time for unchanged triggers to be left
            // alone.
            sqls << QStringLiteral("CREATE TRIGGER ") + sqlName(name) + QStringLiteral(" AFTER ")
                    + QLatin1String(event) + QStringLiteral(" ON ") + sqlName(table) + when
                    + QStringLiteral(" BEGIN") + body + QStringLiteral(" END");
        }
    }
    // Existing rule triggers; only those that differ are replaced.
    QStringList existingNames;
    QStringList existingSqls;
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(m_db,
            "select name, sql from sqlite_master where type='trigger' and name like 'jet\\_rules\\_%' escape '\\'",
            -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            existingNames << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            existingSqls << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        }
        sqlite3_finalize(stmt);
    }
    QStringList work;
    // Triggers that are no longer wanted, or whose text differs, are dropped. All drops come
    // before all creates in work, so a changed trigger is dropped before it is recreated.
    for (qsizetype i = 0; i < existingNames.size(); ++i) {
        const qsizetype wanted = names.indexOf(existingNames[i]);
        if (wanted < 0 || sqls[wanted] != existingSqls[i])
            work << QStringLiteral("DROP TRIGGER ") + sqlName(existingNames[i]);
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        const qsizetype existing = existingNames.indexOf(names[i]);
        if (existing < 0 || existingSqls[existing] != sqls[i])
            work << sqls[i];
    }
    if (work.isEmpty())
        return true;
    // A savepoint works both inside and outside a transaction the caller has open.
    if (!exec(QStringLiteral("SAVEPOINT jet_rules")))
        return false;
    for (const QString& sql : work) {
        if (!exec(sql)) {
            const QString error = m_error;
            // Undoes any triggers already dropped or created in this pass, then removes the
            // savepoint.
            exec(QStringLiteral("ROLLBACK TO jet_rules"));
            exec(QStringLiteral("RELEASE jet_rules"));
            setError(error);
            return false;
        }
    }
    return exec(QStringLiteral("RELEASE jet_rules"));
}

bool Database::runAlterColumn(const QString& table, const QString& column, const QString& type)
{
    // Changes one column's declared type by rebuilding its table. The rows are copied into a
    // temporary table built from an edited CREATE statement, the old table is dropped and the new
    // one renamed, then the AUTOINCREMENT counter, indexes and user triggers are restored and the
    // rules reapplied, all inside savepoint jet_alter.
    if (!m_db) {
        setError(QStringLiteral("数据库未打开"));
        return false;
    }
    closeQuery(); // a pending read would lock the table against DROP
    const QString newType = jetDeclaredType(type);

    QString realTable;
    QString createSql;
    QStringList extras; // indexes and non-rule triggers, recreated after the rebuild
    {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray name = table.toUtf8();
        // The name is matched case-insensitively. realTable keeps the stored spelling, and that
        // spelling is used in all later SQL.
        sqlite3_prepare_v2(m_db,
            "select name, sql from sqlite_master where type='table' and name=?1 collate nocase", -1,
            &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            realTable = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            createSql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        }
        sqlite3_finalize(stmt);
    }
    if (realTable.isEmpty()) {
        setError(QStringLiteral("表不存在：") + table);
        return false;
    }
    QString head;
    QString tail;
    QStringList defs;
    if (!splitCreate(createSql, &head, &defs, &tail)) {
        setError(QStringLiteral("无法读取表的定义：") + table);
        return false;
    }
    QStringList columnNames;
    bool found = false;
    // Definitions are edited in place through the reference, so the changed one goes into the new
    // CREATE statement.
    for (QString& def : defs) {
        QString name;
        qsizetype typeStart = 0;
        qsizetype typeEnd = 0;
        if (!columnDefinition(def, &name, &typeStart, &typeEnd))
            continue;
        const QString upperFirst = name.toUpper();
        // Table constraints are recognized by their first word and skipped for the column list.
        // They stay in defs, so the new table keeps them.
        if (upperFirst == u"CONSTRAINT" || upperFirst == u"PRIMARY" || upperFirst == u"UNIQUE"
            || upperFirst == u"CHECK" || upperFirst == u"FOREIGN")
            continue; // a table constraint, not a column
        columnNames << name;
        if (name.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        found = true;
        // When the type already matches, ignoring case and spaces, the method returns true and
        // runs nothing.
        if (normalizedType(def.mid(typeStart, typeEnd - typeStart)) == normalizedType(newType))
            return true; // already of that type: nothing to do
        // The new type replaces the old range. A space is added when the next character is not
        // whitespace. Example: " b NOT NULL" has an empty type range at N, so the new type REAL
        // gives " b REAL NOT NULL".
        def = def.left(typeStart) + newType + (typeEnd < def.size() && !def[typeEnd].isSpace() ? u" " : u"")
            + def.mid(typeEnd);
    }
    if (!found) {
        setError(QStringLiteral("列不存在：") + column);
        return false;
    }
    {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray name = realTable.toUtf8();
        // Automatic indexes for UNIQUE and PRIMARY KEY have no SQL and come back with the new
        // CREATE statement. Rule triggers are excluded because applyColumnRules rebuilds them.
        sqlite3_prepare_v2(m_db,
            "select sql from sqlite_master where tbl_name=?1 and type in ('index','trigger') "
            "and sql is not null and name not like 'jet\\_rules\\_%' escape '\\'",
            -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            extras << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    const QString temp = realTable + QStringLiteral("__jet_alter");
    QStringList quotedColumns;
    for (const QString& name : columnNames)
        quotedColumns << sqlName(name);
    const QString columnList = quotedColumns.join(u',');
    // Reads the old table's AUTOINCREMENT counter. Dropping the table deletes that counter's row,
    // so it is kept in a temp table until the rename.
    const QString sequence = QStringLiteral("select seq from sqlite_sequence where name=") + sqlLiteral(realTable);

    QStringList steps;
    // The new table takes the temporary name. head is not reused, while tail keeps any options
    // after the column list.
    steps << QStringLiteral("CREATE TABLE ") + sqlName(temp) + QStringLiteral(" (") + defs.join(u',') + u')' + tail;
    // Only real columns are copied, named the same way in both lists, so values land by name.
    steps << QStringLiteral("INSERT INTO ") + sqlName(temp) + QStringLiteral(" (") + columnList
            + QStringLiteral(") SELECT ") + columnList + QStringLiteral(" FROM ") + sqlName(realTable);
    steps << QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS jet_alter_seq(seq INTEGER)");
    steps << QStringLiteral("DELETE FROM temp.jet_alter_seq");
    const bool autoincrement = createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    if (autoincrement)
        steps << QStringLiteral("INSERT INTO temp.jet_alter_seq ") + sequence;
    steps << QStringLiteral("DROP TABLE ") + sqlName(realTable);
    steps << QStringLiteral("ALTER TABLE ") + sqlName(temp) + QStringLiteral(" RENAME TO ") + sqlName(realTable);
    if (autoincrement) {
        // The sequence keeps the higher of the old counter and the copied IDs.
        steps << QStringLiteral("UPDATE sqlite_sequence SET seq=max(seq,(select ifnull(max(seq),0) from "
                                "temp.jet_alter_seq)) WHERE name=")
                + sqlLiteral(realTable);
        // Renaming carries the counter that the copy created. An empty table has no copied rows
        // and no counter row, so this insert restores the old value. Example: old counter 50 gives
        // a next id of 51.
        steps << QStringLiteral("INSERT INTO sqlite_sequence(name,seq) SELECT ") + sqlLiteral(realTable)
                + QStringLiteral(",seq FROM temp.jet_alter_seq WHERE NOT EXISTS (select 1 from "
                                 "sqlite_sequence where name=")
                + sqlLiteral(realTable) + u')';
    }
    // Indexes and triggers are recreated after the rename because their SQL names the table by its
    // original name.
    steps << extras;
    steps << QStringLiteral("DROP TABLE temp.jet_alter_seq");

    // The INSERT ... SELECT step goes through exec and moves m_lastInsertId. It is restored so the
    // caller's last insert id is unaffected.
    const qint64 lastId = m_lastInsertId;
    if (!exec(QStringLiteral("SAVEPOINT jet_alter")))
        return false;
    for (const QString& step : steps) {
        if (!exec(step)) {
            const QString error = m_error;
            exec(QStringLiteral("ROLLBACK TO jet_alter"));
            exec(QStringLiteral("RELEASE jet_alter"));
            m_lastInsertId = lastId;
            setError(error);
            return false;
        }
    }
    m_lastInsertId = lastId;
    // Dropping the old table also dropped its rule triggers. Rebuilding them for the new types
    // happens inside the savepoint, so a failure undoes the whole rebuild.
    if (!applyColumnRules()) {
        const QString error = m_error;
        exec(QStringLiteral("ROLLBACK TO jet_alter"));
        exec(QStringLiteral("RELEASE jet_alter"));
        setError(error);
        return false;
    }
    return exec(QStringLiteral("RELEASE jet_alter"));
}

// ---- Record set ----------------------------------------------------------------

bool Database::openQuery(const QString& statement)
{
    // Only one record set exists at a time, and opening a query ends the previous one. Only
    // statements that translate to Kind::Sql are accepted.
    closeQuery();
    if (!m_db) {
        setError(QStringLiteral("数据库未打开"));
        return false;
    }
    const JetTranslation t = translateJet(statement);
    if (t.kind != JetTranslation::Kind::Sql) {
        setError(QStringLiteral("不是查询语句"));
        return false;
    }
    const QByteArray sql = t.sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), static_cast<int>(sql.size()), &m_query, &tail) != SQLITE_OK) {
        setError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        closeQuery();
        return false;
    }
    // Empty SQL prepares to a null statement, which leaves nothing to finalize.
    if (!m_query) {
        setError(QStringLiteral("空语句"));
        return false;
    }
    for (const char* p = tail; p && *p; ++p) {
        if (*p != ';' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
            setError(QStringLiteral("语句后面还有多余的内容：") + QString::fromUtf8(p));
            closeQuery();
            return false;
        }
    }
    const int count = sqlite3_column_count(m_query);
    m_declTypes.clear();
    for (int i = 0; i < count; ++i) {
        // m_columns is empty here because closeQuery cleared it above. Declared types are
        // uppercased for renderOf, and expression columns get an empty type.
        m_columns << QString::fromUtf8(sqlite3_column_name(m_query, i));
        const char* decl = sqlite3_column_decltype(m_query, i);
        m_declTypes << (decl ? QString::fromUtf8(decl).toUpper() : QString());
    }
    m_atEnd = false;
    // The first row is fetched at once, so atEnd is accurate straight after opening. An empty
    // result is a success with atEnd true, while a failing first step fails the open.
    if (!fetchRow() && m_failed) {
        closeQuery();
        return false;
    }
    return true;
}

// Steps once and copies the row into m_row, so accessors keep working until the next step.
// m_failed tells an error apart from the normal end of rows.
bool Database::fetchRow()
{
    m_row.clear();
    m_failed = false;
    if (!m_query) {
        m_atEnd = true;
        return false;
    }
    const int rc = sqlite3_step(m_query);
    if (rc != SQLITE_ROW) {
        m_atEnd = true;
        if (rc != SQLITE_DONE) {
            setError(QString::fromUtf8(sqlite3_errmsg(m_db)));
            m_failed = true;
        }
        return false;
    }
    const int count = static_cast<int>(m_columns.size());
    m_row.resize(count);
    for (int i = 0; i < count; ++i) {
        Field& f = m_row[i];
        f.declType = m_declTypes.value(i);
        switch (sqlite3_column_type(m_query, i)) {
        case SQLITE_INTEGER:
            f.value = QVariant(static_cast<qint64>(sqlite3_column_int64(m_query, i)));
            break;
        case SQLITE_FLOAT:
            f.value = QVariant(sqlite3_column_double(m_query, i));
            break;
        case SQLITE_NULL:
            f.value = QVariant();
            break;
        // Text and blobs are copied as UTF-8 text using the explicit byte length.
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_query, i));
            f.value = QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_query, i)));
            break;
        }
        }
    }
    m_atEnd = false;
    return true;
}

bool Database::atEnd() const { return m_atEnd; }

// Does nothing at the end, so a finished statement is never stepped again.
void Database::moveNext()
{
    if (!m_atEnd)
        fetchRow();
}

bool Database::find(const QString& criterion)
{
    // Accepts only criteria of the form column='value' with embedded quotes doubled, e.g.
    // [Name]='O''Brien' looks for O'Brien in column [Name]. The search starts at the current row
    // and compares rendered text exactly, and no match leaves the record set at its end.
    const qsizetype eq = criterion.indexOf(QLatin1String("='"));
    if (eq < 0 || !criterion.trimmed().endsWith(u'\'')) {
        setError(QStringLiteral("查找条件不正确：") + criterion);
        return false;
    }
    const QString column = criterion.left(eq).trimmed();
    const QString trimmed = criterion.trimmed();
    QString wanted = trimmed.mid(trimmed.indexOf(QLatin1String("='")) + 2);
    wanted.chop(1);
    wanted.replace(QLatin1String("''"), QLatin1String("'"));
    const int index = columnIndex(column);
    if (index < 0) {
        setError(QStringLiteral("列不存在：") + column);
        // An unknown column also moves to the end, so a failed find never leaves a row current.
        while (!m_atEnd)
            fetchRow();
        return false;
    }
    while (!m_atEnd) {
        if (text(index) == wanted)
            return true;
        fetchRow();
    }
    return false;
}

void Database::closeQuery()
{
    // Resets all record-set state. With atEnd true, the field accessors return their empty or zero
    // defaults.
    if (m_query) {
        sqlite3_finalize(m_query);
        m_query = nullptr;
    }
    m_columns.clear();
    m_declTypes.clear();
    m_row.clear();
    m_atEnd = true;
}

int Database::columnIndex(const QString& column) const
{
    QString name = column.trimmed();
    // One pair of brackets is stripped and the match ignores case. If nothing matches, the part
    // after the last dot is tried, so "t.Amount" finds a result column named Amount.
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        return columnIndex(name.mid(dot + 1));
    return -1;
}

const Database::Field* Database::field(int index) const
{
    // Returns null when there is no current row or the index is out of range, including -1 from
    // columnIndex. Every accessor maps null to its default.
    if (m_atEnd || index < 0 || index >= m_row.size())
        return nullptr;
    return &m_row[index];
}

QString Database::text(const QString& column) const { return text(columnIndex(column)); }

QString Database::text(int index) const
{
    const Field* f = field(index);
    return f ? renderText(f->value, f->declType) : QString();
}

double Database::number(const QString& column) const { return number(columnIndex(column)); }

double Database::number(int index) const
{
    const Field* f = field(index);
    if (!f || f->value.isNull())
        return 0.0;
    // Date text in a date column becomes a serial through toOleDate, and bit text becomes 1 or 0.
    // Everything else goes through valueToNumber.
    if (renderOf(f->declType) == Render::DateTime && f->value.typeId() == QMetaType::QString)
        return JetDate::toOleDate(valueToDateTime(f->value));
    if (renderOf(f->declType) == Render::Bit && f->value.typeId() == QMetaType::QString) {
        bool ok = false;
        return textIsTrue(f->value.toString(), &ok) ? 1.0 : 0.0;
    }
    return valueToNumber(f->value);
}

int Database::integer(const QString& column) const { return integer(columnIndex(column)); }

int Database::integer(int index) const
{
    const Field* f = field(index);
    if (!f || f->value.isNull())
        return 0;
    if (f->value.typeId() == QMetaType::LongLong) {
        const qint64 v = f->value.toLongLong();
        // 64-bit values are clamped to the int range, e.g. 3000000000 gives INT_MAX (2147483647).
        return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    }
    // Plain text goes through textToInt. Date and bit text, and doubles, go through number() and
    // truncToInt.
    if (f->value.typeId() == QMetaType::QString && renderOf(f->declType) != Render::DateTime
        && renderOf(f->declType) != Render::Bit)
        return textToInt(f->value.toString());
    return truncToInt(number(index));
}

double Database::single(const QString& column) const { return single(columnIndex(column)); }

// The value keeps only float precision, matching what jet_single stores.
double Database::single(int index) const { return static_cast<double>(static_cast<float>(number(index))); }

QDateTime Database::dateTime(const QString& column) const { return dateTime(columnIndex(column)); }

QDateTime Database::dateTime(int index) const
{
    const Field* f = field(index);
    // Takes no account of the declared type: any numeric field is read as a date serial.
    return f ? valueToDateTime(f->value) : QDateTime();
}

int Database::columnCount() const { return static_cast<int>(m_columns.size()); }

QString Database::columnName(int index) const { return m_columns.value(index); }

qint64 Database::lastInsertId() const { return m_lastInsertId; }

QString Database::lastError() const { return m_error; }

// ---- Transactions ----------------------------------------------------------------

bool Database::begin() { return exec(QStringLiteral("BEGIN IMMEDIATE")); }

bool Database::commit() { return exec(QStringLiteral("COMMIT")); }

void Database::rollback()
{
    // Runs only when a transaction is open. It keeps the error of the statement that led to the
    // rollback, not any error from ROLLBACK itself.
    if (m_db && !sqlite3_get_autocommit(m_db)) {
        const QString error = m_error;
        exec(QStringLiteral("ROLLBACK"));
        m_error = error;
    }
}

bool Database::inTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }

// The savepoint name is quoted by sqlName, so any text can be used as a name.
bool Database::savepoint(const QString& name) { return exec(QStringLiteral("SAVEPOINT ") + sqlName(name)); }

bool Database::releaseSavepoint(const QString& name)
{
    return exec(QStringLiteral("RELEASE ") + sqlName(name));
}

void Database::rollbackToSavepoint(const QString& name)
{
    // Rolling back to a savepoint keeps it open; releasing it afterwards
    // removes it without undoing anything more.
    const QString error = m_error;
    exec(QStringLiteral("ROLLBACK TO ") + sqlName(name));
    exec(QStringLiteral("RELEASE ") + sqlName(name));
    m_error = error;
}
