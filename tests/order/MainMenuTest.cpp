/*
 * Checks what the form's settings and help menus and its toolbar hold, and that the help menu's
 * first item and the two help labels open documents through a replaceable opener. itemsOf flattens
 * a menu into its action texts with "-" for each separator, so one list comparison covers both the
 * order of the items and the separators between them.
 */
#include "help/HelpDocuments.h"
#include "order/MainMenu.h"
#include "support/OrderFormFixture.h"

#include <QAction>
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
    // The opener is swapped for one that records each path and reports success, then reset with an
    // empty function so later tests do not inherit it.
    SetDocumentOpener([&opened](const QString& path) { opened << path; return true; });
    form->mainMenu().helpMenu()->actions().at(0)->trigger();
    QTest::mouseClick(ui().标签_无法打印, Qt::LeftButton);
    QTest::mouseClick(ui().标签_使用教程, Qt::LeftButton);
    SetDocumentOpener({});
    EXPECT_EQ(opened, QStringList({data.path() + QStringLiteral("/怎样使用软件.docx"),
                                   data.path() + QStringLiteral("/打印不了怎么办.docx"),
                                   data.path() + QStringLiteral("/怎样使用软件.docx")}));
    // The first recorded path must name a file that exists under data.path().
    EXPECT_TRUE(QFile::exists(opened.front()));
}

} // namespace
