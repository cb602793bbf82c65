/*
 * Tests what happens to an order once it has been stored. When its print is cancelled, the order
 * stays on the form and its ID is kept in the 待打印存单 setting. A later F12 then writes the form back
 * onto that same order and prints it. The fixture's helpers add lines, settle, count rows, read
 * the mark and read columns of order ID 1. settleWithCancelledPrint stores three lines for a
 * customer telephone with the dialog cancelled, then turns printing back on. Other cases cover
 * stored number and time on receipts, deletion or refusal meanwhile, the offer to print, failed
 * transaction steps, midnight and reopening.
 */
#include "order/OrderClock.h"
#include "session/OrderDraft.h"
#include "order/OrderLines.h"
#include "session/OrderSession.h"
#include "receipt/RecordingPrinter.h"
#include "storage/SettingsStore.h"
#include "support/OrderFormFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// An order once stored: its receipt still owed, its transaction, its time,
// and taking it back onto the form.
namespace {

class StoredOrderTest : public OrderFormFixture {
protected:
    void SetUp() override
    {
        OrderFormFixture::SetUp();
        form->setReceiptPrinter(&printer);
    }
    // ASSERT_TRUE here stops only this helper, not the calling test, when AddLine rejects the
    // line.
    void add(const QString& name, const QString& quantity) { ASSERT_TRUE(form->lines().AddLine(name, quantity)); }
    void settle() { form->session().SettleOrder(); }
    QString count(const QString& table) { return data.scalar(QStringLiteral("select count(*) from ") + table); }
    // This reads the 待打印存单 setting, which holds the ID of the stored order whose receipt is still
    // owed and is empty when there is none.
    QString awaiting() { return SettingsStore(data.db()).ReadSetting(QStringLiteral("待打印存单")); }
    QString order(const QString& column)
    {
        return data.scalar(QStringLiteral("select ") + column + QStringLiteral(" from 存单 where ID=1"));
    }
    // Settles an order of three lines for a delivery customer with the print cancelled.
    void settleWithCancelledPrint()
    {
        printer.cancelDialog = true;
        add(QStringLiteral("王老吉"), QStringLiteral("2"));
        add(QStringLiteral("白菜肉水饺"), QStringLiteral("1"));
        add(QStringLiteral("茄子豆角"), QStringLiteral("1"));
        ui().编辑框_电话->setText(QStringLiteral("139"));
        settle();
        // Printing is switched back on so the test's next settle prints.
        printer.cancelDialog = false;
    }

