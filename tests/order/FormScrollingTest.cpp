#include "order/FunctionKeys.h"
#include "support/OrderFormFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

namespace {

class FormScrollingTest : public OrderFormFixture {
protected:
    void showAt(const QSize& size)
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->resize(size);
        QTest::qWait(20); // the scroll area follows the size, then the buttons follow it
    }
    // Where a control stands in the form's window.
    QRect inForm(const QWidget* control) { return {control->mapTo(form.get(), QPoint()), control->size()}; }
    // The part of the form through which the page is seen.
    QRect visiblePart() { return inForm(ui().滚动区->viewport()); }
    QList<QWidget*> endButtons() { return {ui().按钮_预览, ui().按钮_清空, ui().按钮_打单结算1, ui().按钮_打单结算}; }
};

TEST_F(FormScrollingTest, AtFullSizeEveryControlStandsAtItsDesignPlaceAndNothingScrolls)
{
    showAt(kOrderFormSize);
    EXPECT_EQ(form->size(), kOrderFormSize);
    EXPECT_FALSE(ui().滚动区->verticalScrollBar()->isVisible());
    EXPECT_FALSE(ui().滚动区->horizontalScrollBar()->isVisible());
    const std::pair<QWidget*, QRect> places[] = {
        {ui().编辑框_编号, {77, 79, 200, 27}},        {ui().按钮_清空, {421, 640, 114, 30}},
        {ui().按钮_打单结算, {663, 640, 116, 30}},    {ui().状态条1, {0, 699, 791, 24}},
        {ui().编辑框_备注, {291 + 80, 488 + 18, 400, 64}},
    };
    for (const auto& [control, place] : places)
        EXPECT_EQ(inForm(control), place) << control->objectName().toStdString();
}

TEST_F(FormScrollingTest, ASmallWindowScrollsTheFormAndKeepsTheEndButtonsAndTheStatusBarInView)
{
    for (const QSize size : {QSize(700, 500), QSize(430, 420)}) {
        showAt(size);
        ASSERT_EQ(form->size(), size);
        EXPECT_TRUE(ui().滚动区->verticalScrollBar()->isVisible());
        EXPECT_TRUE(form->rect().contains(inForm(ui().状态条1))) << size.width();
        for (QWidget* button : endButtons())
            EXPECT_TRUE(visiblePart().contains(inForm(button))) << button->objectName().toStdString() << " at " << size.width();
        // A field the keys move to is scrolled into view, clear of the buttons.
        for (const int key : {Qt::Key_F7, Qt::Key_F1, Qt::Key_F5}) {
            form->functionKeys().Dispatch(key);
            QWidget* focused = QApplication::focusWidget();
            EXPECT_TRUE(visiblePart().contains(inForm(focused))) << focused->objectName().toStdString();
            for (QWidget* button : endButtons())
                EXPECT_FALSE(inForm(button).intersects(inForm(focused))) << focused->objectName().toStdString();
        }
        // Scrolled to the end, the buttons stand at their own place on the page again.
        ui().滚动区->verticalScrollBar()->setValue(ui().滚动区->verticalScrollBar()->maximum());
        EXPECT_EQ(ui().按钮_打单结算->y(), 640);
    }
}

} // namespace
