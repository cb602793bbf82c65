/*
 * Tests settling an order through the session: what is written to 存单, 存单详单 and 客户, how many
 * receipts print and whether a print dialog is shown, and how the form looks afterwards. The
 * fixture adds lines through the form's line list, picks combo entries as a user would, and reads
 * stored columns back as text. It also installs a RecordingPrinter whose cancelDialog and
 * holdDelivery flags script the print outcome. Further cases cover payment on delivery, a repeat
 * customer, a cancelled or pending print, modify mode, a failed insert, linking lines to the new
 * order's ID, and apostrophes in stored text.
 */
#include "order/FunctionKeys.h"
#include "order/ItemLookup.h"
#include "order/OrderClock.h"
#include "session/OrderDraft.h"
#include "order/OrderLines.h"
#include "widgets/RefillingComboBox.h"
#include "session/OrderSession.h"
#include "receipt/RecordingPrinter.h"
#include "storage/SettingsStore.h"
#include "support/OrderFormFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

class SettleOrderTest : public OrderFormFixture {
protected:
    void SetUp() override
    {
        OrderFormFixture::SetUp();
        form->setReceiptPrinter(&printer);
    }
    void add(const QString& name, const QString& quantity)
    {
        // ASSERT_TRUE inside a void helper ends only this helper on failure, not the calling test,
        // so a rejected line lets the test run on.
        ASSERT_TRUE(form->lines().AddLine(name, quantity));
    }
    void choose(QComboBox* box, const QString& text)
    {
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // signal is emitted by hand to run the form's handlers. A text not in the box gives index
        // -1.
        box->setCurrentIndex(box->findText(text));
        emit box->activated(box->currentIndex());
    }
    QString order(const QString& column, int id = 1)
    {
        // The column text is pasted into the SQL as given. id defaults to 1, the ID these tests
        // expect the first settled order to get.
        return data.scalar(QStringLiteral("select ") + column + QStringLiteral(" from 存单 where ID=")
                           + QString::number(id));
    }
    QString count(const QString& table)
    {
        return data.scalar(QStringLiteral("select count(*) from ") + table);
    }
    void settle() { form->session().SettleOrder(); }

    RecordingPrinter printer;
};

