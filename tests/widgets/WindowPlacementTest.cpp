#include "widgets/WindowPlacement.h"
#include "app/MainMenu.h"
#include "support/OnModal.h"
#include "support/OrderFormFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>

namespace {

class WindowPlacementTest : public OrderFormFixture {
protected:
    void SetUp() override
    {
        OrderFormFixture::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->move(40, 50);
    }
    // Centred: the window's middle, title bar allowed for, on the form's middle.
    void expectCentredOnTheForm(const QWidget& window)
    {
        const QPoint offset = window.geometry().center() - form->frameGeometry().center();
        EXPECT_LE(std::abs(offset.x()), 2) << window.windowTitle().toStdString();
        EXPECT_LE(std::abs(offset.y()), 20) << window.windowTitle().toStdString();
    }
};

TEST_F(WindowPlacementTest, ADialogOpensCentredOnTheNearestShownOwnerAndWideEnoughForItsTitle)
{
    // Its owner is not on the screen yet, as a report window showing a
    // message while it opens: the form is the nearest shown one.
    QDialog owner(form.get());
    QDialog dialog(&owner);
    dialog.setWindowTitle(QStringLiteral("请选择指定时间段"));
    dialog.setFixedSize(60, 50);
    dialog.show();
    EXPECT_GE(dialog.width(), WindowPlacement::TitleWidth(&dialog));
    EXPECT_GT(WindowPlacement::TitleWidth(&dialog), 60);
    expectCentredOnTheForm(dialog);
}

TEST_F(WindowPlacementTest, TheProgramsWindowsOpenCentredOnTheForm)
{
    QMenu* settings = menu->settingsMenu();
    for (int item : {0, 4, 6}) { // 票头设置, 减免设置, 设置
        QString title;
        onModal([&](QDialog& window) {
            title = window.windowTitle();
            EXPECT_GE(window.width(), WindowPlacement::TitleWidth(&window));
            expectCentredOnTheForm(window);
        });
        settings->actions().at(item)->trigger();
        EXPECT_FALSE(title.isEmpty()) << item;
    }
}

} // namespace
