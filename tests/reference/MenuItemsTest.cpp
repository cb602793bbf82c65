/*
 * Tests adding, modifying and deleting menu items, both through the functions that take a
 * MenuItemsModel and a MenuStore and through MenuItemsWindow and MenuItemDialog. Each test runs on
 * a test data folder whose 菜单 table starts with 28 items. ScriptedDialogs records every message
 * box and answers questions as scripted, and onModal runs code inside the next modal dialog.
 * Helpers read stored columns back and install triggers that abort writes, so the failure paths
 * can be reached. A last fixture built on the order form checks that closing the item window
 * reloads the catalogue used for item lookup.
 */
#include "order/ItemLookup.h"
#include "reference/MenuItemDialog.h"
#include "reference/MenuItemEditing.h"
#include "reference/MenuItemsModel.h"
#include "reference/MenuItemsWindow.h"
#include "storage/MenuStore.h"
#include "support/OnModal.h"
#include "support/OrderFormFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

class MenuItemsTest : public ::testing::Test {
protected:
    // The model is loaded from the store before each test, so row indexes follow the table order:
    // the sample rows are 0 to 27, and new items append from 28.
    MenuItemsTest() { model.Load(store); }

    // The braces follow the MenuItemInput order: code, letters, name, price, unit, with an
    // optional barcode after them. This helper defaults the unit to 份 and leaves the letters
    // empty.
    MenuItemResult add(const QString& code, const QString& name, const QString& price,
                       const QString& unit = QStringLiteral("份"), const QString& letters = QString())
    {
        return AddMenuItem(model, store, {code, letters, name, price, unit});
    }
    QString stored(const QString& column, const QString& name)
    {
        // The name is pasted into the SQL as it is, so a name with an apostrophe must be passed
        // with the apostrophe doubled.
        return data.scalar(QStringLiteral("select %1 from 菜单 where 菜名 = '%2'").arg(column, name));
    }
    void failWritesTo(const QString& table)
    {
        // One trigger per statement kind makes every INSERT, UPDATE and DELETE on the table abort,
        // while reads keep working.
        for (const char* when : {"INSERT", "UPDATE", "DELETE"})
            data.db().executeScript(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                                        .arg(table, QString::fromLatin1(when)));
    }

    TestDataFolder data;
    ScriptedDialogs dialogs;
    // The store is built from data's database, so data must be declared above it. The constructor
    // body then loads the model once every member exists.
    MenuStore store{data.db()};
    MenuItemsModel model;
};

// The checks run in this order: code, name, price, unit, duplicate code, then duplicate name. Only
// the first check that fails is reported. The row is -1, except for a duplicate, where it is the
// index of the item that already holds the value. For example, " 002 " is trimmed and then matches
// row 1.
TEST_F(MenuItemsTest, ChecksRunInOrderAndStopAtTheFirst)
{
    const struct {
        const char* code;
        const char* name;
        const char* price;
        const char* unit;
        MenuItemOutcome outcome;
        int row;
    } cases[] = {
        {"", "", "", "", MenuItemOutcome::CodeEmpty, -1},
        {"  ", "鸭", "5", "份", MenuItemOutcome::CodeEmpty, -1},
        {"900", " ", "5", "份", MenuItemOutcome::NameEmpty, -1},
        {"900", "鸭", "0.04", "份", MenuItemOutcome::PriceNotPositive, -1}, // rounds to 0
        {"900", "鸭", "abc", "份", MenuItemOutcome::PriceNotPositive, -1},
        {"900", "鸭", "-3", "份", MenuItemOutcome::PriceNotPositive, -1},
        {"900", "鸭", "5", " ", MenuItemOutcome::UnitEmpty, -1},
        {" 002 ", "鸭", "5", "份", MenuItemOutcome::CodeExists, 1}, // trimmed before compared
        {"900", "茄子豆角", "5", "份", MenuItemOutcome::NameExists, 1},
    };
    for (const auto& c : cases) {
        const MenuItemResult result = add(c.code, QString::fromUtf8(c.name), c.price, QString::fromUtf8(c.unit));
        EXPECT_EQ(result.outcome, c.outcome) << c.code << " " << c.name << " " << c.price;
        EXPECT_EQ(result.row, c.row) << c.code << " " << c.name;
    }
    // None of the rejected inputs reached either the model or the table.
    EXPECT_EQ(model.rowCount(), 28);
    EXPECT_EQ(data.scalar("select count(*) from 菜单"), "28");
    EXPECT_EQ(MenuItemMessage(MenuItemOutcome::PriceNotPositive, false), "价格不能小于或者等于0，请输入价格后重试。");
}

