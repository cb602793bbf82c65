/*
 * Drives the order form's function keys, Enter and Tab by sending raw key events to whichever
 * widget has the focus. Each test then checks where the focus went, the stored orders, the print
 * jobs and the dialogs. Before every test the fixture attaches a RecordingPrinter as the receipt
 * printer and makes the form the active window, because the keys only act in the active order form
 * or its preview. Settling and focus moves act on the key release, so a test may read results only
 * after the release has acted. orders() counts the rows of 存单, which is how a settled order shows
 * up.
 */
#include "order/FunctionKeys.h"
#include "session/OrderDraft.h"
#include "order/OrderLines.h"
#include "widgets/RefillingComboBox.h"
#include "receipt/RecordingPrinter.h"
#include "support/OrderFormFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class FunctionKeysTest : public OrderFormFixture {
protected:
    void SetUp() override
    {
        OrderFormFixture::SetUp();
        // The printer is attached before the form is shown, so every F12 settle in these tests
        // records into printer.jobs, and a test can set its cancelDialog flag to refuse printing.
        form->setReceiptPrinter(&printer);
        form->show();
        activate(form.get());
    }
    void activate(QWidget* window)
    {
        window->show();
        // Both the application-wide active window and the window's own activation are set, and the
        // wait fails the test if the window system never confirms it; the test for another active
        // window reuses this with a plain QWidget.
        QApplication::setActiveWindow(window);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // One press and release, as a keyboard sends them, at the focused widget;
    // a held key repeats as release/press pairs, flagged as auto-repeat or
    // (on some X servers) not. Returns once the release has acted.
    void press(QWidget* target, int key, int repeats = 0, bool repeatFlagged = true)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        for (int i = 0; i < repeats; ++i) {
            // The auto-repeat releases and presses in between carry the repeat flag only when
            // repeatFlagged is true, so one helper can model both kinds of keyboard.
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeatFlagged);
            QApplication::sendEvent(target, &up);
            QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeatFlagged);
            QApplication::sendEvent(target, &again);
        }
        // The final release is always unflagged; the held-F12 test expects the settle to happen
        // only after it.
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &up);
        // Twice the repeat gap leaves time for a release whose action waits out the gap; the
        // held-F12 test shows such a wait, since a press alone stores nothing within it.
        QTest::qWait(FunctionKeys::kRepeatGapMs * 2);
    }
    // The count comes back as text, so tests compare it with "0", "1" and so on.
    QString orders() { return data.scalar(QStringLiteral("select count(*) from 存单")); }

    RecordingPrinter printer;
};

TEST_F(FunctionKeysTest, EachKeyMovesTheFocusToItsGroup)
{
    // Text goes into the note so that the F7 check at the end can see whether the key selects all
    // of it.
    ui().编辑框_备注->setPlainText(QStringLiteral("abc"));
    const std::pair<int, QWidget*> keys[] = {
        {Qt::Key_F3, ui().编辑框_电话},     {Qt::Key_F4, ui().组合框_减免},
        {Qt::Key_F5, ui().组合框_付款方式}, {Qt::Key_F6, ui().高级表格1},
        {Qt::Key_F7, ui().编辑框_备注},     {Qt::Key_F1, ui().编辑框_项目代号},
    };
    // Each press goes to the widget the previous key focused, so the table also fixes the order
    // F3, F4, F5, F6, F7 and back to F1.
    for (const auto& [key, target] : keys) {
        press(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::focusWidget(), target) << key;
    }
    // F7 sent from 编辑框_项目代号 must land in 编辑框_备注 with the whole of "abc" selected, not just put the
    // caret there.
    press(ui().编辑框_项目代号, Qt::Key_F7);
    EXPECT_EQ(ui().编辑框_备注->textCursor().selectedText(), QStringLiteral("abc"));
}

