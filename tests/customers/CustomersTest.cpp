/*
 * Drives CustomersWindow and CustomerDialog against a fresh database from TestDataFolder, with
 * ScriptedDialogs recording every message box shown and giving the yes/no answers set beforehand.
 * A test that must act inside a modal dialog hands onModal its steps before the call that opens
 * it, then checks the results once that call returns. The CustomerFilter field stands for the
 * search the main menu keeps, so windows made one after another share it. Failures are forced with
 * triggers that abort every write, or with a second SQLite connection holding an exclusive lock.
 */
#include "customers/CustomerDialog.h"
#include "customers/CustomerEditing.h"
#include "customers/CustomersModel.h"
#include "customers/CustomersWindow.h"
#include "storage/CustomerStore.h"
#include "storage/engine/Database.h"
#include "support/OnModal.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class CustomersTest : public ::testing::Test {
protected:
    // Inserts count customers in one transaction; customer i gets telephone 13800000000+i, so
    // first = 1 gives 13800000001, named 客户13800000001 at 地址13800000001. The long long constant is
    // needed as these numbers exceed the 32-bit range.
    void addCustomers(int count, int first = 1)
    {
        Transaction transaction(data.db());
        for (int i = first; i < first + count; ++i)
            data.exec(QStringLiteral("insert into 客户 (电话,姓名,地址) values ('%1','客户%1','地址%1')")
                          .arg(13800000000LL + i));
        transaction.commit();
    }
    // Adds a BEFORE trigger for each of INSERT, UPDATE and DELETE that aborts the statement, so
    // every write to the table fails while reads still work; each name carries table and statement
    // kind so the three do not clash.
    void failWritesTo(const QString& table)
    {
        for (const char* when : {"INSERT", "UPDATE", "DELETE"})
            data.db().executeScript(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                                        .arg(table, QString::fromLatin1(when)));
    }
    QString label(QWidget& window, const char* name) { return window.findChild<QLabel*>(name)->text(); }
    QString countPane(QWidget& window) { return label(window, "状态条1_1"); }
    // The telephones of the rows on the page the model currently holds, in its order.
    QStringList telephones(CustomersWindow& window)
    {
        QStringList list;
        for (int r = 0; r < window.model().rowCount(); ++r)
            list << window.model().row(r).telephone;
        return list;
    }
    QString customerName(const QString& telephone)
    {
        return data.scalar(QStringLiteral("select 姓名 from 客户 where 电话 = '%1'").arg(telephone));
    }
    // 编辑框3, 编辑框2 and 编辑框1 take telephone, name and address, as the tests read them back.
    void fill(QDialog& dialog, const QString& telephone, const QString& name, const QString& address)
    {
        dialog.findChild<QLineEdit*>("编辑框3")->setText(telephone);
        dialog.findChild<QLineEdit*>("编辑框2")->setText(name);
        dialog.findChild<QPlainTextEdit*>("编辑框1")->setPlainText(address);
    }
    void press(QDialog& dialog) { dialog.findChild<QPushButton*>("按钮1")->click(); }
    void click(QWidget& window, const char* label)
    {
        QTest::mouseClick(window.findChild<QLabel*>(label), Qt::LeftButton);
    }

    // Records the telephones whose orders were asked for.
    CustomersWindow::OpenOrders openOrders()
    {
        // Checks that orders are asked for with the customer window as owner, then records the
        // telephone.
        return [this](QWidget* owner, const QString& telephone) {
            EXPECT_EQ(owner->objectName(), "客户设置");
            ordersOpened << telephone;
        };
    }

    TestDataFolder data;
    ScriptedDialogs dialogs;
    QStringList ordersOpened;
    // Held by the fixture so it outlives each window, which the search test relies on.
    CustomerFilter search; // what the main menu keeps for the run
};