// Prices round to one decimal: 12.34 becomes 12.3 and 12.35 becomes 12.4. The code, name, unit and
// letters are stored trimmed.
TEST_F(MenuItemsTest, AddStoresTrimmedTextsAndThePriceRoundedToOneDecimal)
{
    const MenuItemResult first = add(" 301 ", " 苹果 ", "12.34", " kg ", " pg ");
    ASSERT_EQ(first.outcome, MenuItemOutcome::Done);
    EXPECT_EQ(first.row, 28);
    EXPECT_EQ(add("302", "香蕉", "12.35", "kg").outcome, MenuItemOutcome::Done);
    // A name containing apostrophes must be stored without breaking the statement.
    EXPECT_EQ(add("303", "O'Neil's 梨", "8", "kg").outcome, MenuItemOutcome::Done);

    const MenuItemRow& row = model.row(28);
    EXPECT_EQ(row.code, "301");
    EXPECT_EQ(row.letters, "pg");
    EXPECT_EQ(row.name, "苹果");
    EXPECT_EQ(row.price, "12.3");
    EXPECT_EQ(row.unit, "kg");
    EXPECT_EQ(model.row(29).price, "12.4");
    EXPECT_DOUBLE_EQ(stored("价格", "苹果").toDouble(), 12.3);
    EXPECT_DOUBLE_EQ(stored("价格", "香蕉").toDouble(), 12.4);
    EXPECT_EQ(stored("代码", "O''Neil''s 梨"), "303");

    // A reload lists the same rows in table order.
    MenuItemsModel reloaded;
    // A second model that reads the store afresh must match the rows the first model appended in
    // memory.
    reloaded.Load(store);
    ASSERT_EQ(reloaded.rowCount(), 31);
    for (int r = 28; r < 31; ++r) {
        EXPECT_EQ(reloaded.row(r).name, model.row(r).name);
        EXPECT_EQ(reloaded.row(r).price, model.row(r).price);
    }
}

// 9.96 rounds to 10, which is shown without a decimal.
TEST_F(MenuItemsTest, ModifyFindsTheItemByItsName)
{
    // Code, letters, unit and price change; the name identifies the row.
    MenuItemResult result = ModifyMenuItem(model, store, {"777", "x", " 茄子豆角 ", "9.96", "碗"});
    ASSERT_EQ(result.outcome, MenuItemOutcome::Done);
    EXPECT_EQ(result.row, 1);
    EXPECT_EQ(model.row(1).code, "777");
    EXPECT_EQ(model.row(1).price, "10");
    EXPECT_EQ(stored("代码", "茄子豆角"), "777");
    EXPECT_EQ(stored("单位", "茄子豆角"), "碗");

    // A changed name finds nothing, or the other item that has it.
    EXPECT_EQ(ModifyMenuItem(model, store, {"002", "qzdj", "茄子豆角2", "14", "份"}).outcome,
              MenuItemOutcome::NameMissing);
    // The numeric code is not checked for duplicates when modifying.
    result = ModifyMenuItem(model, store, {"001", "qzdj", "西红柿炒蛋", "14", "份"});
    EXPECT_EQ(result.row, 2);
    EXPECT_EQ(stored("代码", "西红柿炒蛋"), "001");
    EXPECT_EQ(data.scalar("select count(*) from 菜单 where 代码 = '001'"), "2");
}