TEST_F(FunctionKeysTest, HeldF12SettlesOnceOnReleaseAndF8F9DoNothing)
{
    // One line on the order gives F12 something to settle, while F8 and F9 must store nothing and
    // open no dialog.
    form->lines().AddLine(QStringLiteral("王老吉"), QStringLiteral("1"));
    QWidget* focus = QApplication::focusWidget();
    press(focus, Qt::Key_F8);
    press(focus, Qt::Key_F9);
    EXPECT_EQ(orders(), QStringLiteral("0"));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // A bare press with no release: even after twice the repeat gap the order count must still be
    // 0.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QApplication::sendEvent(focus, &down);
    QTest::qWait(FunctionKeys::kRepeatGapMs * 2);
    EXPECT_EQ(orders(), QStringLiteral("0")); // nothing until released
    // Five flagged repeats plus a final release still give exactly one stored order and one print
    // job.
    press(focus, Qt::Key_F12, 5);
    EXPECT_EQ(orders(), QStringLiteral("1"));
    EXPECT_EQ(printer.jobs.size(), 1);

    // Repeats reported as plain release/press pairs settle once too, on the final release.
    form->lines().AddLine(QStringLiteral("王老吉"), QStringLiteral("1"));
    // With repeatFlagged false, the five release/press pairs look like separate taps, yet the
    // count rises only from 1 to 2 and the print jobs from 1 to 2.
    press(focus, Qt::Key_F12, 5, false);
    EXPECT_EQ(orders(), QStringLiteral("2"));
    EXPECT_EQ(printer.jobs.size(), 2);
}

TEST_F(FunctionKeysTest, WhatIsTypedRightAfterAFunctionKeyGoesWhereTheKeyLeadsTo)
{
    QWidget* codeBox = ui().编辑框_项目代号;
    codeBox->setFocus();
    // keyClick delivers press and release at once and returns without the repeat-gap wait that
    // press() adds.
    QTest::keyClick(codeBox, Qt::Key_F3);
    QTest::keyClick(codeBox, Qt::Key_1); // before the F3 release has acted
    // The typed digit must follow F3 into 编辑框_电话 and leave the code box empty.
    EXPECT_EQ(QApplication::focusWidget(), ui().编辑框_电话);
    EXPECT_EQ(ui().编辑框_电话->text(), QStringLiteral("1"));
    EXPECT_EQ(ui().编辑框_项目代号->text(), QString());
}

TEST_F(FunctionKeysTest, F6PutsTheCurrentCellOnTheFirstLine)
{
    press(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_EQ(ui().高级表格1->currentIndex().row(), 1); // the blank row of an empty order
    // After two lines are added, row 1 holds the first of them, and F6 from the code box must go
    // there rather than keep whatever cell was current before.
    form->lines().AddLine(QStringLiteral("王老吉"), QStringLiteral("1"));
    form->lines().AddLine(QStringLiteral("王老吉"), QStringLiteral("2"));
    ui().编辑框_项目代号->setFocus();
    press(QApplication::focusWidget(), Qt::Key_F6);
    ASSERT_EQ(QApplication::focusWidget(), ui().高级表格1);
    EXPECT_EQ(ui().高级表格1->currentIndex().row(), 1);
    // Typing there replaces the name.
    QTest::keyClicks(ui().高级表格1, QStringLiteral("x"));
    // Return confirms the edit, and processEvents lets the commit land before column 0 of the
    // model is read.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(ui().高级表格1->model()->index(1, 0).data().toString(), QStringLiteral("x"));
}

TEST_F(FunctionKeysTest, TheCodeBoxSelectsItsTextWheneverItGetsTheFocus)
{
    ui().编辑框_项目代号->setText(QStringLiteral("005"));
    // deselect() makes sure the selection checked later comes from F1 giving the box the focus,
    // not from setText.
    ui().编辑框_项目代号->deselect();
    press(QApplication::focusWidget(), Qt::Key_F3);
    press(QApplication::focusWidget(), Qt::Key_F1);
    QCoreApplication::processEvents();
    EXPECT_EQ(ui().编辑框_项目代号->selectedText(), QStringLiteral("005"));
    // Because all of "005" is selected, typing "hs" replaces it instead of appending to it.
    QTest::keyClicks(ui().编辑框_项目代号, QStringLiteral("hs"));
    EXPECT_EQ(ui().编辑框_项目代号->text(), QStringLiteral("hs"));
}

// Keys typed ahead arrive in the same turn of the event loop as the key that
// moved the focus; none of them may be selected away and overwritten.
TEST_F(FunctionKeysTest, KeysTypedRightBehindAFocusKeyAllLand)
{
    ui().编辑框_项目代号->setText(QStringLiteral("005"));
    ui().编辑框_电话->setText(QStringLiteral("old"));
    const std::pair<int, QLineEdit*> keys[] = {{Qt::Key_F3, ui().编辑框_电话}, {Qt::Key_F1, ui().编辑框_项目代号}};
    for (const auto& [key, box] : keys) {
        // Press and release are sent by hand with no wait and the '1' follows at once, so all
        // three arrive in the same turn of the event loop as the focus change.
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &up);
        QTest::keyClick(QApplication::focusWidget(), '1');
        QTest::qWait(FunctionKeys::kRepeatGapMs * 2);
        // Only after the wait does the rest of the number arrive; the box must read exactly "138",
        // so its earlier text ("old" or "005") is gone and the leading '1' was not selected and
        // then overwritten by "38".
        QTest::keyClicks(box, QStringLiteral("38"));
        EXPECT_EQ(box->text(), QStringLiteral("138")) << key;
    }
}