TEST_F(SettleOrderTest, ANewOrderIsStoredPrintedAndTheFormCleared)
{
    // Three copies are requested: the first job shows a print dialog and the later ones do not, as
    // checked below.
    SettingsStore(data.db()).WriteSetting(QStringLiteral("打印份数"), QStringLiteral("3"));
    add(QStringLiteral("白菜肉水饺"), QStringLiteral("2"));
    choose(ui().组合框_付款方式, QStringLiteral("现金支付"));
    ui().编辑框_电话->setText(QStringLiteral("13800000000"));
    ui().编辑框_姓名->setText(QStringLiteral("张三"));
    ui().编辑框_地址->setText(QStringLiteral("人民路1号"));
    ui().编辑框_备注->setPlainText(QStringLiteral("少辣"));
    form->RefreshPreview();
    // This is the receipt's bottom edge with the form filled. After settling it is compared again
    // to show the preview shrank with the cleared form.
    const int filledReceipt = form->preview()->receiptBottom();
    settle();

    EXPECT_EQ(count(QStringLiteral("存单")), QStringLiteral("1"));
    // 31.0 is 2 × 15.5 for the 白菜肉水饺 line. 合计 comes back with four decimal places and the two
    // payment columns with eight. 减免份数 is 0 because no discount was chosen.
    const std::pair<const char16_t*, const char16_t*> stored[] = {
        {u"编号", u"1"}, {u"票头", u"微信点餐"}, {u"店铺名称", u"白云快餐"},
        {u"时间", u"2024-03-07 09:05:00"}, {u"合计", u"31.0000"}, {u"已付", u"31.00000000"},
        {u"实付", u"31.00000000"}, {u"支付方式", u"现金支付"}, {u"减免份数", u"0"},
        {u"电话", u"13800000000"}, {u"是否结算", u"TRUE"}, {u"备注", u"少辣"}};
    for (const auto& [column, value] : stored)
        EXPECT_EQ(order(QString::fromUtf16(column)), QString::fromUtf16(value))
            << QString::fromUtf16(column).toStdString();
    EXPECT_EQ(data.scalar(QStringLiteral("select 菜名 || '|' || 数量 || '|' || 单位 || '|' || (小计 + 0.0) || '|' || 存单ID from 存单详单")),
              QStringLiteral("白菜肉水饺|2.0|份|31.0|1"));
    EXPECT_EQ(data.scalar(QStringLiteral("select 姓名 || '|' || 地址 || '|' || 订餐次数 from 客户")),
              QStringLiteral("张三|人民路1号|1"));

    ASSERT_EQ(printer.jobs.size(), 3);
    // Only the first of the three copies goes through a print dialog.
    EXPECT_TRUE(printer.jobs[0].dialog);
    EXPECT_FALSE(printer.jobs[1].dialog);
    EXPECT_NE(printer.jobs[0].page.find(QStringLiteral("白菜肉水饺")), nullptr);

    EXPECT_EQ(ui().编辑框_编号->text(), QStringLiteral("2"));
    EXPECT_EQ(form->lines().lineCount(), 0);
    EXPECT_EQ(ui().编辑框_电话->text(), QString());
    EXPECT_EQ(ui().编辑框_备注->toPlainText(), QString());
    EXPECT_EQ(ui().编辑框_合计->text(), QString());
    EXPECT_EQ(ui().组合框_付款方式->currentText(), QStringLiteral("现金支付")); // stays
    EXPECT_EQ(ui().状态条1_今日数量->text(), QStringLiteral("今日打单数量：1"));
    EXPECT_EQ(ui().状态条1_今日收入->text(), QStringLiteral("今日收入总额：31"));
    EXPECT_LT(form->preview()->receiptBottom(), filledReceipt); // the preview follows the cleared form
}

TEST_F(SettleOrderTest, PaymentOnDeliveryAndTheSettledFlag)
{
    struct Case {
        QString item;
        QString paid, charged, settled;
    };
    // With 到付, 已付 is 0 and 实付 is the line's amount. An item not on the menu adds a line worth 0,
    // and that order is stored with 是否结算 FALSE.
    const Case cases[] = {
        {QStringLiteral("白菜肉水饺"), QStringLiteral("0.00000000"), QStringLiteral("15.50000000"), QStringLiteral("TRUE")},
        {QStringLiteral("不在菜单里"), QStringLiteral("0.00000000"), QStringLiteral("0.00000000"), QStringLiteral("FALSE")},
    };
    // IDs are expected to run 1 then 2, since each settle stores exactly one order.
    int id = 0;
    for (const Case& c : cases) {
        add(c.item, QStringLiteral("1"));
        choose(ui().组合框_付款方式, QStringLiteral("到付"));
        settle();
        ++id;
        EXPECT_EQ(order(QStringLiteral("已付"), id), c.paid);
        EXPECT_EQ(order(QStringLiteral("实付"), id), c.charged);
        EXPECT_EQ(order(QStringLiteral("是否结算"), id), c.settled);
    }
    EXPECT_EQ(count(QStringLiteral("客户")), QStringLiteral("0")); // no telephone, no customer
}

