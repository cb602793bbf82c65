/*
 * Runs the order form's one-second clock. Each tick swaps two labels between yellow and green. On
 * a change of date, it reads the new day's totals into the status bar and proposes the next order
 * number. It rewrites the order time whenever the draft follows the clock. The time format is kept
 * as a number in settings and can be changed through a modal window.
 */
#include "order/OrderClock.h"

#include "common/Clock.h"
#include "common/Numbers.h"
#include "order/OrderDraft.h"
#include "order/OrderForm.h"
#include "order/TimeFormatWindow.h"
#include "storage/OrderStore.h"
#include "storage/engine/Database.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

OrderClock::OrderClock(OrderForm& form) : m_form(form), m_today(Clock::current().now().date())
{
    // start() must be called before anything ticks, because the constructor only sets the timer
    // up.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &OrderClock::Tick);
    connect(form.ui().按钮_时间设置, &QPushButton::clicked, this, &OrderClock::OpenTimeFormatWindow);
}

void OrderClock::start() { m_timer.start(); }

void OrderClock::stop() { m_timer.stop(); }

int OrderClock::NextOrderNumber()
{
    const OrderStore::DayTotals totals = OrderStore(m_form.database()).ReadDayTotals(m_today);
    m_form.ui().状态条1_今日数量->setText(QStringLiteral("今日打单数量：") + totals.count);
    m_form.ui().状态条1_今日收入->setText(QStringLiteral("今日收入总额：") + numberToText(totals.income));
    // The next number is one past the day's highest, so a highest of 57 gives 58.
    return totals.highestNumber + 1;
}

QString OrderClock::FormatTime(const QDateTime& time, int format)
{
    switch (format) {
    case 1: return time.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    case 2: return time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // Format 0, and any number other than 1 or 2, shows month, day and time without the year.
    default: return time.toString(QStringLiteral("MM-dd HH:mm"));
    }
}

void OrderClock::FormatOrderTime(const QDateTime& time)
{
    m_form.draft().ShowOrderTime(FormatTime(time, m_timeFormat));
}

void OrderClock::FormatOrderTime() { FormatOrderTime(Clock::current().now()); }

void OrderClock::Tick()
{
    m_blinkYellow = !m_blinkYellow;
    const QString colour = m_blinkYellow ? QStringLiteral("background-color: rgb(255, 255, 0);")
                                         : QStringLiteral("background-color: rgb(128, 224, 0);");
    m_form.ui().标签_使用教程->setStyleSheet(colour);
    m_form.ui().标签_无法打印->setStyleSheet(colour);

    const QDateTime now = Clock::current().now();
    // Only a change of date rereads the totals, so an ordinary tick touches the database never.
    if (now.date() != m_today) {
        m_today = now.date();
        const int next = NextOrderNumber();
        // A stored order awaiting its receipt keeps its stored number; a
        // new order and one being changed take the new day's.
        if (m_form.draft().awaitingReceiptId() == 0)
            m_form.draft().ProposeNumber(next);
    }
    // A stored order keeps its time: the one stored and printed.
    if (m_form.draft().timeFollowsClock())
        FormatOrderTime(now);
}

void OrderClock::setTimeFormat(int format)
{
    m_timeFormat = format;
    m_form.settings().WriteSetting(QStringLiteral("时间格式"), QString::number(format));
}

void OrderClock::ReadTimeFormat()
{
    // A missing setting reads as "0", the short format.
    m_timeFormat = textToInt(m_form.settings().ReadSetting(QStringLiteral("时间格式"),
                                                            QStringLiteral("0")));
}

void OrderClock::OpenTimeFormatWindow()
{
    TimeFormatWindow window(*this, &m_form);
    // Modal; the window is given this clock, so a new format chosen there is in effect once exec
    // returns.
    window.exec();
    // The new format shows at once; a stored order keeps its own time.
    if (m_form.draft().timeFollowsClock())
        FormatOrderTime();
    else if (const auto stored = m_form.draft().storedTime())
        FormatOrderTime(*stored);
}
