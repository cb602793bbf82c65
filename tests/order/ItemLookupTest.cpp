/*
 * Exercises the item lookup behind 编辑框_项目代号. Typing a digit code or letters filters the catalogue
 * into the pick list 超级列表框2, and the arrow keys move its selection. Enter asks for a quantity
 * through Dialogs and adds a line to the order grid 高级表格1. The fixture's recorded dialogs supply
 * the queued prompt answers; one test installs no recorder so the real prompt runs. Other tests
 * change the 菜单 table through data and then reload or refresh the catalogue, checking what the
 * pick list and the grid's name drop-down offer afterwards.
 */
#include "common/Dialogs.h"
#include "order/ItemLookup.h"
#include "order/OrderLines.h"
#include "support/OrderFormFixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTreeView>

namespace {

class ItemLookupTest : public OrderFormFixture {
protected:
    QLineEdit* codeBox() { return ui().编辑框_项目代号; }
    QTreeView* pickList() { return ui().超级列表框2; }

    void type(const QString& text)
    {
        // Clearing first makes each call start a fresh search rather than append to the last text.
        codeBox()->clear();
        QTest::keyClicks(codeBox(), text);
    }
    // One column of the pick list, top to bottom (1 code, 2 letters, 3 name).
    QStringList listed(int column)
    {
        QStringList texts;
        const QAbstractItemModel* model = pickList()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            texts << model->index(r, column).data().toString();
        return texts;
    }
    int selectedRow()
    {
        const QModelIndex current = pickList()->currentIndex();
        // A current index alone does not count; the row must also be selected, so an empty list or
        // one with nothing picked gives -1.
        return current.isValid() && pickList()->selectionModel()->isRowSelected(current.row())
                   ? current.row()
                   : -1;
    }
    // Grid row 0 is the header, so the first order line is row 1, and an order of n lines has n +
    // 2 rows with the trailing blank row.
    QString gridCell(int r, int c) { return ui().高级表格1->model()->index(r, c).data().toString(); }
    int gridRows() { return ui().高级表格1->model()->rowCount(); }
};

TEST_F(ItemLookupTest, PickListModelStaysConsistentWhileFiltering)
{
    // With Fatal reporting, any inconsistent signal or index the model produces while the filter
    // changes aborts the test at once.
    QAbstractItemModelTester tester(pickList()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The texts take the model through growing, shrinking and empty results, including an
    // uppercase search that matches nothing, and the reload afterwards runs with the tester still
    // attached.
    for (const char* text : {"1", "hs", "", "HS", "0", "kxc"})
        type(QString::fromLatin1(text));
    form->lookup().LoadMenuCatalogue();
}

TEST_F(ItemLookupTest, AllFivePickListColumnsFitTheListWidth)
{
    form->show();
    type(QStringLiteral("1")); // enough rows for the vertical scroll bar
    QCoreApplication::processEvents();
    const QHeaderView* header = pickList()->header();
    // logicalIndex(5) is the column shown at visual position 5, the last one; its right edge must
    // lie inside the viewport, and no horizontal scrolling may be possible.
    const int unit = header->logicalIndex(5);
    EXPECT_LE(header->sectionViewportPosition(unit) + header->sectionSize(unit), pickList()->viewport()->width());
    EXPECT_GE(header->sectionSize(unit), 40);
    EXPECT_EQ(pickList()->horizontalScrollBar()->maximum(), 0);
}

TEST_F(ItemLookupTest, PickListHasItsColumns)
{
    const QAbstractItemModel* model = pickList()->model();
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({"", "数字代号", "字母代号", "品名", "价格", "单位"}));
}

TEST_F(ItemLookupTest, DigitListsMatchingCodesInTableOrderWithFirstSelected)
{
    type(QStringLiteral("1"));
    // Every code containing a 1 is listed in table order, not sorted: 201 comes before 105.
    EXPECT_EQ(listed(1), QStringList({"001", "010", "011", "012", "013", "014", "015", "016",
                                      "017", "018", "019", "101", "102", "103", "104", "201",
                                      "105", "108"}));
    // The first match is selected at once, so Enter can add it without any arrow key.
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(pickList()->model()->index(0, 3).data().toString(), "红烧排骨饭");
    EXPECT_EQ(pickList()->model()->index(0, 4).data().toString(), "18");
    EXPECT_EQ(pickList()->model()->index(0, 5).data().toString(), "份");
}

TEST_F(ItemLookupTest, LettersMatchCaseSensitivelyAnywhereInTheCode)
{
    const struct {
        const char* typed;
        QStringList names;
    } cases[] = {
        {"hs", {"红烧排骨饭", "西红柿炒蛋", "红烧鱼块", "芙蓉王香烟黄色"}},
        {" hs ", {"红烧排骨饭", "西红柿炒蛋", "红烧鱼块", "芙蓉王香烟黄色"}},
        {"HS", {}},
        {"wl", {"王老吉"}},
        {"q", {"茄子豆角", "芹菜香干", "青岛纯生"}},
    };
    // The typed text is trimmed, since " hs " lists the same four names as "hs", but its case is
    // kept, since "HS" lists none; an empty result leaves no row selected.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(QString::fromUtf8(c.typed));
        EXPECT_EQ(listed(3), c.names);
        EXPECT_EQ(selectedRow(), c.names.isEmpty() ? -1 : 0);
    }
    // Clearing the box empties the pick list rather than listing the whole catalogue.
    codeBox()->clear();
    EXPECT_EQ(pickList()->model()->rowCount(), 0);
}