TEST_F(SettleOrderTest, OneCustomerSettledTwiceIsCountedNotDuplicated)
{
    // The customer starts with one order and an old address.
    data.exec(QStringLiteral("insert into 客户 (电话,姓名,地址,订餐次数) values ('139','李四','老地址',1)"));
    // Each pass moves the clock and calls ShowCurrentTime so the form's time box takes the new
    // minute before settling.
    for (const QTime at : {QTime(9, 5), QTime(10, 30)}) {
        clock.set(QDateTime(QDate(2024, 3, 7), at));
        form->session().ShowCurrentTime();
        add(QStringLiteral("王老吉"), QStringLiteral("1"));
        ui().编辑框_电话->setText(QStringLiteral("139"));
        ui().编辑框_地址->setText(QStringLiteral("新地址"));
        settle();
    }
    EXPECT_EQ(count(QStringLiteral("客户")), QStringLiteral("1"));
    // Two settles raise 订餐次数 from 1 to 3, and 最近订餐日期 takes the later settle's time. The new
    // address typed on the form does not replace the stored one.
    EXPECT_EQ(data.scalar(QStringLiteral("select 订餐次数 || '|' || 最近订餐日期 || '|' || 地址 from 客户")),
              QStringLiteral("3|2024-03-07 10:30:00|老地址"));
}

TEST_F(SettleOrderTest, ACancelledPrintKeepsTheStoredOrderOnTheFormUntilCleared)
{
    // The print dialog is cancelled, so the order is stored but the form keeps it, hides the
    // settle button and keeps number 1.
    printer.cancelDialog = true;
    add(QStringLiteral("王老吉"), QStringLiteral("2"));
    settle();
    EXPECT_EQ(count(QStringLiteral("存单")), QStringLiteral("1"));
    EXPECT_TRUE(ui().按钮_打单结算->isHidden());
    EXPECT_EQ(form->lines().lineCount(), 1);
    EXPECT_EQ(ui().编辑框_编号->text(), QStringLiteral("1"));

    // Yes is queued before the click because the clear question is asked inside it. Answering it
    // brings the settle button back and moves the number on to 2.
    dialogs.answerYes();
    ui().按钮_清空->click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("是否清空点单数据？"));
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Question);
    EXPECT_FALSE(ui().按钮_打单结算->isHidden());
    EXPECT_EQ(form->lines().lineCount(), 0);
    EXPECT_EQ(ui().编辑框_编号->text(), QStringLiteral("2"));
}

TEST_F(SettleOrderTest, NothingToSettleOrPrintShowsTheMessage)
{
    // Both calls on an empty order show the same information message, and neither prints nor
    // stores anything.
    settle();
    form->session().PrintOnly();
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("无法完成，还没有选择任何菜品。"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
    EXPECT_TRUE(printer.jobs.isEmpty());
    EXPECT_EQ(count(QStringLiteral("存单")), QStringLiteral("0"));
}

TEST_F(SettleOrderTest, PrintOnlyPrintsOnceAndKeepsTheForm)
{
    SettingsStore(data.db()).WriteSetting(QStringLiteral("打印份数"), QStringLiteral("3"));
    add(QStringLiteral("王老吉"), QStringLiteral("2"));
    ui().编辑框_备注->setPlainText(QStringLiteral("少辣\n多葱"));
    // PrintOnly prints one copy whatever 打印份数 says, stores nothing, and leaves the lines and the
    // number on the form.
    form->session().PrintOnly();
    ASSERT_EQ(printer.jobs.size(), 1);
    // The note's own line break ends a printed line.
    const auto* first = printer.jobs[0].page.find(QStringLiteral("少辣"));
    const auto* second = printer.jobs[0].page.find(QStringLiteral("多葱"));
    ASSERT_TRUE(first && second);
    EXPECT_GT(second->y, first->y);
    EXPECT_EQ(form->lines().lineCount(), 1);
    EXPECT_EQ(ui().编辑框_编号->text(), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("存单")), QStringLiteral("0"));
}

