/*
 * Drives OrderSession through whole orders against a test database, with a RecordingPrinter whose
 * dialog and delivery the tests control, scripted dialogs and a fake clock. Each test fills the
 * session's draft, then settles, prints only, clears or reopens. It checks the recorded print
 * jobs, the dialogs shown, the 存单 rows, the 待打印存单 setting, and the day's count and income. A
 * settled order is stored first and stays awaiting until its receipt is delivered, and a repeated
 * settle reprints that same stored order.
 */
#include "receipt/RecordingPrinter.h"
#include "session/MenuCatalogue.h"
#include "session/OrderSession.h"
#include "storage/SettingsStore.h"
#include "support/FakeClock.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

// The life of orders through a shift, without a window: the session with the
// recording printer, scripted dialogs and a clock at 2024-03-07 09:05.
namespace {

class OrderSessionTest : public ::testing::Test {
protected:
    // clock is declared, and so constructed, before session, which reads it when it starts.
    OrderSessionTest() : clock(QDateTime(QDate(2024, 3, 7), QTime(9, 5))), session(data.db(), printer)
    {
        catalogue.load(data.db());
        draft().setCatalogue(&catalogue);
        draft().setQuantityDecimals(data.quantityDecimals());
        // Starting the first order proposes number 1 and a day count of 0, as the first test
        // checks.
        session.StartFirstOrder();
    }

    OrderDraft& draft() { return session.draft(); }
    void add(const char* name, const char* quantity)
    {
        ASSERT_TRUE(draft().AddLine(QString::fromUtf8(name), QString::fromUtf8(quantity)));
    }
    QString count(const char* table) { return data.scalar(QStringLiteral("select count(*) from ") + QString::fromUtf8(table)); }
    QString stored(const char* query) { return data.scalar(QString::fromUtf8(query)); }
    QString awaiting() { return SettingsStore(data.db()).ReadSetting(QStringLiteral("待打印存单")); }
    QString number() const { return session.draft().field(OrderField::Number); }
    QString todaysCount() const { return session.dayTotals().count; }
    double todaysIncome() const { return session.dayTotals().income; }
    bool printed(qsizetype job, const char* text) const
    {
        // find returns null when the page lacks the text.
        return printer.jobs[job].page.find(QString::fromUtf8(text)) != nullptr;
    }

