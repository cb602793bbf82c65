// Backups happen when due without anyone asking, and a failure is said again
// at every start until a backup succeeds.
#include "backup/BackupSchedule.h"
#include "common/AppPaths.h"
#include "support/FakeClock.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

QString backupFolder() { return AppPaths::dataDir() + u8("/备份"); }

// Runs the event loop until the schedule's backup under way is done.
void waitForBackup(BackupSchedule& schedule)
{
    QSignalSpy finished(&schedule, &BackupSchedule::finished);
    if (schedule.isRunning()) {
        ASSERT_TRUE(finished.wait(20000));
    }
}

} // namespace

TEST(BackupSchedule, StartsAtStartWhenADayOldAndEveryIntervalOfSettledOrders)
{
    FakeClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    TestDataFolder data;
    data.exec(u8("insert into 记录 (记录内容,记录信息) values ('自动备份间隔','3')"));
    BackupSchedule schedule(data.db());
    schedule.atStart(); // none yet
    waitForBackup(schedule);
    EXPECT_EQ(ListBackups(backupFolder()).size(), 1);

    clock.advanceSeconds(23 * 3600);
    schedule.atStart(); // the newest is younger than a day
    EXPECT_FALSE(schedule.isRunning());

    for (int i = 0; i < 2; ++i)
        schedule.OrderSettled();
    EXPECT_FALSE(schedule.isRunning());
    schedule.OrderSettled();
    EXPECT_TRUE(schedule.isRunning());
    waitForBackup(schedule);
    EXPECT_EQ(ListBackups(backupFolder()).size(), 2);

    const QDateTime byInterval = clock.now();
    EXPECT_EQ(ListBackups(backupFolder()).first().time, byInterval);

    // At close: one more after a settle, none without (the day keeps its newest).
    clock.advanceSeconds(60);
    schedule.atClose();
    EXPECT_EQ(ListBackups(backupFolder()).first().time, byInterval);
    schedule.OrderSettled();
    clock.advanceSeconds(60);
    schedule.atClose();
    EXPECT_EQ(ListBackups(backupFolder()).first().time, clock.now());
    EXPECT_EQ(ListBackups(backupFolder()).size(), 2);
}

TEST(BackupSchedule, AFailureIsReportedAgainAtEachStartUntilABackupSucceeds)
{
    FakeClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    TestDataFolder data;
    {
        // Something that is no folder stands where the backups go.
        QFile blocker(backupFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    {
        BackupSchedule schedule(data.db());
        QSignalSpy reports(&schedule, &BackupSchedule::report);
        schedule.atStart();
        waitForBackup(schedule);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0][0].toString().startsWith(u8("备份失败：无法创建备份文件夹"))) << reports[0][0].toString().toStdString();
    }
    for (int start = 0; start < 2; ++start) {
        if (start == 1) {
            ASSERT_TRUE(QFile::remove(backupFolder())); // the cause mended: this start's backup succeeds
        }
        BackupSchedule schedule(data.db());
        QSignalSpy reports(&schedule, &BackupSchedule::report);
        schedule.atStart();
        waitForBackup(schedule);
        ASSERT_GE(reports.size(), 1) << start;
        EXPECT_TRUE(reports[0][0].toString().startsWith(u8("上次备份失败：无法创建备份文件夹"))) << start;
    }
    BackupSchedule schedule(data.db());
    QSignalSpy reports(&schedule, &BackupSchedule::report);
    clock.advanceSeconds(2 * 24 * 3600);
    schedule.atStart();
    waitForBackup(schedule);
    EXPECT_EQ(reports.size(), 0);
    EXPECT_EQ(ListBackups(backupFolder()).size(), 2);
}
