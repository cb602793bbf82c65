/*
 * Drives HistoryWindow over the fixture's order form and database. Orders come from the
 * history_test helpers or InsertThreeLineOrder. The fixture's dialogs member is told each answer
 * before the call that prompts, and it records what was shown. The tests cover opening for one
 * customer, the context menu, the page jump box, deleting with its refusals and rollback,
 * reopening an order onto the form and storing it again, CSV export, and paging from the keyboard.
 */
#include "history/HistoryOrders.h"
#include "history/HistoryWindow.h"

#include "session/OrderDraft.h"
#include "widgets/RefillingComboBox.h"
#include "session/OrderSession.h"
#include "support/OrderFormFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace history_test;

namespace {

class HistoryWindowTest : public OrderFormFixture {
protected:
    // Looks up a context-menu action by its visible text and returns nullptr when no action
    // carries it.
    QAction* contextAction(HistoryWindow& window, const QString& text)
    {
        for (QAction* action : window.contextMenu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    int linesOf(const QString& id)
    {
        return data.scalar("select count(*) from 存单详单 where 存单ID=" + id).toInt();
    }
    // An order of three lines on 2024-03-05 and one line stored on another date.
    void InsertThreeLineOrder()
    {
        // The lines below name order 1, the ID the other tests reopen and count this header by.
        data.exec("insert into 存单 (编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,桌号,电话,姓名,地址,是否结算,备注) "
                  "values (12,'无','','2024-03-05 18:05:07','已删除的优惠',0,0,44,'现金支付',50,44,'',"
                  "'13800001111','李四','中山路2号','1','不要香菜')");
        // Three lines share the header's date; the 王老吉 line is dated 2024-03-06, yet linesOf("1")
        // still counts it, giving four.
        for (const char* line : {"(1,'2024-03-05 18:05:07','红烧排骨饭',1,'份',18)",
                                 "(1,'2024-03-05 18:05:07','茄子豆角',1,'份',14)",
                                 "(1,'2024-03-05 18:05:07','攸县香干',1,'份',12)",
                                 "(1,'2024-03-06 10:00:00','王老吉',1,'瓶',3.5)"})
            data.exec(QStringLiteral("insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values ") + line);
    }
};

} // namespace

// Of nine orders only x = 3, 6 and 9 get telephones 13800003, 13800006 and 13800009, so the exact
// telephone 13800003 leaves one row. When the window is opened for a customer, the filters, the
// show-all button and the show-customer action are all off.
TEST_F(HistoryWindowTest, OpenedForACustomerShowsOnlyTheirOrders)
{
    InsertOrders(data, 9);
    HistoryWindow window(*form, form.get(), true, "13800003");
    EXPECT_EQ(window.windowTitle(), "13800003 的历史订单");
    EXPECT_FALSE(window.filterMenu()->isEnabled());
    EXPECT_FALSE(window.showAllButton()->isEnabled());
    ASSERT_EQ(window.listing().rows().rowCount(), 1);
    EXPECT_EQ(window.listing().browsingLabel(), "正在浏览客户：13800003 的数据");
    window.selectRow(0);
    ASSERT_TRUE(window.PrepareContextMenu());
    EXPECT_FALSE(contextAction(window, "查看该客户的所有订单")->isEnabled());

    // Without a telephone: every order, still without the filters.
    HistoryWindow all(*form, form.get(), true, QString());
    EXPECT_EQ(all.windowTitle(), "历史订单");
    EXPECT_EQ(all.listing().rows().rowCount(), 9);
    EXPECT_FALSE(all.filterMenu()->isEnabled());
}

// Of three orders only ID 3 has a telephone. Rows run oldest first, so row 0 is ID 1 and row 2 is
// ID 3. The show-customer action is enabled only for a selected row with a telephone.
TEST_F(HistoryWindowTest, ContextMenuOffersTheCustomerOnlyWithATelephone)
{
    InsertOrders(data, 3);
    HistoryWindow window(*form, form.get(), false);
    EXPECT_TRUE(window.filterMenu()->isEnabled());
    EXPECT_FALSE(window.PrepareContextMenu()); // nothing selected
    window.selectRow(0);                       // no telephone
    ASSERT_TRUE(window.PrepareContextMenu());
    EXPECT_FALSE(contextAction(window, "查看该客户的所有订单")->isEnabled());
    window.selectRow(2);
    ASSERT_TRUE(window.PrepareContextMenu());
    QAction* showCustomer = contextAction(window, "查看该客户的所有订单");
    ASSERT_TRUE(showCustomer->isEnabled());
    showCustomer->trigger();
    EXPECT_EQ(window.listing().browsingLabel(), "正在浏览客户：13800003 的数据");
    window.selectRow(0);
    window.PrepareContextMenu();
    // The pointer from the earlier lookup is reused, so the menu keeps the same action and
    // PrepareContextMenu only updates its enabled state.
    EXPECT_FALSE(showCustomer->isEnabled());

    // The telephone is queued before FilterByCustomer prompts; the show-all button then brings
    // back all three orders.
    dialogs.answerPrompt(QString("13800003"));
    window.FilterByCustomer();
    EXPECT_EQ(dialogs.last().title, "浏览客户数据");
    EXPECT_EQ(dialogs.last().text, "请输入客户电话：按 Esc键 取消查询。");
    window.showAllButton()->click();
    EXPECT_EQ(window.listing().rows().rowCount(), 3);
    EXPECT_EQ(window.listing().browsingLabel(), "正在浏览全部数据");
}

// 401 orders make three pages, and the box is rewritten with the page actually reached. 99 clamps
// to 3 and -1 means the last page. Text that is not a positive number shows 0 and the page stays,
// so the final 2 leaves the listing on page 2.
TEST_F(HistoryWindowTest, JumpBoxShowsThePageAsLoaded)
{
    InsertOrders(data, 401);
    HistoryWindow window(*form, form.get(), false);
    auto* box = window.findChild<QLineEdit*>("编辑框1");
    const std::pair<QString, QString> cases[] = {{"99", "3"}, {"abc", "0"}, {"0", "0"}, {"-1", "3"}, {"2", "2"}};
    for (const auto& [typed, shown] : cases) {
        box->setText(typed);
        window.findChild<QPushButton*>("跳到_")->click();
        EXPECT_EQ(box->text(), shown) << typed.toStdString();
    }
    EXPECT_EQ(window.listing().paging().currentPageText(), "2");
}

// LoadPage(-1) opens the last page, which holds only ID 401, stamped 08:00 plus 401 minutes =
// 14:41 on 2024-03-01; hence the date in the question. Deleting it leaves 400 orders, which is two
// pages, so the listing moves back to page 2 and selects its first row.
TEST_F(HistoryWindowTest, DeletingTheOnlyRowOfTheLastPage)
{
    InsertOrders(data, 401);
    HistoryWindow window(*form, form.get(), false);
    window.listing().LoadPage(-1);
    window.selectRow(0);
    dialogs.answerYes();
    window.DeleteSelected();
    EXPECT_EQ(dialogs.messages().first(),
              "订单编号：401\r\n订单时间：2024年3月1日\r\n\r\n是否删除该订单？");
    EXPECT_EQ(dialogs.last().text, "处理成功。");
    EXPECT_EQ(window.listing().paging().currentPageText(), "2");
    EXPECT_EQ(window.listing().paging().pageCountText(), "/2");
    EXPECT_EQ(window.selectedRow(), 0);
    EXPECT_EQ(data.scalar("select count(*) from 存单 where ID=401"), "0");
    EXPECT_EQ(linesOf("401"), 0);
    EXPECT_EQ(linesOf("400"), 1);
}

TEST_F(HistoryWindowTest, DeleteIsAllOrNothingAndNeedsASelectionAndYes)
{
    InsertOrders(data, 3);
    HistoryWindow window(*form, form.get(), false);
    window.DeleteSelected();
    EXPECT_EQ(dialogs.last().text, "请选择要删除的项目。");

    window.selectRow(1);
    dialogs.answerNo();
    window.DeleteSelected();
    EXPECT_EQ(data.scalar("select count(*) from 存单"), "3");

    // The header delete fails after the lines were deleted: both stay.
    ASSERT_TRUE(data.db().executeScript(
        "CREATE TRIGGER refuse BEFORE DELETE ON 存单 BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    // Clearing the record makes messages() hold only this attempt, so the missing 处理成功。 shows no
    // success was reported.
    dialogs.clear();
    dialogs.answerYes();
    window.DeleteSelected();
    // ID 2 keeps its line even though lines are deleted before the refused header, so that line
    // delete was undone with it; the listing still shows all three rows.
    EXPECT_EQ(linesOf("2"), 1);
    EXPECT_EQ(data.scalar("select count(*) from 存单 where ID=2"), "1");
    EXPECT_FALSE(dialogs.messages().contains("处理成功。"));
    EXPECT_EQ(window.listing().rows().rowCount(), 3);
}

// Both an order reopened on the form and one stored but still awaiting its receipt are refused
// with an Information message. All four lines of order 1 survive, including the line of another
// date.
TEST_F(HistoryWindowTest, TheOrderOnTheFormCannotBeDeleted)
{
    InsertThreeLineOrder();
    const std::pair<bool, QString> cases[] = {
        {true, "该订单正在主界面上修改，无法删除。"},
        {false, "该订单已保存，小票尚未打印。请在点单界面按 F12 打印小票，或按 F10 清空后再删除。"},
    };
    for (const auto& [reopened, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        form->session().Clear();
        if (reopened)
            ASSERT_TRUE(form->ReopenOrder(1, "2024年3月5日"));
        else
            form->draft().MarkStoredAwaitingReceipt(1);
        HistoryWindow window(*form, form.get(), false);
        window.selectRow(0);
        window.DeleteSelected();
        EXPECT_EQ(dialogs.last().text, message);
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
        EXPECT_EQ(linesOf("1"), 4);
    }
}

// The reopened line still shows its stored 18 after the menu price changes. Reopening onto an
// empty form asks nothing and accepts the window. The stored ticket header 无 selects no entry and
// the stored discount is not shown, while the total, name and address return.
TEST_F(HistoryWindowTest, ReopenLoadsTheOrderOfItsDateAndClosesTheWindow)
{
    InsertThreeLineOrder();
    // A price changed since: the stored amounts stay.
    data.exec("update 菜单 set 价格=99 where 菜名='红烧排骨饭'");
    HistoryWindow window(*form, form.get(), false);
    window.selectRow(0);
    window.ReopenSelected();
    EXPECT_TRUE(dialogs.shown().isEmpty()); // an empty form asks nothing
    EXPECT_EQ(window.result(), QDialog::Accepted);

    EXPECT_EQ(ui().按钮_打单结算->text(), "修改(F12)");
    EXPECT_EQ(ui().ID->text(), "1");
    const OrderLinesModel& grid = form->draft().lines();
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.cell(1, 0), "红烧排骨饭");
    EXPECT_EQ(grid.cell(1, 3), "18");
    EXPECT_EQ(grid.cell(3, 0), "攸县香干");
    EXPECT_EQ(ui().组合框_票头->currentIndex(), -1);
    EXPECT_NE(ui().组合框_减免->currentText(), "已删除的优惠");
    EXPECT_EQ(ui().编辑框_合计->text(), "44");
    EXPECT_EQ(ui().编辑框_姓名->text(), "李四");
    EXPECT_EQ(ui().编辑框_地址->text(), "中山路2号");
}

// A typed telephone makes the form unfinished. Answering No leaves the window open (result 0),
// keeps 139 and stays out of modify mode; Yes replaces 139 with the order's own telephone.
TEST_F(HistoryWindowTest, ReopenOverUnfinishedWorkAsksFirst)
{
    InsertThreeLineOrder();
    ui().编辑框_电话->setText("139");
    HistoryWindow window(*form, form.get(), false);
    window.selectRow(0);
    dialogs.answerNo();
    window.ReopenSelected();
    EXPECT_EQ(dialogs.last().title, "提示");
    EXPECT_EQ(dialogs.last().buttons, DialogButtons::YesNo);
    EXPECT_EQ(window.result(), 0);
    EXPECT_EQ(ui().编辑框_电话->text(), "139");
    EXPECT_FALSE(form->isModifyMode());

    dialogs.answerYes();
    window.ReopenSelected();
    EXPECT_TRUE(form->isModifyMode());
    EXPECT_EQ(ui().编辑框_电话->text(), "13800001111");
}

// Settling a reopened order rewrites it in place: one header that keeps its original time, and two
// lines. That is the three reopened lines minus the deleted one; the 2024-03-06 line is gone as
// well.
TEST_F(HistoryWindowTest, ChangedOrderIsStoredUnderTheSameId)
{
    InsertThreeLineOrder();
    ASSERT_TRUE(form->ReopenOrder(1, "2024年3月5日"));
    form->draft().DeleteLine(2, 0);
    dialogs.answerNo(); // no receipt
    form->session().SettleOrder();
    EXPECT_EQ(dialogs.last().text, "修改成功。是否打印小票？");
    EXPECT_EQ(data.scalar("select count(*) from 存单"), "1");
    EXPECT_EQ(data.scalar("select count(*) from 存单详单 where 存单ID=1"), "2");
    EXPECT_EQ(data.scalar("select 时间 from 存单 where ID=1"), "2024-03-05 18:05:07");
    EXPECT_FALSE(form->isModifyMode());
}

// The delivery filter leaves only ID 3, so its telephone 13800003 must be in the file. A name
// given without an extension gets .csv appended. A character outside GBK, such as the emoji, is
// still written and counted. A missing folder is reported as a warning that names the path.
TEST_F(HistoryWindowTest, ExportAsksForANewNameAndReportsTheOutcome)
{
    InsertOrders(data, 3);
    HistoryWindow window(*form, form.get(), false);
    window.listing().ApplyFilter(HistoryBrowsing::Delivery());
    dialogs.answerFile(data.path() + "/新文件");
    window.ExportOrders();
    EXPECT_EQ(dialogs.shown().first().kind, "save");
    EXPECT_EQ(dialogs.shown().first().title, "请选择需要导出的位置。");
    EXPECT_EQ(dialogs.last().text, "导出完成。");
    QFile written(data.path() + "/新文件.csv");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("13800003"));

    // Characters the code page lacks are written and counted.
    data.exec("update 存单 set 姓名='😀王' where ID=3");
    dialogs.answerFile(data.path() + "/新文件.csv");
    window.ExportOrders();
    EXPECT_EQ(dialogs.last().text,
              "导出完成。其中 1 个字符不在 GBK 字符集内（如表情符号），部分表格软件可能无法正确显示。");

    dialogs.answerFile(data.path() + "/没有的文件夹/x.csv");
    window.ExportOrders();
    EXPECT_EQ(dialogs.last().text, "导出失败：无法写入 " + data.path() + "/没有的文件夹/x.csv（文件夹不存在）");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Warning);
}

// With 401 orders, Ctrl with Home, End, PageUp or PageDown moves among the three pages, while
// plain PageDown only scrolls the rows. Enter on the list with nothing selected gives the same
// prompt a double click does.
TEST_F(HistoryWindowTest, PagesTurnFromTheKeyboardAndThePageControlsAreInTheTabChain)
{
    InsertOrders(data, 401);
    HistoryWindow window(*form, form.get(), false);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The window opens on its rows; Enter works the row as a double click does.
    EXPECT_EQ(QApplication::focusWidget(), window.list());
    QTest::keyClick(window.list(), Qt::Key_Return);
    EXPECT_EQ(dialogs.shown().value(0).text, "请选择要修改的项目。");
    QTest::keyClick(window.list(), Qt::Key_Down); // picks the first row
    EXPECT_EQ(window.selectedRow(), 0);
    const auto page = [&window] { return window.listing().paging().currentPageText(); };
    const std::pair<QKeyCombination, QString> keys[] = {
        {Qt::CTRL | Qt::Key_End, "3"},      {Qt::CTRL | Qt::Key_PageUp, "2"}, {Qt::CTRL | Qt::Key_Home, "1"},
        {Qt::CTRL | Qt::Key_PageDown, "2"}, {Qt::Key_PageDown, "2"}, // PageDown alone scrolls the rows
    };
    for (const auto& [key, shown] : keys) {
        QTest::keyClick(window.list(), key.key(), key.keyboardModifiers());
        EXPECT_EQ(page(), shown) << QKeySequence(key).toString().toStdString();
    }

    QStringList chain;
    // Seven Tab presses from the list visit the five page labels, then the jump box, then the jump
    // button.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        chain << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(chain, QStringList({"透明标签1", "透明标签2", "透明标签3", "透明标签4", "透明标签5", "编辑框1", "跳到_"}));
    // Space or Enter on a focused label runs it: 下一页, then 回首页.
    QTest::keyClick(window.findChild<QLabel*>("透明标签3"), Qt::Key_Space);
    EXPECT_EQ(page(), "3");
    QTest::keyClick(window.findChild<QLabel*>("透明标签1"), Qt::Key_Return);
    EXPECT_EQ(page(), "1");
}