TEST_F(CustomersTest, PagesHold200CustomersOldestFirst)
{
    // 401 customers at 200 a page make three pages: 200, 200 and 1.
    addCustomers(401);
    CustomersWindow window(data.db(), search, nullptr, openOrders());
    EXPECT_EQ(countPane(window), "共有客户数据:401条");
    EXPECT_EQ(window.findChild<QLabel*>("状态条1_1")->width(), window.width() / 2);
    EXPECT_EQ(label(window, "透明标签_当前页位置"), "1");
    EXPECT_EQ(label(window, "透明标签_总页数"), "/3");
    ASSERT_EQ(window.model().rowCount(), 200);
    EXPECT_EQ(window.model().row(0).telephone, "13800000001");
    EXPECT_EQ(window.model().row(199).telephone, "13800000200");
    EXPECT_TRUE(window.list()->isColumnHidden(0));

    // The last page holds only the 401st customer; going back one page starts at the 201st.
    click(window, "透明标签4"); // 到尾页
    EXPECT_EQ(label(window, "透明标签_当前页位置"), "3");
    EXPECT_EQ(telephones(window), QStringList({"13800000401"}));
    click(window, "透明标签2"); // 上一页
    EXPECT_EQ(window.model().row(0).telephone, "13800000201");

    // A page beyond the last is clamped: asking for 9 shows page 3 and rewrites the box to 3.
    window.findChild<QLineEdit*>("编辑框1")->setText("9");
    window.findChild<QPushButton*>("跳到_")->click();
    EXPECT_EQ(window.findChild<QLineEdit*>("编辑框1")->text(), "3");
    EXPECT_EQ(window.model().rowCount(), 1);
}

TEST_F(CustomersTest, SearchMatchesWholeNamesOrTelephonesAndOutlivesTheWindow)
{
    addCustomers(3);
    data.exec("insert into 客户 (电话,姓名,地址) values ('139','张三','甲')");
    data.exec("insert into 客户 (电话,姓名,地址) values ('137','张三','乙')");
    // This customer's telephone is 张三, so searching 张三 matches two names and one telephone, and
    // O'Brien puts a quote in the search term.
    data.exec("insert into 客户 (电话,姓名,地址) values ('张三','O''Brien','丙')");
    {
        CustomersWindow window(data.db(), search, nullptr, openOrders());
        QLineEdit* box = window.findChild<QLineEdit*>("编辑框2");
        // Searching with an empty box only prompts and keeps all six customers listed.
        window.findChild<QPushButton*>("查找")->click();
        EXPECT_EQ(dialogs.last().text, "请输入需要查找的客户电话或姓名。");
        EXPECT_EQ(dialogs.last().title, "提示");
        EXPECT_EQ(countPane(window), "共有客户数据:6条");

        const struct {
            const char* text;
            QStringList found;
        } cases[] = {
            {"张三", {"139", "137", "张三"}},
            {"13800000002", {"13800000002"}},
            {"1380000000", {}}, // part of a number finds nothing
            {"张", {}},
            {"O'Brien", {"张三"}},
        };
        for (const auto& c : cases) {
            box->setText(QString::fromUtf8(c.text));
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(telephones(window), c.found) << c.text;
        }
        box->setText("张三");
        // Search() takes the box's text as Return does; the count pane then shows the matches, not
        // the whole table.
        window.Search();
        EXPECT_EQ(countPane(window), "共有客户数据:3条");
    }
    {
        // The search belongs to its owner, not to the program: a window
        // handed another search lists every customer.
        CustomerFilter another;
        CustomersWindow window(data.db(), another, nullptr, openOrders());
        EXPECT_EQ(window.model().rowCount(), 6);
    }
    {
        // The search kept in the fixture applies again, giving three rows though the box starts
        // empty; 跳到_2 drops it, and the next window made with it lists all six.
        CustomersWindow window(data.db(), search, nullptr, openOrders());
        EXPECT_EQ(window.findChild<QLineEdit*>("编辑框2")->text(), "");
        EXPECT_EQ(window.model().rowCount(), 3);
        window.findChild<QPushButton*>("跳到_2")->click();
        EXPECT_EQ(window.model().rowCount(), 6);
    }
    CustomersWindow window(data.db(), search, nullptr, openOrders());
    EXPECT_EQ(window.model().rowCount(), 6);
}

TEST_F(CustomersTest, AddChecksAndAddsAndOffersToChangeAKnownTelephone)
{
    addCustomers(2);
    CustomersWindow window(data.db(), search, nullptr, openOrders());
    // Both callbacks do nothing, so only the dialog's own checks and messages are seen.
    CustomerDialog dialog(CustomerDialog::Mode::Add, data.db(), &window, {[] {}, [](const CustomerInput&) {}});
    EXPECT_EQ(dialog.windowTitle(), "客户添加");
    // Address is checked first, then telephone, then name, and blanks count as empty: the first
    // case has every box empty yet names the address, the second an empty name yet names the
    // telephone.
    const struct {
        const char* telephone;
        const char* name;
        const char* address;
        const char* message;
    } checks[] = {
        {"", "", " ", "地址不能为空，请输地址后重试。"},
        {" ", "", "地址", "电话不能为空，请输入电话后重试。"},
        {"1", " ", "地址", "姓名不能为空，请输入姓名后重试。"},
    };
    for (const auto& c : checks) {
        fill(dialog, c.telephone, QString::fromUtf8(c.name), QString::fromUtf8(c.address));
        press(dialog);
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
    }
    EXPECT_EQ(data.scalar("select count(*) from 客户"), "2");
}