TEST_F(FunctionKeysTest, F12InThePreviewSettlesTheOrderOnTheForm)
{
    form->lines().AddLine(QStringLiteral("王老吉"), QStringLiteral("1"));
    ASSERT_TRUE(form->preview());
    // The preview window is made active so the F12 reaches it and not the form.
    activate(form->preview());
    press(form->preview(), Qt::Key_F12);
    EXPECT_EQ(orders(), QStringLiteral("1"));
}

TEST_F(FunctionKeysTest, KeysDoNothingWhileAnotherWindowIsActive)
{
    form->lines().AddLine(QStringLiteral("王老吉"), QStringLiteral("1"));
    QWidget other;
    // A plain QWidget becomes the active window and takes the keys; with a line on the order, a
    // working F12 or F10 would show up as a stored order or a dialog.
    activate(&other);
    press(&other, Qt::Key_F12);
    press(&other, Qt::Key_F10);
    EXPECT_EQ(orders(), QStringLiteral("0"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(FunctionKeysTest, F12WhileTheSettleButtonIsHiddenPrintsAgainWithoutStoringTwice)
{
    // With cancelDialog set, printing is refused, which leaves 按钮_打单结算 hidden after the first F12.
    printer.cancelDialog = true;
    form->lines().AddLine(QStringLiteral("王老吉"), QStringLiteral("1"));
    press(QApplication::focusWidget(), Qt::Key_F12);
    ASSERT_TRUE(ui().按钮_打单结算->isHidden());
    press(QApplication::focusWidget(), Qt::Key_F12); // cancelled again: the form stays
    EXPECT_EQ(form->lines().lineCount(), 1);
    printer.cancelDialog = false;
    // Once printing goes through, the three presses together leave exactly one stored order and
    // one print job; the lines are cleared and the settle button shows again.
    press(QApplication::focusWidget(), Qt::Key_F12);
    EXPECT_EQ(orders(), QStringLiteral("1"));
    EXPECT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(form->lines().lineCount(), 0);
    EXPECT_FALSE(ui().按钮_打单结算->isHidden());
}

TEST_F(FunctionKeysTest, F10AsksBeforeClearing)
{
    form->lines().AddLine(QStringLiteral("王老吉"), QStringLiteral("1"));
    // The answer is queued before the key, so the form's confirmation gets No and the single line
    // must stay.
    dialogs.answerNo();
    press(QApplication::focusWidget(), Qt::Key_F10);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("是否清空点单数据？"));
    EXPECT_EQ(form->lines().lineCount(), 1);
    dialogs.answerYes();
    press(QApplication::focusWidget(), Qt::Key_F10);
    EXPECT_EQ(form->lines().lineCount(), 0);
}

TEST_F(FunctionKeysTest, EnterWalksThroughTheFieldsAndStaysInTheAmountCharged)
{
    // Each pair is a widget and the widget Enter must move the focus to; 编辑框_减免金额 and 编辑框_实付 map
    // to themselves, so Enter leaves the focus in them.
    const std::pair<QWidget*, QWidget*> walk[] = {
        {ui().组合框_减免, ui().编辑框_减免份数},   {ui().编辑框_减免份数, ui().编辑框_减免金额},
        {ui().编辑框_减免金额, ui().编辑框_减免金额}, {ui().组合框_付款方式, ui().编辑框_已支付},
        {ui().编辑框_已支付, ui().编辑框_实付},     {ui().编辑框_实付, ui().编辑框_实付},
        {ui().编辑框_电话, ui().编辑框_姓名},       {ui().编辑框_姓名, ui().编辑框_地址},
        {ui().编辑框_地址, ui().编辑框_备注},
    };
    for (const auto& [from, to] : walk) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), to) << from->objectName().toStdString();
    }
    // Enter in 编辑框_实付 must recompute nothing: 7 charged against a 合计 of 9 both stay as typed.
    ui().编辑框_实付->setText(QStringLiteral("7"));
    ui().编辑框_合计->setText(QStringLiteral("9"));
    QTest::keyClick(ui().编辑框_实付, Qt::Key_Return);
    EXPECT_EQ(ui().编辑框_实付->text(), QStringLiteral("7"));
    EXPECT_EQ(ui().编辑框_合计->text(), QStringLiteral("9"));
}

} // namespace