    FakeClock clock;
    ScriptedDialogs dialogs;
    TestDataFolder data;
    RecordingPrinter printer;
    MenuCatalogue catalogue;
    OrderSession session;
};

TEST_F(OrderSessionTest, ThreeOrdersInARowAreStoredPrintedAndCounted)
{
    EXPECT_EQ(number(), QStringLiteral("1"));
    EXPECT_EQ(todaysCount(), QStringLiteral("0"));
    const struct {
        const char* item;
        const char* quantity;
        const char* telephone;
    } orders[] = {{"王老吉", "2", "139"}, {"白菜肉水饺", "1", ""}, {"茄子豆角", "3", "139"}};
    double income = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        add(orders[i].item, orders[i].quantity);
        draft().setField(OrderField::Telephone, QString::fromUtf8(orders[i].telephone));
        // Charged is summed before settling because a successful settle clears the form.
        income += draft().field(OrderField::Charged).toDouble();
        session.SettleOrder();

        ASSERT_EQ(printer.jobs.size(), i + 1);
        EXPECT_EQ(printer.jobs[i].name, QStringLiteral("小票 #%1").arg(i + 1));
        EXPECT_TRUE(printed(i, orders[i].item));
        EXPECT_EQ(draft().lines().lineCount(), 0);
        // Each stored and printed order advances the proposed number: after order i it is i + 2.
        EXPECT_EQ(number(), QString::number(i + 2));
        EXPECT_EQ(todaysCount(), QString::number(i + 1));
        // Income is a double summed over orders, so it is compared within a tolerance.
        EXPECT_NEAR(todaysIncome(), income, 1e-7);
        EXPECT_EQ(awaiting(), QString());
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(stored("select group_concat(编号) from 存单"), QStringLiteral("1,2,3"));
    EXPECT_EQ(stored("select 订餐次数 from 客户 where 电话='139'"), QStringLiteral("2"));
}

TEST_F(OrderSessionTest, AfterACancelledPrintTheChangedOrderIsStoredAsPrinted)
{
    add("王老吉", "2");
    add("白菜肉水饺", "1");
    printer.cancelDialog = true;
    session.SettleOrder();
    // Cancelling the print dialog still stores the order and marks id 1 awaiting, keeps its lines,
    // and records no job.
    EXPECT_EQ(count("存单"), QStringLiteral("1"));
    EXPECT_EQ(awaiting(), QStringLiteral("1"));
    EXPECT_EQ(draft().lines().lineCount(), 2);
    EXPECT_TRUE(printer.jobs.isEmpty());

    draft().DeleteLine(1, NameColumn);
    draft().setField(OrderField::Note, QStringLiteral("少一瓶"));
    printer.cancelDialog = false;
    // The second settle updates the awaiting order in place rather than adding a row, so the
    // deleted line and the new note reach both the database and the receipt.
    session.SettleOrder();

    EXPECT_EQ(count("存单"), QStringLiteral("1"));
    EXPECT_EQ(stored("select group_concat(菜名) from 存单详单"), QStringLiteral("白菜肉水饺"));
    EXPECT_EQ(stored("select 备注 from 存单"), QStringLiteral("少一瓶"));
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_TRUE(printed(0, "白菜肉水饺"));
    EXPECT_FALSE(printed(0, "王老吉"));
    EXPECT_TRUE(printed(0, "少一瓶"));
    EXPECT_EQ(awaiting(), QString());
    EXPECT_EQ(draft().lines().lineCount(), 0);
    EXPECT_EQ(todaysCount(), QStringLiteral("1"));
}

TEST_F(OrderSessionTest, ALateDeliveryHoldsTheKeysAndAFailedOneKeepsTheOrderAwaiting)
{
    QSignalSpy printing(&session, &OrderSession::printingChanged);
    // The job is recorded, but its delivery stays pending until deliver() is called.
    printer.holdDelivery = true;
    add("王老吉", "1");
    session.SettleOrder();
    ASSERT_TRUE(session.isPrinting());
    ASSERT_EQ(printing.size(), 1);
    EXPECT_TRUE(printing[0][0].toBool());

    // While the receipt is on its way F10 to F12 do nothing.
    dialogs.answerYes();
    // While printing, these calls do nothing: the queued yes is never consumed and no dialog
    // appears.
    session.AskClear();
    session.PrintOnly();
    session.SettleOrder();
    session.Clear();
    EXPECT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(draft().lines().lineCount(), 1);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // A failed delivery ends printing, shows the reason, and keeps order 1 awaiting with its line
    // on the form.
    printer.deliver(false);
    EXPECT_FALSE(session.isPrinting());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("打印机缺纸")));
    EXPECT_EQ(awaiting(), QStringLiteral("1"));
    EXPECT_EQ(draft().awaitingReceiptId(), 1);
    EXPECT_EQ(draft().lines().lineCount(), 1);

    // F12 again prints the same stored order; a printed delivery ends it.
    session.SettleOrder();
    ASSERT_EQ(printer.jobs.size(), 2);
    // The reprint is a second job for the same stored order, which stays awaiting until this
    // delivery succeeds.
    EXPECT_EQ(awaiting(), QStringLiteral("1"));
    printer.deliver(true);
    EXPECT_FALSE(session.isPrinting());
    EXPECT_EQ(awaiting(), QString());
    EXPECT_EQ(count("存单"), QStringLiteral("1"));
    EXPECT_EQ(draft().lines().lineCount(), 0);
    EXPECT_EQ(number(), QStringLiteral("2"));
    // Four notifications: on, off, on, off.
    EXPECT_EQ(printing.size(), 4);
}

TEST_F(OrderSessionTest, AFailedPrintOnlySaysWhyAndKeepsTheOrderUnstored)
{
    // Delivery fails at once, so printing never starts.
    printer.failDelivery = true;
    add("王老吉", "1");
    session.PrintOnly();
    EXPECT_FALSE(session.isPrinting());
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("小票打印失败：打印机缺纸")});
    // Print-only stores nothing and keeps the proposed number.
    EXPECT_EQ(count("存单"), QStringLiteral("0"));
    EXPECT_EQ(draft().lines().lineCount(), 1);
    EXPECT_EQ(number(), QStringLiteral("1"));
}