TEST_F(CustomersTest, AddFromTheWindow)
{
    addCustomers(2);
    CustomersWindow window(data.db(), search, nullptr, openOrders());
    // Inside the modal add dialog: a save clears the boxes and keeps it open, the telephone is
    // trimmed to 150, and a known telephone asks with No as default; No changes nothing, Yes
    // updates that customer and closes the dialog.
    onModal([&](QDialog& dialog) {
        fill(dialog, " 150 ", "李四", "人民路1号");
        press(dialog);
        EXPECT_EQ(dialogs.last().text, "保存完成。");
        EXPECT_EQ(dialogs.last().icon, DialogIcon::None);
        EXPECT_TRUE(dialog.isVisible()); // open for the next customer
        EXPECT_EQ(dialog.findChild<QLineEdit*>("编辑框3")->text(), "");
        EXPECT_EQ(telephones(window).last(), "150");

        // A known telephone: No keeps everything, Yes changes that customer.
        fill(dialog, "13800000001", "王五", "新地址");
        dialogs.answerNo();
        press(dialog);
        EXPECT_EQ(dialogs.last().text,
                  "客户电话已经存在，不能重复添加。\r\n电话：13800000001\r\n姓名：客户13800000001\r\n"
                  "地址：地址13800000001\r\n是否修改该客户？\r\n\r\n修改请点 是\r\n返回请点 否");
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Warning);
        EXPECT_EQ(dialogs.last().title, "提示");
        EXPECT_EQ(dialogs.last().defaultButton, DialogAnswer::No);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(customerName("13800000001"), "客户13800000001");
        dialogs.answerYes();
        press(dialog);
        EXPECT_FALSE(dialog.isVisible());
    });
    window.OpenAddDialog();
    // Once the dialog closes, the window shows the updated customer in row 0 and selects it; the
    // table holds the first two plus 150.
    EXPECT_EQ(dialogs.last().text, "修改完成。");
    EXPECT_EQ(customerName("13800000001"), "王五");
    EXPECT_EQ(window.model().row(0).name, "王五");
    EXPECT_EQ(window.model().row(0).address, "新地址");
    EXPECT_EQ(window.selectedRow(), 0);
    EXPECT_EQ(data.scalar("select count(*) from 客户"), "3");
}

TEST_F(CustomersTest, FirstCustomerOfAnEmptyTableIsListed)
{
    // An empty table shows page 0; the first customer added brings page 1 and a count of one.
    CustomersWindow window(data.db(), search, nullptr, openOrders());
    EXPECT_EQ(countPane(window), "共有客户数据:0条");
    EXPECT_EQ(label(window, "透明标签_当前页位置"), "0");
    onModal([&](QDialog& dialog) {
        fill(dialog, "150", "李四", "人民路1号");
        press(dialog);
    });
    window.OpenAddDialog();
    EXPECT_EQ(telephones(window), QStringList({"150"}));
    EXPECT_EQ(countPane(window), "共有客户数据:1条");
    EXPECT_EQ(label(window, "透明标签_当前页位置"), "1");
}