TEST_F(FunctionKeysTest, TabLeavesTheNoteWhereEnterBreaksTheLineAndATabIsStoredAsASpace)
{
    QPlainTextEdit* note = ui().编辑框_备注;
    note->setFocus();
    QTest::keyClicks(note, QStringLiteral("a"));
    QTest::keyClick(note, Qt::Key_Return);
    QTest::keyClicks(note, QStringLiteral("b"));
    QTest::keyClick(note, Qt::Key_Tab);
    // Tab adds no character and moves the focus out, while Return before it became the line break
    // inside the text.
    EXPECT_NE(QApplication::focusWidget(), note);
    EXPECT_EQ(note->toPlainText(), QStringLiteral("a\nb"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), note);

    // Pasted tabs: the form, the order and so the receipt hold spaces.
    note->insertPlainText(QStringLiteral("\t不要\t辣"));
    // Each of the two tabs becomes one space, giving "a\nb 不要 辣".
    EXPECT_EQ(note->toPlainText(), QStringLiteral("a\nb 不要 辣"));
    // The draft's Note field must hold the same converted text, and the caret ends after the last
    // character.
    EXPECT_EQ(form->draft().field(OrderField::Note), note->toPlainText());
    EXPECT_EQ(note->textCursor().position(), note->toPlainText().size());
    // 编辑框_地址 converts a tab on insert in the same way, and the draft's Address field follows it.
    ui().编辑框_地址->insert(QStringLiteral("中山路\t2号"));
    EXPECT_EQ(ui().编辑框_地址->text(), QStringLiteral("中山路 2号"));
    EXPECT_EQ(form->draft().field(OrderField::Address), QStringLiteral("中山路 2号"));
    form->lines().AddLine(QStringLiteral("王老吉"), QStringLiteral("1"));
    OrderLinesModel& lines = form->draft().lines();
    // A tab written straight into the lines model through setData, with no editor involved, is
    // stored as a space too.
    ASSERT_TRUE(lines.setData(lines.index(1, NameColumn), QStringLiteral("王\t老吉"), Qt::EditRole));
    EXPECT_EQ(lines.cell(1, NameColumn), QStringLiteral("王 老吉"));
}

