/*
 * Reads date and time text in canonical, numeric, Chinese and time-only forms, and writes the
 * canonical yyyy-MM-dd hh:mm:ss form back. It converts to and from OLE day numbers counted from
 * 1899-12-30 and renders times by Jet-style patterns. parse tries the readers in that order and
 * stops at the first whose form the text has; every failure yields an invalid QDateTime. The OLE
 * conversions keep the time as the fraction's magnitude on both sides, so negative days
 * round-trip.
 */
#include "storage/engine/JetDate.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace JetDate {

namespace {

// Day zero of OLE dates, and the day a time-only text is put on.
const QDate oleEpoch(1899, 12, 30);

// Two digits or fewer pivot at 30: "29" is 2029 and "30" is 1930. Longer runs are taken as
// written.
int expandYear(const QString& digits)
{
    const int year = digits.toInt();
    if (digits.size() <= 2)
        return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

// Out-of-range parts give an invalid result instead of a shifted date, so 2023-02-30 and 24:00
// both fail.
QDateTime build(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date(year, month, day);
    if (!date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0
        || second > 59)
        return {};
    return QDateTime(date, QTime(hour, minute, second));
}

int part(const QRegularExpressionMatch& m, int group)
{
    const QString text = m.captured(group);
    return text.isEmpty() ? 0 : text.toInt();
}

QString pad2(int value) { return QString::number(value).rightJustified(2, u'0'); }

// Reads a run of 1 to `most` ASCII digits at `i`; -1 when there is none or it is longer.
int digits(QStringView text, qsizetype& i, int most, qsizetype* length = nullptr)
{
    const qsizetype start = i;
    int value = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        // A longer run is refused below; counting on would overflow.
        if (i - start < most)
            value = value * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    if (length)
        *length = i - start;
    // The index has moved past the whole run even when the run is refused, and length reports the
    // full run: "20160" with most 4 gives -1 and length 5.
    return i == start || i - start > most ? -1 : value;
}

bool isDateSeparator(QChar c) { return c == u'-' || c == u'/' || c == u'.'; }

// The numeric forms, "2016/3/5 7:4", "3-5" or "2016.03.05T07:04:05", read by
// hand: matching them with a regular expression cost more than the rest of
// storing the row. Nothing when the text is not of that form.
std::optional<QDateTime> parseNumeric(QStringView text, int currentYear)
{
    qsizetype i = 0;
    int parts[3] = {-1, -1, -1};
    qsizetype firstLength = 0;
    int count = 0;
    for (; count < 3; ++count) {
        parts[count] = digits(text, i, count == 0 ? 4 : 2, count == 0 ? &firstLength : nullptr);
        if (parts[count] < 0)
            return std::nullopt;
        if (i >= text.size() || !isDateSeparator(text[i]))
            break;
        ++i;
    }
    if (count == 3 || count == 0 || (count == 1 && firstLength > 2))
        return std::nullopt; // a separator after the day, one number alone, or a year without its day
    const bool withYear = count == 2;
    // The year is expanded from its digit text rather than parts[0], so "16.3.5" gives 2016 while
    // "0016.3.5" gives year 16.
    const int year = withYear ? expandYear(text.left(firstLength).toString()) : currentYear;
    const int month = withYear ? parts[1] : parts[0];
    const int day = withYear ? parts[2] : parts[1];
    int hour = 0, minute = 0, second = 0;
    // A time needs hour:minute after one T or any number of spaces, allows :seconds, and nothing
    // may follow, so "2016-3-5 7:04pm" fails.
    if (i < text.size()) {
        if (text[i] == u'T') {
            ++i;
        } else if (text[i].isSpace()) {
            while (i < text.size() && text[i].isSpace())
                ++i;
        } else {
            return std::nullopt;
        }
        hour = digits(text, i, 2);
        if (hour < 0 || i >= text.size() || text[i] != u':')
            return std::nullopt;
        ++i;
        minute = digits(text, i, 2);
        if (minute < 0)
            return std::nullopt;
        if (i < text.size() && text[i] == u':') {
            ++i;
            second = digits(text, i, 2);
            if (second < 0)
                return std::nullopt;
        }
        if (i != text.size())
            return std::nullopt;
    }
    return build(year, month, day, hour, minute, second);
}

} // namespace

QDateTime parse(const QString& input, int currentYear)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return {};
    // Digits are read at fixed offsets. A canonical-shaped text with a bad value, such as month
    // 13, is passed on to the other readers.
    if (isCanonical(text)) {
        const QDateTime fast
            = build(QStringView(text).mid(0, 4).toInt(), QStringView(text).mid(5, 2).toInt(),
                QStringView(text).mid(8, 2).toInt(), QStringView(text).mid(11, 2).toInt(),
                QStringView(text).mid(14, 2).toInt(), QStringView(text).mid(17, 2).toInt());
        if (fast.isValid())
            return fast;
    }

    // A numeric form with impossible values, such as "2016-02-30", still ends the search here with
    // an invalid time, because the optional holds a value.
    if (const std::optional<QDateTime> numeric = parseNumeric(text, currentYear))
        return *numeric;

    // An optional year before 年, then month 月 and day 日, then an optional hour with 时 or 点, minute
    // 分 and second 秒. For example, "3月5日8点" is 08:00 on March 5 of currentYear.
    static const QRegularExpression chinese(QStringLiteral(
        "^(?:([0-9]{1,4})\\s*年)?\\s*([0-9]{1,2})\\s*月\\s*([0-9]{1,2})\\s*日\\s*"
        "(?:([0-9]{1,2})\\s*[时点]\\s*(?:([0-9]{1,2})\\s*分\\s*(?:([0-9]{1,2})\\s*秒)?)?)?$"));
    static const QRegularExpression timeOnly(
        QStringLiteral("^([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?$"));