// A barcode must be digits only and at most 14 of them: the 15-digit one is refused with the same
// outcome as the one with a hyphen. An empty barcode is allowed on any number of items. Another
// item's barcode is refused and points at that item's row. An item that keeps its own barcode
// passes, and clearing the box stores an empty barcode.
TEST_F(MenuItemsTest, BarcodesAreDigitsAndBelongToOneItem)
{
    ASSERT_EQ(AddMenuItem(model, store, {"301", "kl", "可乐", "3.5", "瓶", " 6901234567892 "}).outcome,
              MenuItemOutcome::Done);
    EXPECT_EQ(stored("条码", "可乐"), "6901234567892");
    EXPECT_EQ(model.row(28).barcode, "6901234567892");
    const struct {
        bool modifying;
        MenuItemInput input;
        MenuItemOutcome outcome;
        int row;
    } cases[] = {
        {false, {"302", "", "雪碧", "3.5", "瓶", "6901234567892"}, MenuItemOutcome::BarcodeExists, 28},
        {false, {"302", "", "雪碧", "3.5", "瓶", "690123456789012"}, MenuItemOutcome::BarcodeNotDigits, -1},
        {false, {"302", "", "雪碧", "3.5", "瓶", "6901-2345"}, MenuItemOutcome::BarcodeNotDigits, -1},
        {false, {"302", "", "雪碧", "3.5", "瓶", "12345678901234"}, MenuItemOutcome::Done, 29},
        {false, {"303", "", "芬达", "3.5", "瓶", ""}, MenuItemOutcome::Done, 30}, // many items have none
        {true, {"002", "qzdj", "茄子豆角", "14", "份", "6901234567892"}, MenuItemOutcome::BarcodeExists, 28},
        {true, {"301", "kl", "可乐", "4", "瓶", "6901234567892"}, MenuItemOutcome::Done, 28}, // its own
        {true, {"301", "kl", "可乐", "4", "瓶", ""}, MenuItemOutcome::Done, 28},
    };
    for (const auto& c : cases) {
        // The modifying flag picks between ModifyMenuItem and AddMenuItem for the same input.
        const MenuItemResult result =
            c.modifying ? ModifyMenuItem(model, store, c.input) : AddMenuItem(model, store, c.input);
        EXPECT_EQ(result.outcome, c.outcome) << c.input.name.toStdString() << " " << c.input.barcode.toStdString();
        EXPECT_EQ(result.row, c.row) << c.input.name.toStdString() << " " << c.input.barcode.toStdString();
    }
    EXPECT_EQ(stored("条码", "雪碧"), "12345678901234");
    // The last case cleared 可乐's barcode.
    EXPECT_EQ(stored("条码", "可乐"), "");
    // The refused modify left 茄子豆角 with no barcode.
    EXPECT_EQ(stored("条码", "茄子豆角"), "");
    EXPECT_EQ(MenuItemMessage(MenuItemOutcome::BarcodeExists, true, "可乐"), "条码已经用于“可乐”，不能重复使用。");
}

// After row 5 is deleted, the following item moves into index 5 and next reports that index.
// Deleting the last row reports the new last row. next starts at -2 so that an unset value would
// show.
TEST_F(MenuItemsTest, DeleteSelectsTheRowThatTakesItsPlace)
{
    int next = -2;
    ASSERT_TRUE(DeleteMenuItemRow(model, store, 5, next));
    EXPECT_EQ(next, 5);
    EXPECT_EQ(model.row(5).name, "大葱猪肉水饺");
    ASSERT_TRUE(DeleteMenuItemRow(model, store, model.rowCount() - 1, next));
    EXPECT_EQ(next, model.rowCount() - 1);
    // 28 sample rows less the two deleted ones.
    EXPECT_EQ(data.scalar("select count(*) from 菜单"), "26");
    EXPECT_EQ(data.scalar("select count(*) from 菜单 where 菜名 = '空心菜'"), "0");
}