    RecordingPrinter printer;
};

TEST_F(StoredOrderTest, F12AfterACancelledPrintStoresTheFormAsItNowStandsThenPrints)
{
    settleWithCancelledPrint();
    ASSERT_EQ(count(QStringLiteral("存单详单")), QStringLiteral("3"));
    EXPECT_EQ(awaiting(), QStringLiteral("1"));
    // Kept to check that writing the changed form back leaves the stored time as it was.
    const QString storedTime = order(QStringLiteral("时间"));

    clock.set(QDateTime(QDate(2024, 3, 7), QTime(9, 40)));
    // The clock moves to a later minute, but the time box keeps the stored minute while the stored
    // order is on the form.
    form->clock().Tick(); // the stored order keeps its time on the form
    EXPECT_EQ(ui().编辑框_时间->text(), QStringLiteral("03-07 09:05"));
    // The row at index 1 is selected for DeleteCurrentRow, and Yes answers its confirmation. The
    // note is then changed before F12.
    ui().高级表格1->setCurrentIndex(form->draft().lines().index(1, 0));
    dialogs.answerYes();
    form->lines().DeleteCurrentRow();
    ui().编辑框_备注->setPlainText(QStringLiteral("改了"));
    settle();

    // There is still one order, because the same row is rewritten. Its lines are replaced by the
    // two left, and 合计 is 29.5, from 15.5 + 14.0. The note is updated, while the number, time and
    // each line's 销售时间 are kept.
    EXPECT_EQ(count(QStringLiteral("存单")), QStringLiteral("1"));
    EXPECT_EQ(data.scalar(QStringLiteral("select group_concat(菜名) from 存单详单")), QStringLiteral("白菜肉水饺,茄子豆角"));
    EXPECT_EQ(order(QStringLiteral("合计")), QStringLiteral("29.5000"));
    EXPECT_EQ(order(QStringLiteral("备注")), QStringLiteral("改了"));
    EXPECT_EQ(order(QStringLiteral("时间")), storedTime);
    EXPECT_EQ(order(QStringLiteral("编号")), QStringLiteral("1"));
    EXPECT_EQ(data.scalar(QStringLiteral("select distinct 销售时间 from 存单详单")), storedTime);
    // 订餐次数 stays 1: writing the stored order back does not count the customer again.
    EXPECT_EQ(data.scalar(QStringLiteral("select 订餐次数 from 客户")), QStringLiteral("1"));
    ASSERT_EQ(printer.jobs.size(), 1);
    // The printed receipt lacks the deleted line, and printing clears the mark and the form.
    EXPECT_EQ(printer.jobs[0].page.find(QStringLiteral("王老吉")), nullptr);
    EXPECT_NE(printer.jobs[0].page.find(QStringLiteral("白菜肉水饺")), nullptr);
    EXPECT_EQ(awaiting(), QString());
    EXPECT_EQ(form->lines().lineCount(), 0);
}

TEST_F(StoredOrderTest, EveryReceiptOfAStoredOrderPrintsItsStoredNumberAndTime)
{
    // After the cancelled print the operator types into both boxes, or the
    // form is left past midnight, where the next day already has order 8.
    struct Case {
        const char* name;
        const char* typedNumber;
        const char* typedTime;
        QDateTime settledAt;
        bool pastMidnight;
        const char* storedNumber;
        const char* storedTime;
        const char* shownTime;
    };
    // In case one, the typed ' 07' is stored as 7 and a time typed to the minute gains :00
    // seconds. Case two settles 30 seconds before midnight with the form's own time.
    const Case cases[] = {
        {"number and time typed", " 07", "2024-03-06 18:30", QDateTime(QDate(2024, 3, 7), QTime(9, 5)), false, "7",
         "2024-03-06 18:30:00", "03-06 18:30"},
        {"midnight", nullptr, nullptr, QDateTime(QDate(2024, 3, 7), QTime(23, 59, 30)), true, "1",
         "2024-03-07 23:59:30", "03-07 23:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no stored orders and a cleared form, then ticks the clock so the
        // form shows the case's time.
        data.exec(QStringLiteral("delete * from 存单"));
        form->session().Clear();
        clock.set(c.settledAt);
        form->clock().Tick();
        if (c.typedNumber)
            ui().编辑框_编号->setText(QString::fromUtf8(c.typedNumber));
        if (c.typedTime) {
            ui().编辑框_时间->clear();
            QTest::keyClicks(ui().编辑框_时间, QString::fromUtf8(c.typedTime));
        }
        printer.cancelDialog = true;
        add(QStringLiteral("王老吉"), QStringLiteral("1"));
        settle();
        printer.cancelDialog = false;
        const QString id = data.scalar(QStringLiteral("select ID from 存单"));
        const QString storedNumber = data.scalar(QStringLiteral("select 编号 from 存单 where ID=") + id);
        ASSERT_EQ(storedNumber, QString::fromUtf8(c.storedNumber));
        ASSERT_EQ(data.scalar(QStringLiteral("select 时间 from 存单 where ID=") + id), QString::fromUtf8(c.storedTime));
        EXPECT_EQ(ui().编辑框_编号->text(), storedNumber);
        EXPECT_EQ(ui().编辑框_时间->text(), QString::fromUtf8(c.shownTime));

        // Typing into both boxes after the cancelled print changes neither, since they hold the
        // stored number and time until the receipt prints.
        QTest::keyClicks(ui().编辑框_编号, QStringLiteral("9"));
        QTest::keyClicks(ui().编辑框_时间, QStringLiteral("9"));
        if (c.pastMidnight) {
            // Past midnight the next day already has an order, so the day's count shows 1 while
            // the form still holds the stored order.
            data.exec(QStringLiteral("insert into 存单 (编号,时间,实付) values (8,'2024-03-08 00:00:05',10)"));
            clock.set(QDateTime(QDate(2024, 3, 8), QTime(0, 0, 10)));
            form->clock().Tick();
            EXPECT_EQ(ui().状态条1_今日数量->text(), QStringLiteral("今日打单数量：1"));
        }
        EXPECT_EQ(ui().编辑框_编号->text(), storedNumber);
        EXPECT_EQ(ui().编辑框_时间->text(), QString::fromUtf8(c.shownTime));

        printer.jobs.clear();
        settle();
        ASSERT_EQ(printer.jobs.size(), 1);
        const RecordingSurface& page = printer.jobs[0].page;
        // The print job is named after the stored number, and the receipt shows the stored minute.
        // Neither stored value is touched by printing.
        EXPECT_EQ(printer.jobs[0].name, QStringLiteral("小票 #") + storedNumber);
        EXPECT_NE(page.find(QStringLiteral("[下单时间] ") + QString::fromUtf8(c.shownTime)), nullptr);
        EXPECT_EQ(data.scalar(QStringLiteral("select 编号 from 存单 where ID=") + id), storedNumber);
        EXPECT_EQ(data.scalar(QStringLiteral("select 时间 from 存单 where ID=") + id), QString::fromUtf8(c.storedTime));
        EXPECT_FALSE(ui().编辑框_编号->isReadOnly()); // printed: the next order is the operator's again
    }
}

TEST_F(StoredOrderTest, F12OnAnOrderDeletedMeanwhileKeepsTheFormAndStoresNothing)
{
    settleWithCancelledPrint();
    // The stored order is deleted before F12, while the form still holds it.
    data.exec(QStringLiteral("delete * from 存单"));
    settle();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("该订单已不存在，无法保存修改。"));
    EXPECT_EQ(count(QStringLiteral("存单")), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("存单详单")), QStringLiteral("3")); // rolled back, not replaced
    EXPECT_TRUE(printer.jobs.isEmpty());
    EXPECT_EQ(form->lines().lineCount(), 3);
}