    if (const QRegularExpressionMatch m = chinese.match(text); m.hasMatch()) {
        const QString yearText = m.captured(1);
        const int year = yearText.isEmpty() ? currentYear : expandYear(yearText);
        return build(year, part(m, 2), part(m, 3), part(m, 4), part(m, 5), part(m, 6));
    }
    // "7:04" lands on 1899-12-30 07:04:00, which is OLE day zero plus its fraction.
    const QRegularExpressionMatch m = timeOnly.match(text);
    if (m.hasMatch())
        return build(oleEpoch.year(), oleEpoch.month(), oleEpoch.day(), part(m, 1), part(m, 2),
            part(m, 3));
    return {};
}

// An invalid time gives an empty string; the year is zero-padded to four digits.
QString canonical(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    const QDate d = time.date();
    const QTime t = time.time();
    return QString::number(d.year()).rightJustified(4, u'0') + u'-' + pad2(d.month()) + u'-'
        + pad2(d.day()) + u' ' + pad2(t.hour()) + u':' + pad2(t.minute()) + u':'
        + pad2(t.second());
}

// Only the shape is checked, not the ranges: "2016-13-40 99:99:99" passes here and build rejects
// it.
bool isCanonical(const QString& text)
{
    static const char shape[] = "0000-00-00 00:00:00";
    if (text.size() != 19)
        return false;
    for (int i = 0; i < 19; ++i) {
        const QChar c = text[i];
        if (shape[i] == '0') {
            if (c < u'0' || c > u'9')
                return false;
        } else if (c != QLatin1Char(shape[i])) {
            return false;
        }
    }
    return true;
}

QDateTime fromOleDate(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > 3e6)
        return {};
    // Jet: the integer part counts days, the fraction's magnitude is the time.
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    // Rounding to whole seconds can reach a full day, which moves the date one day away from the
    // epoch. So 0.99999999 becomes midnight of 1899-12-31, and -1.99999999 becomes midnight of
    // 1899-12-28.
    qint64 seconds = std::llround(fraction * 86400.0);
    qint64 dayCount = static_cast<qint64>(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        dayCount += days < 0 ? -1 : 1;
    }
    return QDateTime(oleEpoch.addDays(dayCount), QTime(0, 0).addSecs(static_cast<int>(seconds)));
}

// The inverse of fromOleDate: before the epoch the fraction is subtracted, so 1899-12-29 06:00
// gives -1.25. An invalid time gives 0.0, the same value as the epoch's midnight.
double toOleDate(const QDateTime& time)
{
    if (!time.isValid())
        return 0.0;
    const qint64 days = oleEpoch.daysTo(time.date());
    const double fraction = time.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? days + fraction : days - fraction;
}

// Letters are matched case-insensitively. A backslash takes the next character literally, and
// double quotes enclose literal text, running to the end when unclosed. Three or more y give the
// four-digit year, yy gives two digits, and a lone y stays literal. m is the minute right after an
// h part (literal text between does not count) or when an s part is next; otherwise it is the
// month. n is always the minute. Example: "yyyy-mm-dd hh:mm" gives "2016-03-05 07:04".
QString format(const QDateTime& time, const QString& pattern)
{
    const QDate d = time.date();
    const QTime t = time.time();
    QString out;
    bool afterHour = false; // the last date part written was h or hh
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    auto runLength = [&](QChar letter) {
        qsizetype j = i;
        while (j < n && pattern[j].toLower() == letter)
            ++j;
        return j - i;
    };
    // True when the next date part after position `from` is s or ss.
    auto secondsFollow = [&](qsizetype from) {
        for (qsizetype j = from; j < n; ++j) {
            const QChar c = pattern[j].toLower();
            if (c == u's')
                return true;
            if (c == u'y' || c == u'm' || c == u'd' || c == u'h' || c == u'n')
                return false;
        }
        return false;
    };
    while (i < n) {
        const QChar c = pattern[i];
        const QChar lower = c.toLower();
        // A backslash at the very end is written as itself by the fallthrough below.
        if (c == u'\\' && i + 1 < n) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        if (c == u'"') {
            const qsizetype close = pattern.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (lower == u'y') {
            const qsizetype len = runLength(u'y');
            if (len >= 3) {
                out += QString::number(d.year()).rightJustified(4, u'0');
                i += qMin<qsizetype>(len, 4);
            } else if (len == 2) {
                out += pad2(d.year() % 100);
                i += 2;
            } else {
                out += c;
                ++i;
            }
            afterHour = false;
            continue;
        }
        if (lower == u'm' || lower == u'd' || lower == u'h' || lower == u'n' || lower == u's') {
            const qsizetype len = qMin<qsizetype>(runLength(lower), 2);
            int value = 0;
            bool hour = false;
            if (lower == u'm') {
                const bool minutes = afterHour || secondsFollow(i + len);
                value = minutes ? t.minute() : d.month();
            } else if (lower == u'd') {
                value = d.day();
            } else if (lower == u'h') {
                value = t.hour();
                hour = true;
            } else if (lower == u'n') {
                value = t.minute();
            } else {
                value = t.second();
            }
            out += len == 2 ? pad2(value) : QString::number(value);
            i += len;
            afterHour = hour;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace JetDate
