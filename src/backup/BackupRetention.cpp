#include "backup/BackupRetention.h"

#include <QSet>

#include <algorithm>
#include <numeric>

namespace {

struct Period {
    int count;                          // how many of the most recent periods
    qint64 (*of)(const QDate& date);    // the period a date falls in
};

qint64 dayOf(const QDate& date) { return date.toJulianDay(); }
qint64 weekOf(const QDate& date)
{
    int year = 0;
    const int week = date.weekNumber(&year);
    return qint64(year) * 100 + week;
}
qint64 monthOf(const QDate& date) { return qint64(date.year()) * 100 + date.month(); }

constexpr Period kPeriods[] = {{7, dayOf}, {4, weekOf}, {12, monthOf}};

} // namespace

QList<bool> KeptBackups(const QList<QDateTime>& times)
{
    QList<int> newestFirst(times.size());
    std::iota(newestFirst.begin(), newestFirst.end(), 0);
    std::stable_sort(newestFirst.begin(), newestFirst.end(), [&times](int a, int b) { return times[a] > times[b]; });
    QList<bool> kept(times.size(), false);
    if (!newestFirst.isEmpty())
        kept[newestFirst.first()] = true;
    for (const Period& period : kPeriods) {
        // Walking from the newest, the first backup met in a period is its newest.
        QSet<qint64> seen;
        for (int index : newestFirst) {
            const qint64 key = period.of(times[index].date());
            if (seen.contains(key))
                continue;
            if (seen.size() == period.count)
                break;
            seen.insert(key);
            kept[index] = true;
        }
    }
    return kept;
}
