#include "help/HelpDocuments.h"
#include "order/MainMenu.h"
#include "support/OnModal.h"
#include "support/OrderFormFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolBar>

namespace {

QStringList itemsOf(const QMenu* menu)
{
    QStringList items;
    for (const QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return items;
}

class MainMenuTest : public OrderFormFixture {};

TEST_F(MainMenuTest, MenusHoldTheirItemsWithSeparators)
{
    EXPECT_EQ(itemsOf(form->mainMenu().settingsMenu()),
              QStringList({"票头设置", "-", "店名设置", "-", "减免设置", "-", "设置", "-", "打印设置"}));
    EXPECT_EQ(itemsOf(form->mainMenu().helpMenu()),
              QStringList({"使用教程", "-", "无法打印", "-", "关于"}));
    QStringList buttons;
    for (const QAction* action : ui().工具条2->actions())
        buttons << action->text();
    EXPECT_EQ(buttons, QStringList({"历史订单", "收入报表", "销售统计", "客户设置", "商品设置", "设置", "帮助"}));
}

TEST_F(MainMenuTest, TheMenuAndTheLinksOpenTheHelpDocuments)
{
    QStringList opened;
    SetDocumentOpener([&opened](const QString& path) { opened << path; });
    form->mainMenu().helpMenu()->actions().at(0)->trigger();
    QTest::mouseClick(ui().标签_无法打印, Qt::LeftButton);
    QTest::mouseClick(ui().标签_使用教程, Qt::LeftButton);
    SetDocumentOpener({});
    EXPECT_EQ(opened, QStringList({data.path() + QStringLiteral("/怎样使用软件.docx"),
                                   data.path() + QStringLiteral("/打印不了怎么办.docx"),
                                   data.path() + QStringLiteral("/怎样使用软件.docx")}));
    EXPECT_TRUE(QFile::exists(opened.front()));
}

TEST_F(MainMenuTest, AltAndThePlaceOfAButtonOpenItFromTheFormAndFromThePreview)
{
    const QList<QAction*> buttons = ui().工具条2->actions();
    ASSERT_EQ(buttons.size(), 7);
    for (int i = 0; i < 7; ++i) {
        const QString key = QStringLiteral("Alt+%1").arg(i + 1);
        EXPECT_EQ(buttons[i]->shortcut(), QKeySequence(key)) << i;
        EXPECT_EQ(buttons[i]->toolTip(), buttons[i]->text() + QStringLiteral(" (") + key + u')');
    }
    form->show();
    for (QWidget* window : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(form->preview())}) {
        ASSERT_NE(window, nullptr);
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QString opened;
        onModal([&opened](QDialog& dialog) { opened = dialog.objectName(); });
        QTest::keyClick(window, Qt::Key_1, Qt::AltModifier);
        EXPECT_EQ(opened, QStringLiteral("历史订单")) << window->objectName().toStdString();
    }
}

TEST_F(MainMenuTest, TheDroppedMenusWalkWithTheArrowsAndEscReturnsToTheField)
{
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ui().编辑框_电话->setFocus();
    for (const auto& [key, menu] : {std::pair(Qt::Key_6, form->mainMenu().settingsMenu()),
                                    std::pair(Qt::Key_7, form->mainMenu().helpMenu())}) {
        QTest::keyClick(form.get(), key, Qt::AltModifier);
        ASSERT_TRUE(menu->isVisible()) << menu->objectName().toStdString();
        EXPECT_EQ(menu->activeAction(), menu->actions().value(0));
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), ui().编辑框_电话);
    }
    // Down walks past the separator; Enter opens the item.
    QMenu* settings = form->mainMenu().settingsMenu();
    QTest::keyClick(form.get(), Qt::Key_6, Qt::AltModifier);
    QTest::keyClick(settings, Qt::Key_Down);
    EXPECT_EQ(settings->activeAction()->text(), QStringLiteral("店名设置"));
    QString opened;
    onModal([&opened](QDialog& dialog) { opened = dialog.windowTitle(); });
    QTest::keyClick(settings, Qt::Key_Return);
    EXPECT_EQ(opened, QStringLiteral("店铺名称设置"));
}

} // namespace