TEST_F(ItemLookupTest, EntryMatchingByCodeAndLettersIsListedTwice)
{
    // The new entry has a 9 both in its code 909 and in its letters ab9, so a search for "9"
    // matches it once through each and lists it twice; inserted last, both copies come at the end.
    data.exec(QStringLiteral("insert into 菜单 (代码, 字母, 菜名, 价格, 单位) "
                             "values ('909', 'ab9', '九九汤', 9, '碗')"));
    form->lookup().LoadMenuCatalogue();
    type(QStringLiteral("9"));
    const QStringList names = listed(3);
    EXPECT_EQ(names.count(QStringLiteral("九九汤")), 2);
    EXPECT_EQ(names.mid(names.size() - 2), QStringList({"九九汤", "九九汤"}));
}

TEST_F(ItemLookupTest, ArrowKeysMoveTheSelectionWithinTheList)
{
    type(QStringLiteral("hs"));
    const struct {
        Qt::Key key;
        int row;
    } steps[] = {{Qt::Key_Up, 0},   {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 3},
                 {Qt::Key_Down, 3}, {Qt::Key_Up, 2}};
    for (const auto& s : steps) {
        QTest::keyClick(codeBox(), s.key);
        EXPECT_EQ(selectedRow(), s.row);
    }
    // The arrows only move the selection; the typed text is untouched.
    EXPECT_EQ(codeBox()->text(), "hs");
}

TEST_F(ItemLookupTest, MainKeyboardFullStopIsIgnoredButKeypadOneIsNot)
{
    type(QStringLiteral("1"));
    // Key_Period without KeypadModifier is dropped, while the same key from the keypad is
    // accepted, so a decimal point can only come from the keypad.
    QTest::keyClick(codeBox(), Qt::Key_Period);
    EXPECT_EQ(codeBox()->text(), "1");
    QTest::keyClick(codeBox(), Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(codeBox()->text(), "1.");
}

TEST_F(ItemLookupTest, EnterAsksTheQuantityAndAddsTheSelectedItem)
{
    type(QStringLiteral("hs"));
    // Down selects the second hs match, 西红柿炒蛋, and the queued "2" is what the prompt returns when
    // Return opens it.
    QTest::keyClick(codeBox(), Qt::Key_Down);
    dialogs.answerPrompt(QStringLiteral("2"));
    QTest::keyClick(codeBox(), Qt::Key_Return);

    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().kind, "prompt");
    EXPECT_EQ(dialogs.last().title, "菜品选择");
    EXPECT_EQ(dialogs.last().text, "请输入菜品：西红柿炒蛋 的数量。\r\n\r\n按 Esc键 取消选择。");
    // The prompt opens with "1" already filled in.
    EXPECT_EQ(dialogs.lastPromptInitial, "1");

    EXPECT_EQ(gridCell(1, 0), "西红柿炒蛋");
    EXPECT_EQ(gridCell(1, 1), "2");
    // The amount 26 is 2 times the item's price of 13; the grid holds the header row, the new line
    // and a blank row.
    EXPECT_EQ(gridCell(1, 3), "26");
    EXPECT_EQ(gridRows(), 3);
    // The code box keeps "hs" and selects it, so the next code typed replaces it.
    EXPECT_EQ(codeBox()->selectedText(), "hs");
    EXPECT_EQ(codeBox()->text(), "hs");
}

