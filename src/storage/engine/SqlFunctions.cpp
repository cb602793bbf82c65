/*
 * SQL functions that let translated Jet statements run on SQLite: each call turns its
 * sqlite3_value arguments into Qt values, does the work in Jet's terms and hands the answer back
 * through one of the result helpers. jet_cdate and jet_format read dates through argDateTime,
 * which takes numbers as OLE dates and parses text with the current year, and jet_format skips
 * that parse for the common prefix patterns on canonical text. jet_coerce applies a ColumnRule to
 * a computed value and turns a refusal into an SQL error. registerJetFunctions must run on each
 * connection before a translated statement that calls these functions is prepared.
 */
#include "storage/engine/SqlFunctions.h"

#include "common/Clock.h"
#include "common/Numbers.h"
#include "storage/engine/ColumnRules.h"
#include "storage/engine/JetDate.h"

#include <sqlite3.h>

#include <cstring>

namespace {

QString argText(sqlite3_value* v)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    // The byte count keeps any embedded NUL bytes; a NULL argument gives a null QString.
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(v)) : QString();
}

// Integers and reals are read as OLE dates and text is parsed by JetDate with the current year;
// NULL and blobs give an invalid QDateTime.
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

// Blobs fall into the default case and come back as text.
QVariant argValue(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL:
        return {};
    default:
        return QVariant(argText(v));
    }
}

void resultText(sqlite3_context* ctx, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local QByteArray is gone when this
    // function returns.
    sqlite3_result_text(ctx, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// Only LongLong, Double and QString are passed on; a value of any other type, including an invalid
// QVariant, becomes SQL NULL.
void resultValue(sqlite3_context* ctx, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
        sqlite3_result_int64(ctx, value.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_result_double(ctx, value.toDouble());
        break;
    case QMetaType::QString:
        resultText(ctx, value.toString());
        break;
    default:
        sqlite3_result_null(ctx);
        break;
    }
}

// 2016-05-03 09:30:05, checked byte by byte: the report queries call
// format() once per row, so this path must not allocate.
bool isCanonicalBytes(const unsigned char* s, int size)
{
    // Each 'd' in the shape stands for one ASCII digit and every other byte must match exactly, so
    // a value one byte short or with a slash for a dash fails.
    static const char shape[] = "dddd-dd-dd dd:dd:dd";
    if (size != 19)
        return false;
    for (int i = 0; i < 19; ++i) {
        if (shape[i] == 'd' ? (s[i] < '0' || s[i] > '9') : s[i] != static_cast<unsigned char>(shape[i]))
            return false;
    }
    return true;
}

void fnCdate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QDateTime time = argDateTime(argv[0]);
    if (time.isValid())
        resultText(ctx, JetDate::canonical(time));
    else
        sqlite3_result_null(ctx);
}

void fnFormat(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The report patterns on a stored date are a prefix of it.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const unsigned char* value = sqlite3_value_text(argv[0]);
        const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        // Prefix lengths: "yyyy" keeps 4 bytes, "yyyy-mm" 7 and "yyyy-mm-dd" 10; any other pattern
        // leaves prefix at 0 and takes the full parse below.
        int prefix = 0;
        if (pattern && std::strcmp(pattern, "yyyy") == 0)
            prefix = 4;
        else if (pattern && std::strcmp(pattern, "yyyy-mm") == 0)
            prefix = 7;
        else if (pattern && std::strcmp(pattern, "yyyy-mm-dd") == 0)
            prefix = 10;
        if (prefix > 0 && isCanonicalBytes(value, sqlite3_value_bytes(argv[0]))) {
            // For a canonical 19-byte value and the pattern "yyyy-mm", the first 7 bytes are
            // returned as they stand, with no QDateTime built.
            sqlite3_result_text(ctx, reinterpret_cast<const char*>(value), prefix, SQLITE_TRANSIENT);
            return;
        }
    }
    const QDateTime time = argDateTime(argv[0]);
    if (!time.isValid()) {
        // A value that does not read as a date is passed back unchanged rather than as NULL.
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    resultText(ctx, JetDate::format(time, argText(argv[1])));
}

// Arguments are the value, the ColumnKind as an integer, the maximum length and the column name,
// which applyColumnRule receives along with the value.
void fnCoerce(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    ColumnRule rule;
    rule.kind = static_cast<ColumnKind>(sqlite3_value_int(argv[1]));
    rule.maxLength = sqlite3_value_int(argv[2]);
    QVariant value = argValue(argv[0]);
    QString error;
    if (!applyColumnRule(rule, value, argText(argv[3]), &error)) {
        const QByteArray message = error.toUtf8();
        // The rule's message becomes an SQL error, so the statement that called jet_coerce fails
        // rather than storing the value.
        sqlite3_result_error(ctx, message.constData(), static_cast<int>(message.size()));
        return;
    }
    resultValue(ctx, value);
}

} // namespace

void registerJetFunctions(sqlite3* db)
{
    struct Fn {
        const char* name;
        int args;
        void (*call)(sqlite3_context*, int, sqlite3_value**);
    };
    static const Fn functions[] = {
        {"jet_cdate", 1, fnCdate},
        {"jet_format", 2, fnFormat},
        {"jet_coerce", 4, fnCoerce},
    };
    // Month-day texts read the current year, so none is deterministic.
    for (const Fn& fn : functions)
        sqlite3_create_function_v2(db, fn.name, fn.args, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, fn.call,
                                   nullptr, nullptr, nullptr);
}
