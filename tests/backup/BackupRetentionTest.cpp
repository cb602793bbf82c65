// The rotation keeps exactly the newest backup of each of the last 7 days,
// 4 weeks and 12 months that have one, and always the newest.
#include "backup/BackupRetention.h"

#include <gtest/gtest.h>

namespace {

// Parses text in the "yyyy-MM-dd HH:mm" format used throughout these tests; text in any other
// shape gives an invalid QDateTime.
QDateTime at(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm")); }

// KeptBackups answers with one flag per input time at the same index, so the loop reads kept[i]
// beside times[i] and keeps the text of each flagged time.
QStringList keptOf(const QList<QDateTime>& times)
{
    const QList<bool> kept = KeptBackups(times);
    QStringList texts;
    for (qsizetype i = 0; i < times.size(); ++i)
        if (kept[i])
            texts << times[i].toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // Sorting lets each expectation be written oldest first whatever order the times went in; the
    // clock-set-back case hands 2030 first yet expects it last.
    texts.sort();
    return texts;
}

} // namespace

TEST(BackupRetention, KeepsSevenDaysFourWeeksTwelveMonths)
{
    // One backup each evening for a year, handed over oldest first.
    QList<QDateTime> daily;
    for (QDate day(2026, 1, 1); day <= QDate(2026, 12, 13); day = day.addDays(1))
        daily << QDateTime(day, QTime(21, 0));
    // Worked through with 2026-12-13 a Sunday: the seven days are 7 to 13 December; the four weeks
    // end on Sundays 13 December, 6 December, 29 November and 22 November; the twelve months run
    // from December back to January, each keeping its last day. That makes 10 + 3 + 1 + 7 = 21
    // kept.
    const QStringList expected = {
        "2026-01-31 21:00", "2026-02-28 21:00", "2026-03-31 21:00", "2026-04-30 21:00", "2026-05-31 21:00",
        "2026-06-30 21:00", "2026-07-31 21:00", "2026-08-31 21:00", "2026-09-30 21:00", "2026-10-31 21:00",
        "2026-11-22 21:00", "2026-11-29 21:00", "2026-11-30 21:00", // weeks of 16 and 23 November; month of November
        "2026-12-06 21:00", // week of 30 November
        "2026-12-07 21:00", "2026-12-08 21:00", "2026-12-09 21:00", "2026-12-10 21:00", "2026-12-11 21:00",
        "2026-12-12 21:00", "2026-12-13 21:00",
    };
    // Whole lists are compared, so one extra or one missing backup fails the test.
    EXPECT_EQ(keptOf(daily), expected);
}

TEST(BackupRetention, TableOfSmallCases)
{
    // Each case holds a name for the failure message, the times in the order they are handed over,
    // and the kept times sorted as keptOf returns them.
    struct Case {
        const char* what;
        QList<QDateTime> times;
        QStringList kept;
    };
    // In the years-apart case, thirteen yearly backups fill thirteen distinct months, and only the
    // newest twelve months count, so 2010 is the one dropped.
    const Case cases[] = {
        {"none", {}, {}},
        {"one", {at("2020-05-01 10:00")}, {"2020-05-01 10:00"}},
        {"several a day: the day's newest",
         {at("2026-12-13 10:00"), at("2026-12-13 18:30"), at("2026-12-13 12:00"), at("2026-12-12 23:59")},
         {"2026-12-12 23:59", "2026-12-13 18:30"}},
        {"years apart: twelve months that have one, newest first",
         {at("2010-01-01 10:00"), at("2011-01-01 10:00"), at("2012-01-01 10:00"), at("2013-01-01 10:00"),
          at("2014-01-01 10:00"), at("2015-01-01 10:00"), at("2016-01-01 10:00"), at("2017-01-01 10:00"),
          at("2018-01-01 10:00"), at("2019-01-01 10:00"), at("2020-01-01 10:00"), at("2021-01-01 10:00"),
          at("2022-01-01 10:00")},
         {"2011-01-01 10:00", "2012-01-01 10:00", "2013-01-01 10:00", "2014-01-01 10:00", "2015-01-01 10:00",
          "2016-01-01 10:00", "2017-01-01 10:00", "2018-01-01 10:00", "2019-01-01 10:00", "2020-01-01 10:00",
          "2021-01-01 10:00", "2022-01-01 10:00"}},
        {"a clock set back: the newest by time stays",
         {at("2030-01-01 10:00"), at("2026-12-13 10:00")}, {"2026-12-13 10:00", "2030-01-01 10:00"}},
    };
    // Streaming c.what into the expectation names the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(keptOf(c.times), c.kept) << c.what;
}