// A scanner or a fast cashier: codes and quantities queued behind each other
// before the program sees the first, through the real quantity prompt.
TEST_F(ItemLookupTest, CodesAndQuantitiesTypedAheadAddTheirLinesInOrder)
{
    // With no recorder installed the real quantity prompt appears, so the typed-ahead keys must
    // reach it as they would in use.
    Dialogs::install(nullptr);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    codeBox()->setFocus();
    for (const QChar c : QStringLiteral("001\r1\r002\r2\r101\r3\r")) {
        // Each digit becomes its key code and each '\r' becomes Return; posting press and release
        // to the window handle queues every key before the first one is handled.
        const int key = c == u'\r' ? int(Qt::Key_Return) : Qt::Key_0 + c.digitValue();
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(form->windowHandle(), new QKeyEvent(type, key, Qt::NoModifier, QString(c)));
    }
    // Five rows means the header, three lines and the blank row; the prompts get up to two seconds
    // to consume their keys.
    EXPECT_TRUE(QTest::qWaitFor([this] { return gridRows() == 5; }, 2000));
    Dialogs::install(&dialogs);
    const QStringList lines{gridCell(1, 0) + u':' + gridCell(1, 1), gridCell(2, 0) + u':' + gridCell(2, 1),
                            gridCell(3, 0) + u':' + gridCell(3, 1)};
    // Codes 001, 002 and 101 with quantities 1, 2 and 3 must land in that order, each quantity on
    // its own item.
    EXPECT_EQ(lines, QStringList({"红烧排骨饭:1", "茄子豆角:2", "雪花纯生:3"}));
    // The last code typed stays in the box.
    EXPECT_EQ(codeBox()->text(), "101");
}

TEST_F(ItemLookupTest, EnterWithNothingToAddShowsNoPrompt)
{
    // Three cases with nothing to add: a code that matches nothing, the keypad Enter in an empty
    // box, and Return in an empty pick list.
    type(QStringLiteral("zzz"));
    QTest::keyClick(codeBox(), Qt::Key_Return);
    codeBox()->clear();
    QTest::keyClick(codeBox(), Qt::Key_Enter);
    QTest::keyClick(pickList(), Qt::Key_Return);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(gridRows(), 2);
}

TEST_F(ItemLookupTest, CancelledPromptAddsNothing)
{
    type(QStringLiteral("hs"));
    // An empty optional answers the prompt as cancelled.
    dialogs.answerPrompt(std::nullopt);
    QTest::keyClick(codeBox(), Qt::Key_Return);
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(gridRows(), 2);
    EXPECT_EQ(form->lines().lineCount(), 0);
    // 合计 stays empty, not "0", because no line was added.
    EXPECT_EQ(ui().编辑框_合计->text(), "");
}

TEST_F(ItemLookupTest, EnteredQuantityIsRoundedOrBecomesOne)
{
    const struct {
        const char* entered;
        const char* quantity;
    } cases[] = {{"2.25", "2.3"}, {"", "1"}, {"0", "1"}, {"inf", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered);
        // The lines are cleared each round, so the new line is always row 1.
        form->lines().ClearLines();
        type(QStringLiteral("hsyk"));
        dialogs.answerPrompt(QString::fromUtf8(c.entered));
        QTest::keyClick(codeBox(), Qt::Key_Return);
        EXPECT_EQ(gridCell(1, 1), QString::fromUtf8(c.quantity));
    }
}