TEST_F(SettleOrderTest, WhileTheReceiptIsOnItsWayTheStatusBarSaysSoAndTheEndKeysWait)
{
    // holdDelivery keeps the job pending until deliver() is called, so the form stays in its
    // printing state meanwhile.
    printer.holdDelivery = true;
    add(QStringLiteral("王老吉"), QStringLiteral("2"));
    ui().按钮_打单结算->click();
    EXPECT_EQ(ui().状态条1->currentMessage(), QStringLiteral("正在打印…"));
    // F10, F11 and F12 dispatched while the receipt is pending change nothing: there is no second
    // job, no message, and the line is still there.
    for (int key : {Qt::Key_F10, Qt::Key_F11, Qt::Key_F12})
        form->functionKeys().Dispatch(key);
    EXPECT_EQ(printer.jobs.size(), 1);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(form->lines().lineCount(), 1);

    // Delivering with true finishes the settle: the status message goes, the form is cleared and
    // the day's count rises to 1.
    printer.deliver(true);
    EXPECT_EQ(ui().状态条1->currentMessage(), QString());
    EXPECT_EQ(form->lines().lineCount(), 0);
    EXPECT_EQ(ui().编辑框_编号->text(), QStringLiteral("2"));
    EXPECT_EQ(ui().状态条1_今日数量->text(), QStringLiteral("今日打单数量：1"));
}

TEST_F(SettleOrderTest, ModifyModeReplacesTheLinesAndAsksAboutPrinting)
{
    add(QStringLiteral("王老吉"), QStringLiteral("2"));
    ui().编辑框_备注->setPlainText(QStringLiteral("原备注"));
    settle();
    // Jobs from the first settle are dropped so the modify steps can be checked for printing on
    // their own.
    printer.jobs.clear();

    // No: stored without printing, back to a new order.
    const QDateTime storedAt(QDate(2024, 3, 7), QTime(9, 5));
    // Puts the form in modify mode on stored order 1 with its stored time, after the first settle
    // has cleared the form.
    form->draft().EnterModifyMode(1, storedAt);
    add(QStringLiteral("酸菜鱼"), QStringLiteral("1"));
    ui().编辑框_备注->setPlainText(QStringLiteral("新备注"));
    // The answer is No to the question asked once the change is stored.
    dialogs.answerNo();
    settle();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("修改成功。是否打印小票？"));
    EXPECT_TRUE(printer.jobs.isEmpty());
    EXPECT_FALSE(form->isModifyMode());
    EXPECT_EQ(ui().按钮_打单结算->text(), QStringLiteral("打单结算(F12)"));
    // The stored lines are replaced by the form's, and 合计 becomes 16 from the single new line. The
    // stored note keeps its old text although a new one was typed.
    EXPECT_EQ(data.scalar(QStringLiteral("select group_concat(菜名) from 存单详单")), QStringLiteral("酸菜鱼"));
    EXPECT_EQ(order(QStringLiteral("备注")), QStringLiteral("原备注"));
    EXPECT_EQ(order(QStringLiteral("合计")), QStringLiteral("16.0000"));

    // Yes with a cancelled print: stays in modify mode with the change stored.
    form->draft().EnterModifyMode(1, storedAt);
    add(QStringLiteral("空心菜"), QStringLiteral("1"));
    // Yes, then a cancelled print dialog: the change is stored and the form stays in modify mode.
    printer.cancelDialog = true;
    dialogs.answerYes();
    settle();
    EXPECT_TRUE(form->isModifyMode());
    EXPECT_EQ(data.scalar(QStringLiteral("select group_concat(菜名) from 存单详单")), QStringLiteral("空心菜"));
    EXPECT_EQ(count(QStringLiteral("存单")), QStringLiteral("1"));
}