// A failed statement is reported and leaves the list as it was.
TEST_F(MenuItemsTest, FailedWritesLeaveTheListAndAreReported)
{
    // From here on, every write to 菜单 aborts.
    failWritesTo(QStringLiteral("菜单"));
    EXPECT_EQ(add("301", "苹果", "5").outcome, MenuItemOutcome::Failed);
    EXPECT_EQ(ModifyMenuItem(model, store, {"777", "", "茄子豆角", "5", "份"}).outcome, MenuItemOutcome::Failed);
    int next = -2;
    EXPECT_FALSE(DeleteMenuItemRow(model, store, 0, next));
    // The model still holds all 28 rows with their old values.
    EXPECT_EQ(model.rowCount(), 28);
    EXPECT_EQ(model.row(1).code, "002");
    EXPECT_EQ(MenuItemMessage(MenuItemOutcome::Failed, false), "保存失败。");

    MenuItemsWindow window(data.db(), nullptr);
    window.SelectRow(0);
    // The delete first asks for confirmation; the answer is scripted as yes so that the failing
    // DELETE is actually attempted.
    dialogs.answerYes();
    window.DeleteSelected();
    EXPECT_EQ(dialogs.last().text, "删除失败。");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
    EXPECT_EQ(window.model().rowCount(), 28);

    // The callback receives the row to select; it does nothing here. A failed save keeps the typed
    // boxes so the operator can try again.
    MenuItemDialog dialog(MenuItemDialog::Mode::Add, window.model(), data.db(), &window, [](int) {});
    dialog.findChild<QLineEdit*>("编辑框1")->setText("301");
    dialog.findChild<QLineEdit*>("编辑框3")->setText("苹果");
    dialog.findChild<QLineEdit*>("编辑框4")->setText("5");
    dialog.findChild<QComboBox*>("组合框1")->setEditText("kg");
    dialog.findChild<QPushButton*>("按钮1")->click();
    EXPECT_EQ(dialogs.last().text, "保存失败。");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("编辑框3")->text(), "苹果"); // kept for another try
}

class MenuItemsWindowTest : public MenuItemsTest {
protected:
    // The window is built on the same database after the base fixture's members, so it lists the
    // same 28 rows.
    MenuItemsWindowTest() : window(data.db(), nullptr) {}
    QLineEdit* edit(QWidget& dialog, const char* name) { return dialog.findChild<QLineEdit*>(name); }

    MenuItemsWindow window;
};

TEST_F(MenuItemsWindowTest, OpensWithEveryItemAndTheGoodsTradeCaptions)
{
    EXPECT_EQ(window.objectName(), "菜单设置");
    EXPECT_EQ(window.windowTitle(), "商品设置");
    QTreeView* list = window.findChild<QTreeView*>("超级列表框1");
    ASSERT_EQ(list, window.list());
    QStringList titles;
    // The loop starts at 1 because column 0 is hidden and has no caption checked here.
    for (int c = 1; c < MenuItemsModel::ColumnCount; ++c)
        titles << list->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, QStringList({"数字代号", "字母代号", "品名", "价格", "单位", "条码"}));
    EXPECT_TRUE(list->isColumnHidden(0));
    EXPECT_EQ(list->columnWidth(3), 130);
    EXPECT_EQ(list->model()->rowCount(), 28);
    EXPECT_EQ(list->model()->index(4, MenuItemsModel::Price).data().toString(), "15.5");
    EXPECT_EQ(list->model()->index(27, MenuItemsModel::Name).data().toString(), "空心菜");
    for (const char* name : {"按钮1", "按钮2", "按钮3"})
        EXPECT_NE(window.findChild<QPushButton*>(name), nullptr) << name;
}