TEST_F(ItemLookupTest, SameItemTwiceGivesTwoLines)
{
    type(QStringLiteral("wlj"));
    dialogs.answerPrompt(QStringLiteral("1"));
    // Two answers are queued for the two Returns; each Return adds its own line, 3.5 and 7, rather
    // than raising the first line's quantity, for a 合计 of 10.5.
    dialogs.answerPrompt(QStringLiteral("2"));
    QTest::keyClick(codeBox(), Qt::Key_Return);
    QTest::keyClick(codeBox(), Qt::Key_Return);
    EXPECT_EQ(form->lines().lineCount(), 2);
    EXPECT_EQ(gridCell(1, 3), "3.5");
    EXPECT_EQ(gridCell(2, 3), "7");
    EXPECT_EQ(ui().编辑框_合计->text(), "10.5");
}

TEST_F(ItemLookupTest, EnterAndDoubleClickInThePickListAddTheItem)
{
    type(QStringLiteral("wlj"));
    dialogs.answerPrompt(QStringLiteral("1"));
    QTest::keyClick(pickList(), Qt::Key_Return);
    EXPECT_EQ(form->lines().lineCount(), 1);

    dialogs.answerPrompt(QStringLiteral("1"));
    // The signal is emitted directly on row 0, in the name column, so no mouse position is needed.
    emit pickList()->doubleClicked(pickList()->model()->index(0, 3));
    EXPECT_EQ(form->lines().lineCount(), 2);
}

// Another till changed the items: the pick list keeps the item picked, and
// a read that fails keeps every item the form had.
TEST_F(ItemLookupTest, ACatalogueReadAgainKeepsThePickedItemAndAFailedReadKeepsTheItems)
{
    type(QStringLiteral("1"));
    // Two Downs pick row 2 of the "1" matches.
    QTest::keyClick(codeBox(), Qt::Key_Down);
    QTest::keyClick(codeBox(), Qt::Key_Down);
    ASSERT_EQ(selectedRow(), 2);
    const QString picked = listed(3).value(2);
    // Deleting the row-0 entry moves the picked item up one row, so after the refresh the
    // selection must sit on row 1 and still name the same item.
    data.exec(QStringLiteral("delete * from 菜单 where 代码='") + listed(1).value(0) + u'\'');
    form->lookup().RefreshMenuCatalogue();
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(listed(3).value(selectedRow()), picked);
    EXPECT_EQ(codeBox()->text(), QStringLiteral("1"));

    const qsizetype items = form->lookup().catalogue().names.size();
    // Dropping the table makes the next read fail; the catalogue must keep its size and the pick
    // list its selection.
    data.exec(QStringLiteral("drop table 菜单"));
    form->lookup().RefreshMenuCatalogue();
    EXPECT_EQ(form->lookup().catalogue().names.size(), items);
    EXPECT_EQ(listed(3).value(selectedRow()), picked);
}

TEST_F(ItemLookupTest, ReloadedCatalogueFindsNewItemsAndOffersEachNameOnce)
{
    // This adds a second 王老吉 entry with code 301, letters wlj, price 4 and unit 罐.
    data.exec(QStringLiteral("insert into 菜单 (代码, 字母, 菜名, 价格, 单位) "
                             "values ('301', 'wlj', '王老吉', 4, '罐')"));
    form->lookup().LoadMenuCatalogue();
    type(QStringLiteral("301"));
    EXPECT_EQ(listed(3), QStringList({"王老吉"}));
    // The catalogue now counts 29 entries, one of them a repeated name, while the grid's name
    // drop-down lists 28, each name once.
    EXPECT_EQ(form->lookup().catalogue().names.size(), 29);

    QTableView* grid = ui().高级表格1;
    grid->setCurrentIndex(grid->model()->index(1, 0));
    grid->edit(grid->model()->index(1, 0));
    auto* names = qobject_cast<QComboBox*>(grid->indexWidget(grid->model()->index(1, 0)));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->count(), 28);
    // Escape closes the editor without changing the cell.
    QTest::keyClick(names, Qt::Key_Escape);

    // The grid prices a name by its first entry.
    dialogs.answerPrompt(QStringLiteral("1"));
    // Return adds the only item listed for 301, but the grid fills in unit and price from the
    // first 王老吉 entry, 瓶 and 3.5, not the new 罐 and 4.
    QTest::keyClick(codeBox(), Qt::Key_Return);
    EXPECT_EQ(gridCell(1, 2), "瓶");
    EXPECT_EQ(gridCell(1, 3), "3.5");
}

} // namespace
