#include "help/HelpDocuments.h"
#include "app/MainMenu.h"
#include "storage/ConfigFile.h"
#include "support/OnModal.h"
#include "support/OrderFormFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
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

class MainMenuTest : public OrderFormFixture {
protected:
    QAction* helpItem(const QString& text)
    {
        for (QAction* action : menu->helpMenu()->actions())
            if (action->text() == text)
                return action;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
};

TEST_F(MainMenuTest, MenusHoldTheirItemsWithSeparators)
{
    EXPECT_EQ(itemsOf(menu->settingsMenu()),
              QStringList({"票头设置", "-", "店名设置", "-", "减免设置", "-", "设置", "-", "打印设置", "-", "备份与恢复", "-",
                           "数据库设置"}));
    EXPECT_EQ(itemsOf(menu->helpMenu()),
              QStringList({"QQ反馈问题或建议", "-", "使用教程", "-", "无法打印", "-", "求助技术员", "-", "软件更新", "-",
                           "关于"}));
    QStringList buttons;
    for (const QAction* action : ui().工具条2->actions())
        buttons << action->text();
    EXPECT_EQ(buttons, QStringList({"历史订单", "收入报表", "销售统计", "客户设置", "商品设置", "设置", "帮助"}));
}

TEST_F(MainMenuTest, TheDatabaseSettingsItemOpensItsWindowOnTheProgramsIni)
{
    QAction* item = menu->settingsMenu()->actions().constLast();
    ASSERT_EQ(item->text(), QStringLiteral("数据库设置"));
    QString title;
    onModal([&](QDialog& window) {
        title = window.windowTitle();
        window.findChild<QRadioButton*>(QStringLiteral("单选框_数据库服务器"))->setChecked(true);
        window.findChild<QLineEdit*>(QStringLiteral("编辑框_主机"))->setText(QStringLiteral("shop-server"));
        window.findChild<QLineEdit*>(QStringLiteral("编辑框_数据库名"))->setText(QStringLiteral("shop"));
        window.findChild<QLineEdit*>(QStringLiteral("编辑框_用户名"))->setText(QStringLiteral("till"));
        window.findChild<QPushButton*>(QStringLiteral("按钮_保存"))->click();
    });
    item->trigger();
    EXPECT_EQ(title, QStringLiteral("数据库设置"));
    EXPECT_EQ(ReadConfigEntry(data.iniPath(), QStringLiteral("数据库"), QString(), false),
              QStringLiteral("postgresql://till@shop-server:5432/shop?sslmode=prefer"));
}

TEST_F(MainMenuTest, TheMenuAndTheLinksOpenTheHelpDocuments)
{
    QStringList opened;
    SetDocumentOpener([&opened](const QString& path) { opened << path; return true; });
    helpItem(QStringLiteral("使用教程"))->trigger();
    QTest::mouseClick(ui().标签_无法打印, Qt::LeftButton);
    QTest::mouseClick(ui().标签_使用教程, Qt::LeftButton);
    SetDocumentOpener({});
    EXPECT_EQ(opened, QStringList({data.path() + QStringLiteral("/怎样使用软件.docx"),
                                   data.path() + QStringLiteral("/打印不了怎么办.docx"),
                                   data.path() + QStringLiteral("/怎样使用软件.docx")}));
    EXPECT_TRUE(QFile::exists(opened.front()));
}

// The three service items show the shop's own support contact, kept in the
// settings and edited in any of them; nothing is fetched from anywhere.
TEST_F(MainMenuTest, TheServiceItemsShowAndKeepTheSupportContact)
{
    struct Step {
        const char* item;
        const char* contact; // typed and saved, or nullptr
        const char* shown;   // the contact shown on opening
    };
    const Step steps[] = {
        {"QQ反馈问题或建议", nullptr, ""},
        {"求助技术员", "王师傅 13800001111", ""},
        {"软件更新", nullptr, "王师傅 13800001111"},
        {"QQ反馈问题或建议", nullptr, "王师傅 13800001111"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.item);
        QString title;
        QString shown;
        QString introduction;
        onModal([&](QDialog& window) {
            title = window.windowTitle();
            introduction = window.findChild<QLabel*>(QStringLiteral("标签_说明"))->text();
            auto* contact = window.findChild<QPlainTextEdit*>(QStringLiteral("编辑框_联系方式"));
            shown = contact->toPlainText();
            if (step.contact) {
                contact->setPlainText(QString::fromUtf8(step.contact) + QStringLiteral("  "));
                window.findChild<QPushButton*>(QStringLiteral("按钮_保存"))->click();
                EXPECT_EQ(dialogs.last().text, QStringLiteral("保存完成"));
            }
        });
        helpItem(QString::fromUtf8(step.item))->trigger();
        EXPECT_EQ(title, QString::fromUtf8(step.item));
        EXPECT_EQ(shown, QString::fromUtf8(step.shown));
        EXPECT_EQ(introduction.contains(QStringLiteral("当前版本：3.2")), step.item == std::string("软件更新"));
    }
    EXPECT_EQ(form->settings().ReadSetting(QStringLiteral("技术支持联系方式")), QStringLiteral("王师傅 13800001111"));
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
    for (const auto& [key, menu] : {std::pair(Qt::Key_6, menu->settingsMenu()),
                                    std::pair(Qt::Key_7, menu->helpMenu())}) {
        QTest::keyClick(form.get(), key, Qt::AltModifier);
        ASSERT_TRUE(menu->isVisible()) << menu->objectName().toStdString();
        EXPECT_EQ(menu->activeAction(), menu->actions().value(0));
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), ui().编辑框_电话);
    }
    // Down walks past the separator; Enter opens the item.
    QMenu* settings = menu->settingsMenu();
    QTest::keyClick(form.get(), Qt::Key_6, Qt::AltModifier);
    QTest::keyClick(settings, Qt::Key_Down);
    EXPECT_EQ(settings->activeAction()->text(), QStringLiteral("店名设置"));
    QString opened;
    onModal([&opened](QDialog& dialog) { opened = dialog.windowTitle(); });
    QTest::keyClick(settings, Qt::Key_Return);
    EXPECT_EQ(opened, QStringLiteral("店铺名称设置"));
}

} // namespace
