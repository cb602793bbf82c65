/*
 * Turns a declared column type into a ColumnRule, then converts a bound value to what that kind of
 * column stores. columnRuleOf picks the kind from words in the upper-cased type text.
 * applyColumnRule passes nulls and Any columns through unchanged, checks text lengths, and turns
 * blank text into null for the other kinds. It then hands numbers to wholeNumber or to the float,
 * double, date and yes/no cases. Values are read through numberOf, so a qint64, a double and a
 * numeric text are all accepted, and textIsTrue handles yes/no texts.
 */
#include "storage/engine/ColumnRules.h"

#include "common/Clock.h"
#include "common/Numbers.h"
#include "storage/engine/JetDate.h"

#include <cfloat>
#include <cmath>

namespace {

// Reads the number between the first '(' and the ')' after it. "VARCHAR(50)" gives 50, while no
// brackets, a non-number, or a value of 0 or less gives 0, which means no limit.
int lengthOf(const QString& upperType)
{
    const qsizetype open = upperType.indexOf(u'(');
    const qsizetype close = upperType.indexOf(u')', open + 1);
    if (open < 0 || close < 0)
        return 0;
    bool ok = false;
    const int length = upperType.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
    return ok && length > 0 ? length : 0;
}

QString overflow(const QString& column)
{
    return QStringLiteral("数值溢出：字段 ") + column + QStringLiteral(" 放不下这个数");
}

// qint64 and double are taken as they are; anything else goes through its text, so a numeric
// string such as "12.5" counts as 12.5.
double numberOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return static_cast<double>(value.toLongLong());
    case QMetaType::Double:
        return value.toDouble();
    default:
        return textToNumber(value.toString());
    }
}

// Only a QString holding nothing but whitespace counts; a null or a number never does.
bool isBlankText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
}

// Whole numbers of a limited range, rounded half away from zero as Jet does.
bool wholeNumber(QVariant& value, double low, double high, const QString& column, QString* error)
{
    // A qint64 is only range-checked, never rounded, since it is already whole.
    if (value.typeId() == QMetaType::LongLong) {
        const qint64 v = value.toLongLong();
        if (static_cast<double>(v) < low || static_cast<double>(v) > high) {
            *error = overflow(column);
            return false;
        }
        return true;
    }
    const double number = numberOf(value);
    if (!std::isfinite(number)) {
        *error = overflow(column);
        return false;
    }
    // Example for Byte (0..255): 255.4 rounds to 255 and is stored as qint64 255, while 255.5
    // rounds to 256 and is refused.
    const double rounded = roundHalfAway(number, 0);
    if (rounded < low || rounded > high) {
        *error = overflow(column);
        return false;
    }
    value = QVariant(static_cast<qint64>(rounded));
    return true;
}

} // namespace

ColumnRule columnRuleOf(const QString& declaredType)
{
    const QString t = declaredType.toUpper();
    ColumnRule rule;
    if (t.isEmpty())
        return rule;
    // The order of these tests matters. "SMALLINT" and "TINYINT" also contain "INT", so Short and
    // Byte are tested before Integer, and "DECIMAL" is tested before the Double words.
    if (t.contains(u"BIT") || t.contains(u"BOOL") || t.contains(u"YESNO"))
        rule.kind = ColumnKind::Bit;
    else if (t.contains(u"DATE") || t.contains(u"TIME"))
        rule.kind = ColumnKind::DateTime;
    else if (t.contains(u"SINGLE") || t.contains(u"FLOAT") || t.contains(u"REAL"))
        rule.kind = ColumnKind::Single;
    else if (t.contains(u"DEC") || t.contains(u"NUMERIC"))
        rule.kind = ColumnKind::Decimal;
    else if (t.contains(u"DOUB") || t.contains(u"CURRENCY") || t.contains(u"MONEY"))
        rule.kind = ColumnKind::Double;
    else if (t.contains(u"SHORT") || t.contains(u"SMALLINT"))
        rule.kind = ColumnKind::Short;
    else if (t.contains(u"BYTE") || t.contains(u"TINYINT"))
        rule.kind = ColumnKind::Byte;
    else if (t.contains(u"INT") || t.contains(u"LONG") || t.contains(u"COUNTER"))
        rule.kind = ColumnKind::Integer;
    else if (t.contains(u"CHAR") || t.contains(u"TEXT") || t.contains(u"MEMO") || t.contains(u"CLOB")) {
        rule.kind = ColumnKind::Text;
        // Only text kinds read a length: "VARCHAR(20)" allows 20, "MEMO" has no limit.
        rule.maxLength = lengthOf(t);
    }
    return rule;
}

