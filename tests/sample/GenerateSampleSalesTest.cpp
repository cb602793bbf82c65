/*
 * Presses the sample-data button on the order form with the dialog answers set in advance. The
 * tests check the question asked, the orders written, the backup taken first and the day figures
 * refreshed afterwards. Each test starts from an empty order table, and addCustomer supplies the
 * one customer a run needs.
 */
#include "backup/BackupService.h"
#include "common/AppPaths.h"
#include "session/OrderDraft.h"
#include "sample/GenerateSampleSales.h"
#include "support/OrderFormFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

class GenerateSampleSalesTest : public OrderFormFixture {
protected:
    void addCustomer()
    {
        data.exec(QStringLiteral("insert into 客户 (电话,姓名,地址) values ('13900000000','李女士','解放路3号')"));
    }
    QString orderCount() { return data.scalar(QStringLiteral("select count(*) from 存单")); }
};

TEST_F(GenerateSampleSalesTest, NoLeavesTheDatabaseAlone)
{
    addCustomer();
    // answerNo makes the recorded question return No, so nothing is written.
    dialogs.answerNo();
    ui().按钮_随机数据->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("是否生成随机数据？"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("信息："));
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Warning);
    EXPECT_EQ(dialogs.last().buttons, DialogButtons::YesNo);
    EXPECT_EQ(orderCount(), QStringLiteral("0"));
}

TEST_F(GenerateSampleSalesTest, YesKeepsACopyFillsTheYearAndRefreshesTheDayFigures)
{
    addCustomer();
    ASSERT_EQ(form->draft().field(OrderField::Number), QStringLiteral("1"));
    dialogs.answerYes();
    ui().按钮_随机数据->click();

    EXPECT_EQ(dialogs.shown().size(), 1); // the question only: the run ends silently
    EXPECT_GT(orderCount().toInt(), 3000);
    // Exactly one backup, taken before the run, sits in the data folder's 备份 folder.
    const QList<BackupRecord> kept = ListBackups(AppPaths::dataDir() + QStringLiteral("/备份"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().kind, BackupKind::BeforeSampleData);
    // Today (7 March 2024) now has orders: the next number follows them.
    const QString today = QStringLiteral(" from 存单 where 时间 > #2024-3-7# and 时间 <= #2024-3-8#");
    const int highest = data.scalar(QStringLiteral("select max(编号)") + today).toInt();
    EXPECT_GT(highest, 0);
    EXPECT_EQ(form->draft().field(OrderField::Number), QString::number(highest + 1));
    EXPECT_EQ(ui().状态条1_今日数量->text(),
              QStringLiteral("今日打单数量：") + data.scalar(QStringLiteral("select count(*)") + today));
}

TEST_F(GenerateSampleSalesTest, WithoutCustomersTheRunIsRefused)
{
    dialogs.answerYes();
    ui().按钮_随机数据->click();
    // The question, then an information dialog refusing the run, since with no customer no order
    // can be made.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
    EXPECT_EQ(orderCount(), QStringLiteral("0"));
}

TEST_F(GenerateSampleSalesTest, ACopyCutShortIsMadeAgainAndASoundOneIsKept)
{
    addCustomer();
    const QString folder = AppPaths::dataDir() + QStringLiteral("/备份");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile empty(folder + QStringLiteral("/备份-20240307-090000-sample.mdb.zst.part")); // what a kill leaves
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    // Two runs on the same day: the leftover .part file gives way to a full copy, and the second
    // run keeps that copy instead of adding another. A single backup with 0 orders therefore
    // remains, and no .part file is left.
    for (int run = 0; run < 2; ++run) {
        dialogs.answerYes();
        ui().按钮_随机数据->click();
        // The undo the copy promises: the database before the first run of the day.
        const QList<BackupRecord> kept = ListBackups(folder);
        ASSERT_EQ(kept.size(), 1) << run;
        EXPECT_EQ(kept.first().kind, BackupKind::BeforeSampleData) << run;
        EXPECT_EQ(kept.first().orders, 0) << run;
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.part")}, QDir::Files), QStringList{}) << run;
    }
    EXPECT_GT(orderCount().toInt(), 3000);
}