TEST_F(SettleOrderTest, AFailedInsertKeepsTheOrderOnTheFormAndStoresNothing)
{
    add(QStringLiteral("王老吉"), QStringLiteral("2"));
    ui().编辑框_电话->setText(QStringLiteral("139"));
    ui().编辑框_时间->selectAll();
    QTest::keyClicks(ui().编辑框_时间, QStringLiteral("no time")); // typed: stored as shown
    settle();
    // The bad time makes the insert fail, and all three tables stay empty, including the customer
    // for the typed telephone.
    EXPECT_EQ(count(QStringLiteral("存单")), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("存单详单")), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("客户")), QStringLiteral("0"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    // A critical message is shown, and the form keeps the line and its settle button with nothing
    // printed.
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Critical);
    EXPECT_EQ(form->lines().lineCount(), 1);
    EXPECT_FALSE(ui().按钮_打单结算->isHidden());
    EXPECT_TRUE(printer.jobs.isEmpty());

    form->session().ShowCurrentTime(); // mended by the operator: settles now
    settle();
    EXPECT_EQ(count(QStringLiteral("存单详单")), QStringLiteral("1"));
}

TEST_F(SettleOrderTest, LinesGoToTheOrderTheirInsertCreated)
{
    // An older order with the same number and minute must not receive the lines.
    data.exec(QStringLiteral("insert into 存单 (编号,时间,实付) values (1,'2024-03-07 09:05:00',0)"));
    // After ID 1 is deleted and another row inserted, the older order sits at ID 2. The new
    // order's insert therefore gets ID 3, and its line must point there rather than to an order
    // matching by number.
    data.exec(QStringLiteral("delete * from 存单 where ID=1"));
    data.exec(QStringLiteral("insert into 存单 (编号,时间,实付) values (1,'2024-03-06 09:05:00',0)"));
    ui().编辑框_编号->setText(QStringLiteral("1"));
    add(QStringLiteral("王老吉"), QStringLiteral("1"));
    settle();
    EXPECT_EQ(data.scalar(QStringLiteral("select 存单ID from 存单详单")), QStringLiteral("3"));
}

TEST_F(SettleOrderTest, ApostrophesInEveryStoredFieldAreKeptExactly)
{
    // The text holds apostrophes, a hash, a SQL comment marker and a semicolon. sqlText is used
    // only for the fixture's own inserts, and the form's stored copies must come back unchanged.
    const QString text = QStringLiteral("O'Neil's #1 -- ;");
    data.exec(QStringLiteral("insert into 票头设置 (票头) values ('") + sqlText(text) + QStringLiteral("')"));
    data.exec(QStringLiteral("insert into 店名 (店铺名称) values ('") + sqlText(text) + QStringLiteral("')"));
    data.exec(QStringLiteral("insert into 减免 (减免名称) values ('") + sqlText(text) + QStringLiteral("')"));
    data.exec(QStringLiteral("insert into 菜单 (代码,字母,菜名,价格,单位) values ('999','x','") + sqlText(text)
              + QStringLiteral("',5,'''份')"));
    // The catalogue is reloaded so the item inserted above can be added by name.
    form->lookup().LoadMenuCatalogue();
    for (RefillingComboBox* box : {ui().组合框_票头, ui().组合框_店铺名称, ui().组合框_减免}) {
        // aboutToShowPopup is emitted as when the popup opens, before the box is searched for the
        // new text.
        emit box->aboutToShowPopup();
        choose(box, text);
    }
    add(text, QStringLiteral("1"));
    // Telephone and name are cut to their first 16 characters before they go into the boxes.
    ui().编辑框_电话->setText(text.left(16));
    ui().编辑框_姓名->setText(text.left(16));
    ui().编辑框_地址->setText(text);
    ui().编辑框_备注->setPlainText(text);
    settle();
    for (const char16_t* column : {u"票头", u"店铺名称", u"减免", u"地址", u"备注"})
        EXPECT_EQ(order(QString::fromUtf16(column)), text) << QString::fromUtf16(column).toStdString();
    EXPECT_EQ(order(QStringLiteral("电话")), text.left(16));
    EXPECT_EQ(data.scalar(QStringLiteral("select 菜名 || 单位 from 存单详单")), text + QStringLiteral("'份"));
    EXPECT_EQ(data.scalar(QStringLiteral("select 姓名 from 客户")), text.left(16));
}

} // namespace