TEST_F(CustomersTest, ChangeUpdatesOrAddsAnEditedTelephone)
{
    addCustomers(3);
    CustomersWindow window(data.db(), search, nullptr, openOrders());
    // With no row selected the call only prompts.
    window.OpenChangeDialog();
    EXPECT_EQ(dialogs.last().text, "请选择要修改的项目。");

    window.SelectRow(1);
    onModal([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "客户修改");
        auto* name = dialog.findChild<QLineEdit*>("编辑框2");
        EXPECT_EQ(name->text(), "客户13800000002");
        // The name opens with the cursor at its end and nothing selected, so typing adds to it
        // instead of replacing it.
        EXPECT_EQ(name->cursorPosition(), name->text().size());
        EXPECT_FALSE(name->hasSelectedText());
        QTest::keyClicks(name, "X"); // the first key adds to the name
        EXPECT_EQ(name->text(), "客户13800000002X");
        name->setText("赵六");
        press(dialog);
    });
    window.OpenChangeDialog();
    EXPECT_EQ(dialogs.last().text, "修改完成。");
    EXPECT_EQ(window.model().row(1).name, "赵六");
    EXPECT_EQ(customerName("13800000002"), "赵六");

    // The telephone edited to a new number: Yes adds a second customer.
    window.SelectRow(2);
    onModal([&](QDialog& dialog) {
        // A telephone not in the table makes the change dialog ask to add; Yes adds a new customer
        // with the row's name and leaves the original row as it was.
        dialog.findChild<QLineEdit*>("编辑框3")->setText("18900000000");
        dialogs.answerYes();
        press(dialog);
        // The question is second to last, before the save message.
        EXPECT_EQ(dialogs.shown()[dialogs.shown().size() - 2].text,
                  "没有找到相关客户，是否添加该客户？\r\n\r\n添加请点 是\r\n返回请点 否");
        EXPECT_EQ(dialogs.last().text, "保存完成。");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.findChild<QLineEdit*>("编辑框3")->text(), "");
    });
    window.OpenChangeDialog();
    EXPECT_EQ(telephones(window),
              QStringList({"13800000001", "13800000002", "13800000003", "18900000000"}));
    EXPECT_EQ(customerName("13800000003"), "客户13800000003");
    EXPECT_EQ(customerName("18900000000"), "客户13800000003");
}

TEST_F(CustomersTest, DeleteAsksAndSelectsTheRowInItsPlace)
{
    addCustomers(3);
    CustomersWindow window(data.db(), search, nullptr, openOrders());
    // Delete on the list with No keeps the row; the button with Yes removes it, and as the last
    // row went, the selection moves to row 1, now the last.
    window.SelectRow(2);
    dialogs.answerNo();
    QTest::keyClick(window.list(), Qt::Key_Delete);
    EXPECT_EQ(dialogs.last().text,
              "客户电话：13800000003\r\n客户姓名：客户13800000003\r\n客户地址：地址13800000003\r\n\r\n是否删除该客户？");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Question);
    dialogs.answerYes();
    window.findChild<QPushButton*>("按钮2")->click();
    EXPECT_EQ(dialogs.last().text, "处理成功。");
    EXPECT_EQ(telephones(window), QStringList({"13800000001", "13800000002"}));
    EXPECT_EQ(window.selectedRow(), 1);
    EXPECT_EQ(countPane(window), "共有客户数据:2条");
}

TEST_F(CustomersTest, PopUpMenuOpensTheSelectedCustomersOrders)
{
    addCustomers(3);
    CustomersWindow window(data.db(), search, nullptr, openOrders());
    auto* popup = window.findChild<QMenu*>("菜单");
    ASSERT_NE(popup, nullptr);
    QStringList items;
    for (QAction* action : popup->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, QStringList({"修改", "-", "删除", "-", "查看该客户的所有订单"}));

    // The pop-up's last item opens the orders of the selected row, here 13800000002.
    window.SelectRow(1);
    popup->actions().last()->trigger();
    EXPECT_EQ(ordersOpened, QStringList({"13800000002"}));
}

// A failed statement is reported and leaves the list as it was.
TEST_F(CustomersTest, FailedWritesAreReported)
{
    addCustomers(2);
    // With writes refused, deleting and saving report failure while the list, the table and the
    // typed name stay as they were.
    failWritesTo(QStringLiteral("客户"));
    CustomersWindow window(data.db(), search, nullptr, openOrders());
    window.SelectRow(0);
    dialogs.answerYes();
    window.DeleteSelected();
    EXPECT_EQ(dialogs.last().text, "删除失败。");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
    EXPECT_EQ(window.model().rowCount(), 2);

    for (const auto mode : {CustomerDialog::Mode::Add, CustomerDialog::Mode::Change}) {
        CustomerDialog dialog(mode, data.db(), &window, {[] {}, [](const CustomerInput&) {}});
        // Yes answers any question either mode asks on the way to the save.
        dialogs.answerYes();
        fill(dialog, mode == CustomerDialog::Mode::Add ? "150" : "13800000001", "李四", "地址");
        press(dialog);
        EXPECT_EQ(dialogs.last().text, "保存失败。");
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
        EXPECT_EQ(dialog.findChild<QLineEdit*>("编辑框2")->text(), "李四");
    }
    EXPECT_EQ(customerName("13800000001"), "客户13800000001");
    EXPECT_EQ(window.model().row(0).name, "客户13800000001");
}