TEST_F(OrderSessionTest, AFailedStoreSaysSoAndKeepsTheOrder)
{
    add("王老吉", "2");
    // Renaming the table makes the store fail; it is renamed back before the checks, so the retry
    // can succeed.
    ASSERT_TRUE(data.db().executeScript(QStringLiteral("ALTER TABLE 存单 RENAME TO gone")));
    session.SettleOrder();
    ASSERT_TRUE(data.db().executeScript(QStringLiteral("ALTER TABLE gone RENAME TO 存单")));

    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("订单保存失败，点单数据仍保留在界面上，请检查后重新结算。"));
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Critical);
    EXPECT_EQ(draft().lines().lineCount(), 1);
    // Nothing was stored, so there is no awaiting id and nothing is printed.
    EXPECT_EQ(draft().awaitingReceiptId(), 0);
    EXPECT_TRUE(printer.jobs.isEmpty());

    session.SettleOrder();
    EXPECT_EQ(count("存单"), QStringLiteral("1"));
    EXPECT_EQ(printer.jobs.size(), 1);
}

TEST_F(OrderSessionTest, AReopenedOrderIsChangedAndSettledAgain)
{
    add("王老吉", "2");
    draft().setField(OrderField::Telephone, QStringLiteral("139"));
    draft().setField(OrderField::Name, QStringLiteral("张三"));
    session.SettleOrder();
    const double firstIncome = todaysIncome();

    // Reopening by id and date loads the order's number, fields and lines into modify mode.
    ASSERT_TRUE(session.ReopenOrder(1, QStringLiteral("2024年3月7日")));
    EXPECT_TRUE(draft().isModifyMode());
    EXPECT_EQ(number(), QStringLiteral("1"));
    EXPECT_EQ(draft().field(OrderField::Name), QStringLiteral("张三"));
    ASSERT_EQ(draft().lines().lineCount(), 1);
    EXPECT_EQ(draft().lines().cell(1, NameColumn), QStringLiteral("王老吉"));

    add("白菜肉水饺", "1");
    // Queued for the question the changed order asks before printing.
    dialogs.answerYes(); // 修改成功。是否打印小票？
    session.SettleOrder();

    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("修改成功。是否打印小票？")});
    EXPECT_EQ(count("存单"), QStringLiteral("1"));
    // The order is updated in place: still one 存单 row, now with two detail lines.
    EXPECT_EQ(stored("select group_concat(菜名) from 存单详单"), QStringLiteral("王老吉,白菜肉水饺"));
    ASSERT_EQ(printer.jobs.size(), 2);
    EXPECT_TRUE(printed(1, "白菜肉水饺"));
    EXPECT_FALSE(draft().isModifyMode());
    EXPECT_EQ(draft().lines().lineCount(), 0);
    // After the change the form returns to the next new number, and the day's count stays 1
    // because no order was added.
    EXPECT_EQ(number(), QStringLiteral("2"));
    EXPECT_EQ(todaysCount(), QStringLiteral("1"));
    EXPECT_GT(todaysIncome(), firstIncome);

    // There is no order 7, so reopening fails.
    EXPECT_FALSE(session.ReopenOrder(7, QStringLiteral("2024年3月7日")));
}

TEST_F(OrderSessionTest, TheFirstOrderAfterMidnightStartsTheNewDay)
{
    add("王老吉", "1");
    session.SettleOrder();
    EXPECT_EQ(number(), QStringLiteral("2"));

    clock.set(QDateTime(QDate(2024, 3, 8), QTime(0, 0, 30)));
    // Tick notices the date change: the day becomes the 8th, the number restarts at 1, the count
    // at 0, and the shown time moves to the new minute.
    session.Tick();
    EXPECT_EQ(session.today(), QDate(2024, 3, 8));
    EXPECT_EQ(number(), QStringLiteral("1"));
    EXPECT_EQ(todaysCount(), QStringLiteral("0"));
    EXPECT_EQ(draft().field(OrderField::Time), QStringLiteral("03-08 00:00"));

    add("王老吉", "1");
    session.SettleOrder();
    // The stored time takes the clock's seconds, and the new day's first number is 1, even though
    // it is the table's second row.
    EXPECT_EQ(stored("select 时间 from 存单 where ID=2"), QStringLiteral("2024-03-08 00:00:30"));
    EXPECT_EQ(stored("select 编号 from 存单 where ID=2"), QStringLiteral("1"));
    EXPECT_EQ(number(), QStringLiteral("2"));
    EXPECT_EQ(todaysCount(), QStringLiteral("1"));
}

} // namespace
