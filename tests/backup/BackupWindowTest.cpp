// The window 备份与恢复 lists the backups, makes one, and restores the chosen
// one onto the form after a confirmation naming what is lost.
#include "backup/BackupWindow.h"
#include "backup/BackupSchedule.h"
#include "backup/BackupService.h"
#include "order/ItemLookup.h"
#include "session/OrderDraft.h"
#include "order/OrderLines.h"
#include "storage/SettingsStore.h"
#include "support/OrderFormFixture.h"
#include "support/PgTestServer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Builds QStrings from UTF-8 literals for the Chinese object names and messages.
QString u8(const char* text) { return QString::fromUtf8(text); }

} // namespace

class BackupWindowTest : public OrderFormFixture {
protected:
    // Order i gets number i at 2024-03-07 08:MM, where MM is i % 60 padded to two digits; i = 3
    // gives 08:03:00.
    void settleOrders(int first, int count)
    {
        for (int i = first; i < first + count; ++i)
            data.exec(u8("insert into 存单 (编号,时间,实付) values (%1,'2024-03-07 08:%2:00',10)")
                          .arg(i)
                          .arg(i % 60, 2, 10, QLatin1Char('0')));
    }
    // The order count comes back as text, so it is compared with strings such as "3".
    QString orders() { return data.scalar(u8("select count(*) from 存单")); }
    void click(BackupWindow& window, const char* button)
    {
        // Buttons are found by their object names, which are Chinese.
        window.findChild<QPushButton*>(u8(button))->click();
    }
};

TEST_F(BackupWindowTest, BackUpThenRestoreTheChosenOneAndUndoIt)
{
    settleOrders(1, 3);
    BackupWindow window(*form);
    auto* list = window.findChild<QTreeWidget*>(u8("列表_备份"));
    ASSERT_NE(list, nullptr);
    // No backup exists before the first click.
    EXPECT_EQ(list->topLevelItemCount(), 0);
    click(window, "按钮_立即备份");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // Column 2 holds the order count and column 3 the time of the last order; settleOrders(1, 3)
    // makes these 3 and 08:03.
    EXPECT_EQ(list->topLevelItem(0)->text(2), u8("3"));
    EXPECT_EQ(list->topLevelItem(0)->text(3), u8("2024-03-07 08:03:00"));
    EXPECT_EQ(dialogs.last().text, u8("备份完成。"));

    // Later orders and a new item, then back to the backup.
    clock.advanceSeconds(600);
    settleOrders(4, 2);
    data.exec(u8("insert into 菜单 (代码,字母,菜名,价格,单位) values ('301','xj','香蕉',6.5,'斤')"));
    // The catalogue is reloaded, so `items` includes the new item.
    form->lookup().LoadMenuCatalogue();
    const qsizetype items = form->lookup().catalogue().names.size();
    list->setCurrentItem(list->topLevelItem(0));
    // The queued yes answers the restore confirmation.
    dialogs.answerYes();
    click(window, "按钮_恢复");
    const QStringList messages = dialogs.messages();
    ASSERT_GE(messages.size(), 2);
    // The second-to-last message is the confirmation, which names the orders after the backup's
    // last one; the last message is the result.
    EXPECT_TRUE(messages[messages.size() - 2].contains(u8("此备份最后一单（2024-03-07 08:03:00）之后的订单")))
        << messages[messages.size() - 2].toStdString();
    EXPECT_TRUE(dialogs.last().text.startsWith(u8("恢复完成。"))) << dialogs.last().text.toStdString();
    EXPECT_EQ(orders(), u8("3"));
    // After the restore the form's catalogue no longer holds the item added after the backup.
    EXPECT_EQ(form->lookup().catalogue().names.size(), items - 1);
    // The restore made a backup of its own, listed first and marked 恢复前, holding the 5 orders of
    // that moment.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(4), u8("恢复前"));
    EXPECT_EQ(list->topLevelItem(0)->text(2), u8("5"));

    // Undone from the backup the restore made.
    list->setCurrentItem(list->topLevelItem(0));
    dialogs.answerYes();
    click(window, "按钮_恢复");
    // Restoring that backup brings the 5 orders back.
    EXPECT_EQ(orders(), u8("5"));
}

TEST_F(BackupWindowTest, RefusesWhileAnOrderIsOnTheFormOrWhenNotConfirmed)
{
    settleOrders(1, 2);
    BackupWindow window(*form);
    click(window, "按钮_立即备份");
    settleOrders(3, 1);
    auto* list = window.findChild<QTreeWidget*>(u8("列表_备份"));
    list->setCurrentItem(list->topLevelItem(0));

    // Answering no leaves all 3 orders.
    dialogs.answerNo();
    click(window, "按钮_恢复");
    EXPECT_EQ(orders(), u8("3"));

    // A line on the form refuses the restore before any confirmation is asked, so this is the only
    // message.
    ASSERT_TRUE(form->lines().AddLine(u8("红烧排骨饭"), u8("1")));
    dialogs.clear();
    click(window, "按钮_恢复");
    EXPECT_EQ(dialogs.messages(), QStringList{u8("请先结算或清空当前订单，再恢复备份。")});
    EXPECT_EQ(orders(), u8("3"));
    // A refused restore makes no backup.
    EXPECT_EQ(list->topLevelItemCount(), 1);
}