// The telephone is the customer's key: a number too long for the column is
// never cut short into another one.
TEST_F(CustomersTest, BoxesStopAtTheStoredLengths)
{
    CustomerDialog dialog(CustomerDialog::Mode::Add, data.db(), nullptr, {[] {}, [](const CustomerInput&) {}});
    auto* telephone = dialog.findChild<QLineEdit*>("编辑框3");
    QTest::keyClicks(telephone, "13800000000123456789");
    // The telephone box takes 16 characters; typed keys past that are dropped.
    EXPECT_EQ(telephone->text(), "1380000000012345");

    telephone->clear();
    QApplication::clipboard()->setText("13800000000123456789");
    telephone->paste();
    // A paste longer than the limit is refused whole, so a long number is never stored as a
    // shorter, different one.
    EXPECT_EQ(telephone->text(), ""); // refused whole, not cut

    auto* name = dialog.findChild<QLineEdit*>("编辑框2");
    name->insert(QString(15, u'张'));
    // Fifteen UTF-16 units fit, but the emoji's two more are refused together.
    name->insert(QString::fromUtf8("😀")); // two UTF-16 units would not fit
    EXPECT_EQ(name->text(), QString(15, u'张'));

    auto* address = dialog.findChild<QPlainTextEdit*>("编辑框1");
    address->setPlainText(QString(254, u'路'));
    address->moveCursor(QTextCursor::End);
    // 254 plus two would pass the limit and is refused; 254 plus one gives 255, which fits.
    address->insertPlainText(QStringLiteral("12"));
    EXPECT_EQ(address->toPlainText(), QString(254, u'路'));
    address->insertPlainText(QStringLiteral("1"));
    EXPECT_EQ(address->toPlainText().size(), 255);
}

} // namespace

TEST_F(CustomersTest, PagesTurnFromTheKeyboardAndThePageControlsAreInTheTabChain)
{
    addCustomers(401);
    CustomersWindow window(data.db(), search, nullptr, openOrders());
    // Shown and made active so key presses and focus moves reach its widgets.
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.list()->setFocus();
    // Ctrl+End, Ctrl+PageUp, Ctrl+Home and Ctrl+PageDown go to the last, previous, first and next
    // page, read from the page label.
    const std::pair<QKeyCombination, QString> keys[] = {
        {Qt::CTRL | Qt::Key_End, "3"}, {Qt::CTRL | Qt::Key_PageUp, "2"},
        {Qt::CTRL | Qt::Key_Home, "1"}, {Qt::CTRL | Qt::Key_PageDown, "2"},
    };
    for (const auto& [key, shown] : keys) {
        QTest::keyClick(window.list(), key.key(), key.keyboardModifiers());
        EXPECT_EQ(label(window, "透明标签_当前页位置"), shown) << QKeySequence(key).toString().toStdString();
    }

    QStringList chain;
    // Ten Tab presses from the list walk the page labels, the page box, the jump button, then the
    // three buttons.
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        chain << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(chain, QStringList({"透明标签1", "透明标签2", "透明标签3", "透明标签4", "透明标签5", "编辑框1", "跳到_",
                                  "按钮2", "按钮3", "按钮1"}));
    // Space on the focused page label acts like a click on it.
    QTest::keyClick(window.findChild<QLabel*>("透明标签4"), Qt::Key_Space); // 到尾页
    EXPECT_EQ(label(window, "透明标签_当前页位置"), "3");
}

TEST_F(CustomersTest, ALockedDatabaseIsToldOnceAndTheListKeepsWhatItShowed)
{
    addCustomers(250);
    CustomersWindow window(data.db(), search, nullptr, openOrders());
    ASSERT_EQ(window.model().rowCount(), 200);
    sqlite3* other = nullptr;
    // A second connection taking an exclusive transaction locks the file, so the window's next
    // read fails.
    ASSERT_EQ(sqlite3_open(data.db().path().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    // Cleared so the check below counts only the messages from this page turn.
    dialogs.clear();
    click(window, "透明标签3"); // 下一页
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, "数据库正被其他程序使用，请稍后再试。");
    EXPECT_EQ(countPane(window), "共有客户数据:250条");
    // The window keeps page 1, its count and its 200 rows instead of clearing them.
    EXPECT_EQ(label(window, "透明标签_当前页位置"), "1");
    EXPECT_EQ(window.model().rowCount(), 200);
    // Releases the lock and closes the second connection before the test ends.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
