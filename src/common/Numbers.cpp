/*
 * Turns numbers into text and text into numbers on top of the C library. snprintf produces the %g
 * or fixed text, and strtod parses. A hand-written scan decides how much of a text counts as a
 * number, so strtod only ever sees a sign, ASCII digits, a point and an exponent, never hex or inf
 * spellings. formatG is the core writer; the single-precision helpers narrow to float first, and
 * singleAmountText reuses textToNumber to recover the decimal a float was stored from.
 */
#include "common/Numbers.h"

#include <QByteArray>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QString withoutNegativeZero(QString text)
{
    // snprintf writes "-0" for negative zero or for a negative value that rounds to zero, such as
    // -0.2 with no decimals.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

// The value in fixed notation with `decimals` decimals, trailing zeros and
// a trailing decimal point dropped.
QString fixedText(double value, int decimals)
{
    // The first call only measures; the buffer gets one more byte for the terminator, which
    // truncate then removes.
    const int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    QByteArray buffer(size + 1, '\0');
    std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    buffer.truncate(size);
    // Only a fractional part is stripped; without this check 100 would lose its zeros.
    if (buffer.contains('.')) {
        while (buffer.endsWith('0'))
            buffer.chop(1);
        if (buffer.endsWith('.'))
            buffer.chop(1);
    }
    return withoutNegativeZero(QString::fromLatin1(buffer));
}

// "%.<digits>g", or where that has an exponent, the same value in full: a
// large one with its integer digits, a small one with `digits` significant digits.
QString formatG(double value, int digits)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    const char* exponent = std::strchr(buffer, 'e');
    if (!exponent)
        return withoutNegativeZero(QString::fromLatin1(buffer));
    // For large values, %.13g of 1e15 is "1e+15", so the integer is written out in full instead.
    if (std::fabs(value) >= 1)
        return fixedText(value, 0);
    // Below 1e-4: the rounded digits, placed after the decimal point.
    const int power = std::atoi(exponent + 1);
    return fixedText(std::strtod(buffer, nullptr), digits - 1 - power);
}

// Length of the decimal number at the start of text (after blanks), 0 if none.
qsizetype leadingNumberEnd(const QString& text, qsizetype start)
{
    qsizetype i = start;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    // isDigit alone also accepts non-ASCII digits such as full-width ones, which strtod could not
    // read after toLatin1.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        qsizetype j = i + 1;
        qsizetype fraction = 0;
        while (j < n && text[j].unicode() < 128 && text[j].isDigit()) {
            ++j;
            ++fraction;
        }
        // A lone point with no digits on either side is no number, so i stays before it; "5." and
        // ".5" are both accepted.
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    // Returning start tells callers that no number was found.
    if (digits == 0)
        return start;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        qsizetype expDigits = 0;
        while (j < n && text[j].unicode() < 128 && text[j].isDigit()) {
            ++j;
            ++expDigits;
        }
        // An "e" without exponent digits, as in "12e", is left out: the number ends before it.
        if (expDigits > 0)
            i = j;
    }
    return i;
}

qsizetype skipBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    return i;
}

} // namespace

QString numberToText(double value) { return formatG(value, 13); }

QString singleToText(double value)
{
    const float single = static_cast<float>(value);
    // Six digits would round 1234567 to 1.23457e+06.
    if (std::fabs(single) >= 999999.5f)
        return singleAmountText(single);
    return formatG(single, 6);
}

QString singleAmountText(double value)
{
    const float single = static_cast<float>(value);
    // Below a million seven digits give back the decimal the amount was
    // stored from (2.55, not the 2.5499999 the single holds).
    const double decimal = std::fabs(single) < 1e6f ? textToNumber(formatG(single, 7)) : single;
    return numberToText(roundHalfAway(decimal, 1));
}

QString truncatedText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Fixed notation with no decimals writes 1e20 with all its digits, where %g would give an
    // exponent.
    return fixedText(std::trunc(value), 0);
}

double textToNumber(const QString& text)
{
    // Only spaces and tabs are skipped here, not other whitespace.
    const qsizetype start = skipBlanks(text);
    const qsizetype end = leadingNumberEnd(text, start);
    if (end == start)
        return 0.0;
    const QByteArray bytes = text.mid(start, end - start).toLatin1();
    const double value = std::strtod(bytes.constData(), nullptr);
    // An overflowing exponent such as 1e999 makes strtod return infinity, and so 0.
    return std::isfinite(value) ? value : 0.0;
}

bool isFiniteNumberText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Unlike textToNumber, whitespace of any kind may surround the number, but the number must
    // fill the rest: "12abc" is false.
    if (trimmed.isEmpty() || leadingNumberEnd(trimmed, 0) != trimmed.size())
        return false;
    return std::isfinite(std::strtod(trimmed.toLatin1().constData(), nullptr));
}

int truncToInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double t = std::trunc(value);
    // Values at or beyond the limits, 1e10 for instance, clamp to INT_MAX or INT_MIN instead of
    // overflowing the cast.
    if (t >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (t <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(t);
}

int textToInt(const QString& text) { return truncToInt(textToNumber(text)); }

double roundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value))
        return 0.0;
    const double scale = std::pow(10.0, decimals);
    // The nudge lifts a product landing a hair below the half over it, so 2.55 to one decimal
    // gives 2.6.
    const double scaled = std::fabs(value) * scale + 1e-12;
    double whole = std::floor(scaled);
    if (scaled - whole >= 0.5)
        whole += 1.0;
    const double result = whole / scale;
    // The sign is applied last, so -0.25 gives -0.3, the mirror of 0.25.
    return value < 0 ? -result : result;
}

bool isZero(double value) { return std::fabs(value) <= 1e-7; }

bool nearlyEqual(double a, double b) { return std::fabs(a - b) <= 1e-7; }
