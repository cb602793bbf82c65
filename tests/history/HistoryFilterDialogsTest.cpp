/*
 * Tests the period dialog of AskHistoryPeriod. A zero-delay timer acts inside the running modal
 * dialog: it sets a start date after the end and confirms, which must leave the dialog open with
 * one prompt. It then makes the dates equal and confirms again, after which the call returns both
 * dates.
 */
#include "history/HistoryFilterDialogs.h"

#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(HistoryFilterDialogsTest, PeriodRefusesAStartAfterItsEndAndAcceptsEqualDates)
{
    ScriptedDialogs dialogs;
    QWidget owner;
    bool stayedOpen = false;
    // AskHistoryPeriod blocks in the dialog's own loop, and this timer fires inside that loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "请选择指定时间段");
        auto* from = dialog->findChild<QDateEdit*>("日期框1");
        auto* to = dialog->findChild<QDateEdit*>("日期框2");
        auto* confirm = dialog->findChild<QPushButton*>("按钮_确认");
        ASSERT_TRUE(from && to && confirm);
        from->setDate(QDate(2024, 3, 6));
        to->setDate(QDate(2024, 3, 5));
        confirm->click();
        // Read right after the refused confirm, before the dates are corrected.
        stayedOpen = dialog->isVisible();
        to->setDate(QDate(2024, 3, 6));
        confirm->click();
    });
    const auto period = AskHistoryPeriod(&owner);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(dialogs.messages(), QStringList{"起始日期不能大于结束日期。"});
    EXPECT_EQ(dialogs.last().title, "提示");
    ASSERT_TRUE(period.has_value());
    EXPECT_EQ(period->first, QDate(2024, 3, 6));
    EXPECT_EQ(period->second, QDate(2024, 3, 6));
}
