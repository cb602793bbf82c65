/*
 * Turns a field's QVariant (null, qint64, double or text) into the text, number, integer or
 * date-time Jet would give for its column kind, and binds lifted statement parameters.
 * valueToNumber and valueToDateTime read any stored value as a number or a date, and renderText
 * picks, per column kind, how it prints. The public jetField functions build on these helpers.
 * jetParameterValue makes a QVariant from a JetParameter and then applies the column's rule
 * through applyColumnRule.
 */
#include "storage/engine/JetField.h"

#include "common/Clock.h"
#include "common/Numbers.h"
#include "storage/engine/JetDate.h"

#include <climits>
#include <cmath>

namespace {

// Text goes through textToNumber; a null or any other type reads as 0.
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

// Numbers are OLE dates. Text is parsed with the clock's current year, so a month-day text such as
// 03-07 falls in this year. Any other type gives an invalid QDateTime.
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

// Fixed notation with eight places: 2.5 prints as 2.50000000.
QString eightDecimals(double value) { return QString::number(value, 'f', 8); }

QString renderText(const QVariant& v, ColumnKind kind)
{
    if (v.isNull())
        return {};
    switch (kind) {
    case ColumnKind::Byte:
    case ColumnKind::Short:
    case ColumnKind::Integer:
        if (v.typeId() == QMetaType::LongLong)
            return QString::number(v.toLongLong());
        // A double in an integer column is rounded half away from zero by llround: 2.5 shows as 3
        // and -2.5 as -3.
        if (v.typeId() == QMetaType::Double)
            return QString::number(std::llround(v.toDouble()));
        return v.toString();
    case ColumnKind::Single:
        // Text that is not a finite number is shown as written. Anything else is narrowed to float
        // and printed with four places, so 0.1 prints as 0.1000.
        if (v.typeId() == QMetaType::QString && !isFiniteNumberText(v.toString()))
            return v.toString();
        return QString::number(static_cast<double>(static_cast<float>(valueToNumber(v))), 'f', 4);
    case ColumnKind::Double:
    case ColumnKind::Decimal:
        if (v.typeId() == QMetaType::QString && !isFiniteNumberText(v.toString()))
            return v.toString();
        return eightDecimals(valueToNumber(v));
    case ColumnKind::DateTime: {
        // Canonical text passes straight through without a parse. A value that parses is reprinted
        // canonically, and one that does not is shown as written.
        if (v.typeId() == QMetaType::QString && JetDate::isCanonical(v.toString()))
            return v.toString();
        const QDateTime time = valueToDateTime(v);
        return time.isValid() ? JetDate::canonical(time) : v.toString();
    }
    case ColumnKind::Bit: {
        // textIsTrue judges text, and text it cannot read is shown unchanged. Numbers are TRUE
        // when nonzero.
        if (v.typeId() == QMetaType::QString) {
            bool ok = false;
            const bool truth = textIsTrue(v.toString(), &ok);
            if (!ok)
                return v.toString();
            return truth ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        }
        return valueToNumber(v) != 0.0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    case ColumnKind::Text:
    case ColumnKind::Any:
        break;
    }
    // Text and Any columns print integers plainly, doubles with eight places, and text unchanged.
    if (v.typeId() == QMetaType::LongLong)
        return QString::number(v.toLongLong());
    if (v.typeId() == QMetaType::Double)
        return eightDecimals(v.toDouble());
    return v.toString();
}

} // namespace

QString jetFieldText(const JetField& field) { return renderText(field.value, field.kind); }

double jetFieldNumber(const JetField& f)
{
    if (f.value.isNull())
        return 0.0;
    // A date text becomes its OLE day count: 1899-12-31 00:00:00 gives 1.0.
    if (f.kind == ColumnKind::DateTime && f.value.typeId() == QMetaType::QString)
        return JetDate::toOleDate(valueToDateTime(f.value));
    // The ok flag is not consulted here: whatever textIsTrue returns decides between 1.0 and 0.0.
    if (f.kind == ColumnKind::Bit && f.value.typeId() == QMetaType::QString) {
        bool ok = false;
        return textIsTrue(f.value.toString(), &ok) ? 1.0 : 0.0;
    }
    return valueToNumber(f.value);
}

int jetFieldInteger(const JetField& f)
{
    if (f.value.isNull())
        return 0;
    // Integers are clamped to the int range, so 3000000000 gives INT_MAX.
    if (f.value.typeId() == QMetaType::LongLong) {
        const qint64 v = f.value.toLongLong();
        return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    }
    // Date and Bit text go through jetFieldNumber and truncToInt instead, so a date reads as its
    // whole day count.
    if (f.value.typeId() == QMetaType::QString && f.kind != ColumnKind::DateTime && f.kind != ColumnKind::Bit)
        return textToInt(f.value.toString());
    return truncToInt(jetFieldNumber(f));
}

QDateTime jetFieldDateTime(const JetField& field) { return valueToDateTime(field.value); }

// Tries the trimmed, unbracketed name case-blind, then again with the part after the last dot. So
// "orders.[ID]" finds "id", whatever the table part says.
int jetColumnIndex(const QStringList& columns, const QString& column)
{
    QString name = column.trimmed();
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 ? jetColumnIndex(columns, name.mid(dot + 1)) : -1;
}

// A Date text is first put through a DateTime rule as cdate() would be, and a text that fails
// becomes null rather than an error. The parameter's own rule then decides the result and the
// error.
bool jetParameterValue(const JetParameter& p, QVariant* value, QString* error)
{
    switch (p.kind) {
    case JetParameter::Kind::Text:
        *value = QVariant(p.text);
        break;
    case JetParameter::Kind::Integer:
        *value = QVariant(p.integer);
        break;
    case JetParameter::Kind::Real:
        *value = QVariant(p.real);
        break;
    case JetParameter::Kind::Date: {
        // As cdate() of the text: no value when it is not a date.
        ColumnRule date;
        date.kind = ColumnKind::DateTime;
        *value = QVariant(p.text);
        QString ignored;
        if (!applyColumnRule(date, *value, QString(), &ignored))
            *value = QVariant();
        break;
    }
    }
    return applyColumnRule(p.rule, *value, p.column, error);
}