// Each change of the name recomputes the letters from the whole name and overwrites any hand edit.
// The letters are cut to 16 characters, and the code box takes no more than 8 characters.
TEST_F(MenuItemsWindowTest, AddDialogWritesTheLetterCodeAsTheNameIsTyped)
{
    MenuItemDialog dialog(MenuItemDialog::Mode::Add, window.model(), data.db(), &window,
                          [this](int row) { window.SelectRow(row); });
    EXPECT_EQ(dialog.windowTitle(), "项目添加");
    EXPECT_EQ(dialog.findChild<QLabel*>("透明标签3")->text(), "商品名称");
    QLineEdit* name = edit(dialog, "编辑框3");
    QLineEdit* letters = edit(dialog, "编辑框2");
    for (const QChar c : QStringLiteral("红烧排骨饭"))
        name->insert(QString(c)); // as typed, one character at a time
    EXPECT_EQ(letters->text(), "hspgf");
    letters->setText("own");          // the operator may edit it...
    // The name becomes "红烧排骨饭2", so the letters become "hspgf2" and the hand-typed "own" is lost.
    QTest::keyClicks(name, "2");      // ...until the name changes again
    EXPECT_EQ(letters->text(), "hspgf2");
    name->setText("Coke 330ML");
    EXPECT_EQ(letters->text(), "Coke 330ML");
    // The letters of a long name are cut to what 字母 stores; typing stops at
    // the stored lengths.
    name->setText(QStringLiteral("红烧排骨饭香菇猪肉水饺芙蓉王香烟蓝色硬盒"));
    // The full code "hspgfxgzrsjfrwxylsyh" has 20 letters and is cut to its first 16.
    EXPECT_EQ(letters->text(), "hspgfxgzrsjfrwxy");
    QTest::keyClicks(edit(dialog, "编辑框1"), "123456789");
    EXPECT_EQ(edit(dialog, "编辑框1")->text(), "12345678");
    edit(dialog, "编辑框1")->clear();
    // Setting the name back makes the letters "Coke 330ML" again, which the saved row is checked
    // against.
    name->setText("Coke 330ML");

    edit(dialog, "编辑框1")->setText("401");
    edit(dialog, "编辑框4")->setText("3.5");
    auto* unit = dialog.findChild<QComboBox*>("组合框1");
    unit->setEditText("瓶");
    // The callback selects the new row 28. After a save, the four edit boxes are cleared and the
    // unit is kept.
    dialog.findChild<QPushButton*>("按钮1")->click();
    EXPECT_EQ(dialogs.last().text, "保存完成。");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::None);
    EXPECT_EQ(window.selectedRow(), 28);
    EXPECT_EQ(window.model().row(28).letters, "Coke 330ML");
    for (const char* box : {"编辑框1", "编辑框2", "编辑框3", "编辑框4"})
        EXPECT_EQ(edit(dialog, box)->text(), "") << box;
    EXPECT_EQ(unit->currentText(), "瓶"); // kept for the next item

    // A duplicate code selects the row that has it.
    edit(dialog, "编辑框1")->setText("005");
    edit(dialog, "编辑框3")->setText("新品");
    edit(dialog, "编辑框4")->setText("1");
    dialog.findChild<QPushButton*>("按钮1")->click();
    EXPECT_EQ(dialogs.last().text, "代号已经存在，不能重复添加。");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
    EXPECT_EQ(window.selectedRow(), 4);
}