TEST_F(StoredOrderTest, AChangeThatFailsForAnotherReasonSaysSoAndKeepsTheStoredOrder)
{
    settleWithCancelledPrint();
    // A trigger aborts every delete on 存单详单, so replacing the stored lines fails.
    ASSERT_TRUE(data.db().executeScript(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE DELETE ON 存单详单 BEGIN SELECT RAISE(ABORT, 'refused'); END;")));
    settle();
    // The message says the original order is unchanged, and the three stored lines remain with
    // nothing printed.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("订单修改失败，原订单未改变，请检查后重试。"));
    EXPECT_EQ(count(QStringLiteral("存单详单")), QStringLiteral("3"));
    EXPECT_TRUE(printer.jobs.isEmpty());
    EXPECT_EQ(form->lines().lineCount(), 3); // the form keeps the order
}

TEST_F(StoredOrderTest, TheAwaitedReceiptMarkIsClearedByPrintingOrClearing)
{
    settleWithCancelledPrint();
    EXPECT_EQ(awaiting(), QStringLiteral("1"));
    dialogs.answerYes();
    // Clearing with Yes also drops the mark, although no receipt was printed.
    form->session().AskClear();
    EXPECT_EQ(awaiting(), QString());

    add(QStringLiteral("王老吉"), QStringLiteral("1"));
    settle(); // printed at once
    EXPECT_EQ(awaiting(), QString());
    EXPECT_EQ(count(QStringLiteral("存单")), QStringLiteral("2"));
}

TEST_F(StoredOrderTest, AtStartTheOrderAwaitingItsReceiptIsOffered)
{
    SettingsStore(data.db()).WriteSetting(QStringLiteral("打印份数"), QStringLiteral("2"));
    settleWithCancelledPrint();
    form->session().Clear();
    // The mark is written again after Clear, as if the program had started with the receipt still
    // owed.
    SettingsStore(data.db()).WriteSetting(QStringLiteral("待打印存单"), QStringLiteral("1"));

    const struct {
        bool yes, cancel;
        int jobs;
        const char* markAfter;
    } cases[] = {{true, true, 0, "1"}, {true, false, 2, ""}, {false, false, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yes << c.cancel);
        SettingsStore(data.db()).WriteSetting(QStringLiteral("待打印存单"), QStringLiteral("1"));
        dialogs.clear();
        printer.jobs.clear();
        printer.cancelDialog = c.cancel;
        c.yes ? dialogs.answerYes() : dialogs.answerNo();
        form->OfferAwaitingReceipt();
        ASSERT_EQ(dialogs.shown().size(), 1);
        // The question shows the stored order's number and its stored time, and is asked once per
        // call.
        EXPECT_EQ(dialogs.last().text,
                  QStringLiteral("订单 #1（2024年3月7日9时5分）已保存，小票尚未打印。\r\n\r\n是否现在打印？"));
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Question);
        EXPECT_EQ(printer.jobs.size(), c.jobs);
        if (c.jobs > 0) {
            EXPECT_NE(printer.jobs[0].page.find(QStringLiteral("茄子豆角")), nullptr);
        }
        EXPECT_EQ(awaiting(), QString::fromUtf8(c.markAfter));
        EXPECT_EQ(form->lines().lineCount(), 0); // the form is not touched
    }

    // A mark naming an order that is gone asks nothing and goes.
    SettingsStore(data.db()).WriteSetting(QStringLiteral("待打印存单"), QStringLiteral("9"));
    dialogs.clear();
    form->OfferAwaitingReceipt();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(awaiting(), QString());
}

TEST_F(StoredOrderTest, AFailedStepOfTheSettleTransaction)
{
    // A line that cannot be stored takes the header with it; a customer
    // that cannot be counted does not stop the order.
    const struct {
        const char* broken;
        const char* orders;
        const char* lines;
    } cases[] = {{"存单详单", "0", ""}, {"客户", "1", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.broken);
        const QString table = QString::fromUtf8(c.broken);
        data.exec(QStringLiteral("delete * from 存单"));
        data.exec(QStringLiteral("delete * from 存单详单"));
        ASSERT_TRUE(data.db().executeScript(QStringLiteral("ALTER TABLE %1 RENAME TO gone").arg(table)));
        add(QStringLiteral("王老吉"), QStringLiteral("1"));
        ui().编辑框_电话->setText(QStringLiteral("139"));
        settle();
        ASSERT_TRUE(data.db().executeScript(QStringLiteral("ALTER TABLE gone RENAME TO %1").arg(table)));
        EXPECT_EQ(count(QStringLiteral("存单")), QString::fromUtf8(c.orders));
        if (c.lines[0]) {
            EXPECT_EQ(count(QStringLiteral("存单详单")), QString::fromUtf8(c.lines));
        }
        // Clear readies the form for the next case, since a failed settle can leave the order on
        // it.
        form->session().Clear();
    }
}

TEST_F(StoredOrderTest, AnOrderSettledInTheFirstMinuteAfterMidnightBelongsToTheNewDay)
{
    // Thirty seconds into the new day the order is stored with the new day's time. The next number
    // shown is 2, and the day's count is 1.
    clock.set(QDateTime(QDate(2024, 3, 8), QTime(0, 0, 30)));
    form->clock().Tick();
    add(QStringLiteral("王老吉"), QStringLiteral("1"));
    settle();
    EXPECT_EQ(order(QStringLiteral("时间")), QStringLiteral("2024-03-08 00:00:30"));
    EXPECT_EQ(ui().编辑框_编号->text(), QStringLiteral("2"));
    EXPECT_EQ(ui().状态条1_今日数量->text(), QStringLiteral("今日打单数量：1"));
}

TEST_F(StoredOrderTest, ReopeningWritesTheStoredOrderWithoutRecalculatingIt)
{
    // The customer table holds a different name and address for the same telephone, which the
    // reopened order must not take.
    data.exec(QStringLiteral("insert into 客户 (电话,姓名,地址) values ('139','查到的','查到的地址')"));
    // The stored figures are 合计 99, 已付 50 and 实付 90, and none of them is the catalogue price of
    // the order's line.
    data.exec(QStringLiteral("insert into 存单 (编号,时间,减免,减免金额,合计,支付方式,已付,实付,电话,姓名,地址,备注) values "
                             "(4,'2024-03-05 18:30:15','',0,99,'现金支付',50,90,'139','存的','存的地址','备')"));
    data.exec(QStringLiteral("insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values "
                             "(1,'2024-03-05 18:30:15','王老吉',1,'罐',99)"));
    data.exec(QStringLiteral("insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values "
                             "(1,'2024-03-04 18:30:15','旧的',1,'罐',1)"));
    // A line is already on the form before reopening.
    add(QStringLiteral("茄子豆角"), QStringLiteral("1"));

    // Order ID 1 is reopened for its day. The form shows the stored amounts, number, time and ID,
    // and switches the button to modify.
    ASSERT_TRUE(form->ReopenOrder(1, QStringLiteral("2024年3月5日")));
    const OrderLinesModel& lines = form->draft().lines();
    ASSERT_EQ(lines.rowCount(), 3);
    EXPECT_EQ(lines.rows()[0].amount, QStringLiteral("99")); // the catalogue price is not applied
    EXPECT_EQ(ui().编辑框_合计->text(), QStringLiteral("99"));
    EXPECT_EQ(ui().编辑框_实付->text(), QStringLiteral("90"));
    EXPECT_EQ(ui().编辑框_已支付->text(), QStringLiteral("90")); // the payment rule ran
    EXPECT_EQ(ui().编辑框_姓名->text(), QStringLiteral("存的"));   // after the lookup
    EXPECT_EQ(ui().编辑框_地址->text(), QStringLiteral("存的地址"));
    EXPECT_EQ(ui().编辑框_时间->text(), QStringLiteral("03-05 18:30"));
    EXPECT_EQ(ui().编辑框_编号->text(), QStringLiteral("4"));
    EXPECT_EQ(ui().按钮_打单结算->text(), QStringLiteral("修改(F12)"));
    EXPECT_EQ(ui().ID->text(), QStringLiteral("1"));

    dialogs.answerNo();
    settle();
    // Stored with No to the print question, the time keeps its seconds and 合计 stays 99.
    EXPECT_EQ(order(QStringLiteral("时间")), QStringLiteral("2024-03-05 18:30:15")); // to the second
    EXPECT_EQ(order(QStringLiteral("合计")), QStringLiteral("99.0000"));
    // There is no order with ID 7, so ReopenOrder returns false.
    EXPECT_FALSE(form->ReopenOrder(7, QStringLiteral("2024年3月5日")));
}

TEST_F(StoredOrderTest, AChangedOrderIsPrintedAsStored)
{
    data.exec(QStringLiteral("insert into 存单 (编号,时间,合计,实付) values (4,'2024-03-05 18:30:15',18,18)"));
    data.exec(QStringLiteral("insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values "
                             "(1,'2024-03-05 18:30:15','王老吉',1,'罐',18)"));
    ASSERT_TRUE(form->ReopenOrder(1, QStringLiteral("2024年3月5日")));
    // A number with a space and a leading zero is stored as 5, and a time typed to the minute
    // gains :00.
    ui().编辑框_编号->setText(QStringLiteral(" 05"));
    ui().编辑框_时间->clear();
    QTest::keyClicks(ui().编辑框_时间, QStringLiteral("2024-03-06 08:00"));
    dialogs.answerYes();
    settle();
    EXPECT_EQ(order(QStringLiteral("编号")), QStringLiteral("5"));
    EXPECT_EQ(order(QStringLiteral("时间")), QStringLiteral("2024-03-06 08:00:00"));
    ASSERT_EQ(printer.jobs.size(), 1);
    // The job name and the receipt follow the changed number and time, as stored.
    EXPECT_EQ(printer.jobs[0].name, QStringLiteral("小票 #5"));
    EXPECT_NE(printer.jobs[0].page.find(QStringLiteral("[下单时间] 03-06 08:00")), nullptr);
}

TEST_F(StoredOrderTest, AChangedOrderDeletedMeanwhileIsNotStored)
{
    data.exec(QStringLiteral("insert into 存单 (编号,时间,合计,实付) values (4,'2024-03-05 18:30:15',18,18)"));
    data.exec(QStringLiteral("insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values "
                             "(1,'2024-03-05 18:30:15','王老吉',1,'罐',18)"));
    ASSERT_TRUE(form->ReopenOrder(1, QStringLiteral("2024年3月5日")));
    // The lines and then the order are deleted after reopening, so the settle finds the order
    // gone.
    data.exec(QStringLiteral("delete * from 存单详单"));
    data.exec(QStringLiteral("delete * from 存单"));

    settle();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("该订单已不存在，无法保存修改。"));
    EXPECT_EQ(count(QStringLiteral("存单详单")), QStringLiteral("0"));
    EXPECT_EQ(ui().按钮_打单结算->text(), QStringLiteral("修改(F12)")); // the form keeps the order
}

} // namespace
