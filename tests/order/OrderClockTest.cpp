/*
 * Checks how the order number, today's count and income in the status bar, and the shown order
 * time follow the orders stored in 存单 and the fixture's clock. store() writes order rows directly;
 * NextOrderNumber() and Tick() are read back afterwards, and the clock is moved to cross midnight.
 * The time format is checked both as a pure function and through its settings window.
 */
#include "order/OrderClock.h"
#include "session/OrderDraft.h"
#include "session/OrderSession.h"
#include "order/TimeFormatWindow.h"
#include "storage/SettingsStore.h"
#include "support/OrderFormFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class OrderClockTest : public OrderFormFixture {
protected:
    // Each stored order has a number, a time string and an amount charged, which is 10 unless
    // given.
    void store(int number, const QString& time, double charged = 10)
    {
        data.exec(QStringLiteral("insert into 存单 (编号,时间,实付) values (%1,'%2',%3)")
                      .arg(number)
                      .arg(time)
                      .arg(charged));
    }
};

TEST_F(OrderClockTest, NumbersFollowTodaysStoredOrders)
{
    EXPECT_EQ(form->session().NextOrderNumber(), 1);
    for (int n = 1; n <= 5; ++n)
        store(n, QStringLiteral("2024-03-07 08:0%1:00").arg(n));
    store(9, QStringLiteral("2024-03-06 12:00:00")); // yesterday's numbers do not count
    // Five orders today at 10 each give the next number 6, a count of 5 and an income of 50.
    EXPECT_EQ(form->session().NextOrderNumber(), 6);
    EXPECT_EQ(ui().状态条1_今日数量->text(), QStringLiteral("今日打单数量：5"));
    EXPECT_EQ(ui().状态条1_今日收入->text(), QStringLiteral("今日收入总额：50"));
    store(6, QStringLiteral("2024-03-07 09:00:00"));
    // Storing and then deleting number 6 brings the next number back to 6, so it comes from the
    // stored orders each time it is read.
    data.exec(QStringLiteral("delete * from 存单 where 编号=6"));
    EXPECT_EQ(form->session().NextOrderNumber(), 6);
}

TEST_F(OrderClockTest, AnOrderAtExactlyMidnightBelongsToTheDayBefore)
{
    store(4, QStringLiteral("2024-03-07 00:00:00"));    // the end of 6 March
    store(2, QStringLiteral("2024-03-08 00:00:00"));    // the end of 7 March
    // Only the order stamped at the midnight that ends 7 March counts as today's, so today holds
    // order 2 alone: next number 3, count 1.
    EXPECT_EQ(form->session().NextOrderNumber(), 3);
    EXPECT_EQ(ui().状态条1_今日数量->text(), QStringLiteral("今日打单数量：1"));
}

TEST_F(OrderClockTest, MidnightRenewsTheNumberInEveryMode)
{
    store(1, QStringLiteral("2024-03-07 09:00:00"), 12.5);
    form->clock().Tick();
    EXPECT_EQ(ui().编辑框_编号->text(), QStringLiteral("1")); // the form was built before the order

    form->draft().EnterModifyMode(1, QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    ui().编辑框_时间->setText(QStringLiteral("03-01 08:00"));
    // Just past midnight into 8 March, 7 March's order is no longer today's, so this Tick drops
    // the count and the income to 0.
    clock.set(QDateTime(QDate(2024, 3, 8), QTime(0, 0, 1)));
    form->clock().Tick();
    EXPECT_EQ(ui().编辑框_编号->text(), QStringLiteral("1"));
    EXPECT_EQ(ui().状态条1_今日数量->text(), QStringLiteral("今日打单数量：0"));
    EXPECT_EQ(ui().状态条1_今日收入->text(), QStringLiteral("今日收入总额：0"));
    EXPECT_EQ(ui().编辑框_时间->text(), QStringLiteral("03-01 08:00")); // modify mode keeps it

    // After Clear the form is no longer in modify mode, and the next Tick shows the current time,
    // 03-08 00:00.
    form->session().Clear();
    form->clock().Tick();
    EXPECT_EQ(ui().编辑框_时间->text(), QStringLiteral("03-08 00:00"));
}

TEST_F(OrderClockTest, TheThreeTimeFormats)
{
    const QDateTime at(QDate(2024, 3, 7), QTime(9, 5, 59));
    const std::pair<int, const char16_t*> cases[] = {
        {0, u"03-07 09:05"}, {1, u"2024/03/07 09:05"}, {2, u"2024-03-07 09:05"}, {7, u"03-07 09:05"}};
    for (const auto& [format, text] : cases)
        EXPECT_EQ(OrderSession::FormatTime(at, format), QString::fromUtf16(text));
}

TEST_F(OrderClockTest, TheFormatWindowStoresTheChoice)
{
    TimeFormatWindow window(form->session(), form.get());
    const auto boxes = window.findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 3);
    // The three boxes act as one choice: the first starts checked, and clicking the second
    // unchecks it.
    EXPECT_TRUE(boxes[0]->isChecked());
    boxes[1]->click();
    EXPECT_FALSE(boxes[0]->isChecked());
    EXPECT_TRUE(boxes[1]->isChecked());
    // The choice is stored at once as 时间格式 = 1, and the next Tick shows the time in that format.
    EXPECT_EQ(SettingsStore(data.db()).ReadSetting(QStringLiteral("时间格式")), QStringLiteral("1"));
    form->clock().Tick();
    EXPECT_EQ(ui().编辑框_时间->text(), QStringLiteral("2024/03/07 09:05"));
}

} // namespace