TEST_F(BackupWindowTest, StoresTheSettingsAndRefusesBadOnesWithoutStoringThem)
{
    BackupWindow window(*form);
    auto* folder = window.findChild<QLineEdit*>(u8("编辑框_第二备份文件夹"));
    auto* interval = window.findChild<QLineEdit*>(u8("编辑框_自动备份间隔"));
    ASSERT_NE(folder, nullptr);
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(folder->text(), QString());
    // The defaults shown are an empty second folder and an interval of 200.
    EXPECT_EQ(interval->text(), u8("200"));
    const auto setting = [this](const char* key) { return SettingsStore(data.db()).ReadSetting(u8(key)); };

    // The picker fills the box; saving stores both.
    const QString stick = data.path() + u8("/U盘");
    // The queued path is what the folder picker returns.
    dialogs.answerFile(stick);
    click(window, "按钮_选择文件夹");
    EXPECT_EQ(folder->text(), stick);
    // The surrounding spaces are trimmed, and the interval is stored as "0".
    interval->setText(u8(" 0 "));
    click(window, "按钮_保存设置");
    EXPECT_EQ(dialogs.last().text, u8("备份设置已保存。"));
    EXPECT_EQ(setting("第二备份文件夹"), stick);
    EXPECT_EQ(setting("自动备份间隔"), u8("0"));

    const struct {
        const char* folder;
        const char* interval;
        const char* message;
    } refused[] = {
        {"", "abc", "自动备份间隔必须是 0 或正整数（结算的订单数，0 表示不按订单数自动备份）。"},
        {"", "-5", "自动备份间隔必须是 0 或正整数（结算的订单数，0 表示不按订单数自动备份）。"},
        {"", "1.5", "自动备份间隔必须是 0 或正整数（结算的订单数，0 表示不按订单数自动备份）。"},
        {"", "", "自动备份间隔必须是 0 或正整数（结算的订单数，0 表示不按订单数自动备份）。"},
        {"备份", "100", "第二备份文件夹必须是完整的路径，例如 /media/U盘/备份。"},
    };
    // Each bad pair shows its message and leaves both stored settings as the good save left them.
    for (const auto& bad : refused) {
        folder->setText(u8(bad.folder));
        interval->setText(u8(bad.interval));
        click(window, "按钮_保存设置");
        EXPECT_EQ(dialogs.last().text, u8(bad.message)) << bad.interval;
        EXPECT_EQ(setting("第二备份文件夹"), stick) << bad.interval;
        EXPECT_EQ(setting("自动备份间隔"), u8("0")) << bad.interval;
    }

    // Emptied: no second folder.
    folder->setText(u8("  "));
    interval->setText(u8("150"));
    click(window, "按钮_保存设置");
    EXPECT_EQ(setting("第二备份文件夹"), QString());
    EXPECT_EQ(setting("自动备份间隔"), u8("150"));
    // The schedule reads the stored interval.
    EXPECT_EQ(BackupSchedule::intervalOf(data.db()), 150);
}

TEST(BackupWindowOnAServerShop, BackUpNowCopiesTheServersOrdersIntoABackupFile)
{
    // This test needs a PostgreSQL test server.
    MAROVELL_REQUIRE_PG_SERVER();
    FakeClock clock(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 0)));
    ScriptedDialogs dialogs;
    // The till's data folder receives the backups even though the books are on the server.
    TestDataFolder data; // the till's own folder, where its backups go
    PgTestShop shop;
    PgConnection db;
    QString error;
    ASSERT_TRUE(shop.open(db, data.iniPath(), &error)) << error.toStdString();
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(db.execute(u8("insert into 存单 (编号,时间,实付) values (%1,'2024-03-07 08:0%1:00',10.5)").arg(i)));
    OrderForm form(db, 1);
    BackupWindow window(form);
    window.findChild<QPushButton*>(u8("按钮_立即备份"))->click();
    EXPECT_EQ(dialogs.last().text, u8("备份完成。"));
    auto* list = window.findChild<QTreeWidget*>(u8("列表_备份"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(2), u8("3"));
    EXPECT_EQ(list->topLevelItem(0)->text(3), u8("2024-03-07 08:03:00"));

    const QList<BackupRecord> backups = ListBackups(BackupFoldersOf(db).main);
    ASSERT_EQ(backups.size(), 1);
    // The backup of a server shop is checked the same way as that of a shop's file.
    const std::optional<BookFigures> figures = UnpackAndCheck(backups[0].file, data.path() + u8("/check.mdb"), &error);
    ASSERT_TRUE(figures) << error.toStdString();
    EXPECT_EQ(figures->orders, 3);
    EXPECT_DOUBLE_EQ(figures->total, 31.5);
}