bool textIsTrue(const QString& text, bool* ok)
{
    // Words are matched case-insensitively after trimming. A numeric text is true unless it equals
    // zero, so "0.0" gives false with *ok true, and "maybe" gives false with *ok false.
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

bool applyColumnRule(const ColumnRule& rule, QVariant& value, const QString& column, QString* error)
{
    // Null stays null for every kind, and an Any column keeps whatever value it was given.
    if (value.isNull() || rule.kind == ColumnKind::Any)
        return true;
    if (rule.kind == ColumnKind::Text) {
        // A double is written through numberToText rather than QVariant's own conversion. The
        // limit is compared with QString::size(), which counts UTF-16 units.
        QString text = value.typeId() == QMetaType::Double ? numberToText(value.toDouble()) : value.toString();
        if (rule.maxLength > 0 && text.size() > rule.maxLength) {
            *error = QStringLiteral("文本太长：字段 ") + column + QStringLiteral(" 最多 ")
                + QString::number(rule.maxLength) + QStringLiteral(" 个字符");
            return false;
        }
        value = QVariant(text);
        return true;
    }
    // A blank text leaves a number, date or yes/no column without a value.
    if (isBlankText(value)) {
        value = QVariant();
        return true;
    }
    switch (rule.kind) {
    case ColumnKind::Byte:
        return wholeNumber(value, 0, 255, column, error);
    case ColumnKind::Short:
        return wholeNumber(value, -32768, 32767, column, error);
    case ColumnKind::Integer:
        return wholeNumber(value, -2147483648.0, 2147483647.0, column, error);
    case ColumnKind::Decimal:
        return wholeNumber(value, -999999999999999999.0, 999999999999999999.0, column, error);
    case ColumnKind::Single: {
        const double number = numberOf(value);
        // Values beyond float range are refused. Others are narrowed to float and widened again,
        // so 0.1 is stored as 0.100000001490116...
        if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) {
            *error = overflow(column);
            return false;
        }
        value = QVariant(static_cast<double>(static_cast<float>(number)));
        return true;
    }
    case ColumnKind::Double: {
        const double number = numberOf(value);
        if (!std::isfinite(number)) {
            *error = overflow(column);
            return false;
        }
        value = QVariant(number);
        return true;
    }
    case ColumnKind::DateTime: {
        // A text already in canonical form is kept untouched. Other texts are parsed with the
        // current year from Clock passed along, and numbers are read as OLE dates; either way the
        // result is stored as canonical text.
        if (value.typeId() == QMetaType::QString && JetDate::isCanonical(value.toString()))
            return true;
        const QDateTime time = value.typeId() == QMetaType::QString
            ? JetDate::parse(value.toString(), Clock::current().now().date().year())
            : JetDate::fromOleDate(numberOf(value));
        if (!time.isValid()) {
            *error = QStringLiteral("类型不匹配：日期格式不正确");
            return false;
        }
        value = QVariant(JetDate::canonical(time));
        return true;
    }
    case ColumnKind::Bit: {
        bool ok = true;
        // Texts go through textIsTrue, and numbers count as true when non-zero; the result is
        // stored as qint64 1 or 0.
        const bool truth = value.typeId() == QMetaType::QString ? textIsTrue(value.toString(), &ok)
                                                                : numberOf(value) != 0.0;
        value = QVariant(static_cast<qint64>(truth ? 1 : 0));
        return true;
    }
    // Any and Text already returned before the switch; they are listed only so every enumerator is
    // covered.
    case ColumnKind::Any:
    case ColumnKind::Text:
        break;
    }
    return true;
}