// The barcode box holds 14 characters, so 4 of the 18 typed digits are dropped. Enter in that box
// does not save.
TEST_F(MenuItemsWindowTest, AScannedBarcodeFillsItsBoxAndItsEnterAddsNothing)
{
    MenuItemDialog dialog(MenuItemDialog::Mode::Add, window.model(), data.db(), &window,
                          [this](int row) { window.SelectRow(row); });
    // The dialog is shown so that focus and key events reach the barcode box.
    dialog.show();
    edit(dialog, "编辑框3")->setText("可乐");
    edit(dialog, "编辑框1")->setText("301");
    edit(dialog, "编辑框4")->setText("3.5");
    dialog.findChild<QComboBox*>("组合框1")->setEditText("瓶");
    QLineEdit* barcode = edit(dialog, "编辑框_条码");
    barcode->setFocus();
    QTest::keyClicks(barcode, "690123456789212345");
    QTest::keyClick(barcode, Qt::Key_Return);
    EXPECT_EQ(barcode->text(), "69012345678921") << "no more than 条码 holds";
    // No message at all means no save was attempted.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "Enter ends the scan only";
    EXPECT_EQ(window.model().rowCount(), 28);

    barcode->setText("6901234567892");
    dialog.findChild<QPushButton*>("按钮1")->click();
    EXPECT_EQ(dialogs.last().text, "保存完成。");
    EXPECT_EQ(window.model().row(28).barcode, "6901234567892");
    EXPECT_EQ(barcode->text(), "");

    // Modify shows the row's barcode; another item's is refused, naming it.
    MenuItemDialog modify(MenuItemDialog::Mode::Modify, window.model(), data.db(), &window, [](int) {});
    // ShowRow fills the boxes from a model row, including its barcode.
    modify.ShowRow(window.model().row(28));
    EXPECT_EQ(edit(modify, "编辑框_条码")->text(), "6901234567892");
    // Row 1 is 茄子豆角; giving it 可乐's barcode is refused, and the message names 可乐.
    modify.ShowRow(window.model().row(1));
    edit(modify, "编辑框_条码")->setText("6901234567892");
    modify.findChild<QPushButton*>("按钮1")->click();
    EXPECT_EQ(dialogs.last().text, "条码已经用于“可乐”，不能重复使用。");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
}

// The add dialog's unit box starts empty and is refilled from 单位 each time its list drops down,
// keeping the typed text. 10 sample units plus 'kg' give 11. The "…" button opens the unit window
// modally, with the item window as its parent. When that window closes, the box is refilled with
// nothing chosen.
TEST_F(MenuItemsWindowTest, UnitBoxesRefillFromTheTable)
{
    MenuItemDialog add(MenuItemDialog::Mode::Add, window.model(), data.db(), &window, [](int) {});
    auto* unit = add.findChild<QComboBox*>("组合框1");
    EXPECT_EQ(unit->count(), 0);
    data.exec("insert into 单位 (单位名称) values ('kg')");
    unit->setEditText("斤");
    unit->showPopup(); // refilled as it drops down; the typed text stays
    unit->hidePopup();
    EXPECT_EQ(unit->count(), 11);
    EXPECT_EQ(unit->itemText(10), "kg");
    EXPECT_EQ(unit->currentText(), "斤");

    // "…" opens 计量单位设置; when it closes the add dialog's box is refilled, nothing chosen.
    onModal([&](QDialog& units) {
        EXPECT_EQ(units.objectName(), "计量单位设置");
        EXPECT_EQ(units.parent(), &window);
        data.exec("insert into 单位 (单位名称) values ('箩')");
    });
    add.findChild<QPushButton*>("按钮8")->click();
    EXPECT_EQ(unit->count(), 12);
    EXPECT_EQ(unit->currentIndex(), -1);

    // The modify dialog fills on opening and selects its row's unit again.
    MenuItemDialog modify(MenuItemDialog::Mode::Modify, window.model(), data.db(), &window, [](int) {});
    modify.ShowRow(window.model().row(5)); // 香菇猪肉水饺, 碗
    auto* modifyUnit = modify.findChild<QComboBox*>("组合框1");
    EXPECT_EQ(modifyUnit->currentText(), "碗");
    // Deleting 份 brings the count from 12 back to 11, and 碗 stays selected.
    onModal([&](QDialog&) { data.exec("delete from 单位 where 单位名称 = '份'"); });
    modify.findChild<QPushButton*>("按钮8")->click();
    EXPECT_EQ(modifyUnit->count(), 11);
    EXPECT_EQ(modifyUnit->currentText(), "碗");
}

// With nothing selected, only a prompt appears. With row 2 selected, the modal dialog opens
// filled, with the cursor at the end of the code. Editing the name here leaves the letters
// unchanged. 15.55 rounds to 15.6, and the dialog hides after saving.
TEST_F(MenuItemsWindowTest, ModifyFromTheWindowChangesTheSelectedItem)
{
    window.OpenModifyDialog();
    EXPECT_EQ(dialogs.last().text, "请选择要修改的项目。");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);

    window.SelectRow(2); // 西红柿炒蛋 13 份
    onModal([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "项目修改");
        QLineEdit* code = edit(dialog, "编辑框1");
        EXPECT_EQ(code->text(), "003");
        EXPECT_EQ(code->cursorPosition(), 3);
        EXPECT_EQ(edit(dialog, "编辑框2")->text(), "xhscd");
        EXPECT_EQ(edit(dialog, "编辑框4")->text(), "13");
        EXPECT_EQ(dialog.findChild<QComboBox*>("组合框1")->currentText(), "份");
        edit(dialog, "编辑框3")->setText("西红柿炒蛋 "); // not recomputed here
        EXPECT_EQ(edit(dialog, "编辑框2")->text(), "xhscd");
        edit(dialog, "编辑框4")->setText("15.55");
        dialog.findChild<QPushButton*>("按钮1")->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    window.OpenModifyDialog();
    EXPECT_EQ(dialogs.last().text, "修改完成。");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::None);
    EXPECT_EQ(window.model().row(2).price, "15.6");
    EXPECT_EQ(window.selectedRow(), 2);
    EXPECT_DOUBLE_EQ(stored("价格", "西红柿炒蛋").toDouble(), 15.6);
}

TEST_F(MenuItemsWindowTest, DeleteKeyAsksAndRemovesTheLastRow)
{
    window.DeleteSelected();
    EXPECT_EQ(dialogs.last().text, "请选择要删除的项目。");

    window.SelectRow(27);
    dialogs.answerNo();
    // The list acts on the release of the Delete key. With the answer set to no, the question is
    // shown and no row is removed.
    QTest::keyRelease(window.list(), Qt::Key_Delete);
    EXPECT_EQ(dialogs.last().text, "是否删除：空心菜 ?");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Question);
    EXPECT_EQ(window.model().rowCount(), 28);

    dialogs.answerYes();
    QTest::keyRelease(window.list(), Qt::Key_Delete);
    EXPECT_EQ(dialogs.last().text, "处理成功。");
    EXPECT_EQ(window.model().rowCount(), 27);
    // Removing row 27 leaves 27 rows, so the selection moves to the new last row, 26.
    EXPECT_EQ(window.selectedRow(), 26);
    EXPECT_EQ(data.scalar("select count(*) from 菜单 where 菜名 = '空心菜'"), "0");
}

} // namespace

namespace {

// OrderFormFixture supplies the order form and its test data.
class ItemsToolbarTest : public OrderFormFixture {};

// Closing 商品设置 reloads the order form's catalogue, so a new item is found at once.
TEST_F(ItemsToolbarTest, ClosingTheItemWindowReloadsTheCatalogue)
{
    QAction* button = form->findChild<QAction*>("工具条2_商品设置");
    ASSERT_NE(button, nullptr);
    onModal([&](QDialog& window) {
        EXPECT_EQ(window.windowTitle(), "商品设置");
        // onModal hands over the item window as a QDialog. The item is added while the window is
        // still open, so only its closing can put it into the catalogue.
        auto& items = static_cast<MenuItemsWindow&>(window);
        MenuStore store(data.db());
        ASSERT_EQ(AddMenuItem(items.model(), store, {"501", "pg", "苹果", "6.5", "kg"}).outcome,
                  MenuItemOutcome::Done);
    });
    button->trigger();
    // When trigger returns, the catalogue has already been reloaded and finds the new item by
    // name.
    const MenuCatalogue& catalogue = form->lookup().catalogue();
    const qsizetype index = catalogue.indexOfName("苹果");
    ASSERT_GE(index, 0);
    EXPECT_EQ(catalogue.codes[index], "501");
    EXPECT_EQ(catalogue.letters[index], "pg");
    EXPECT_EQ(catalogue.prices[index], "6.5");
}

} // namespace
