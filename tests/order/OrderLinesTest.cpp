/*
 * Exercises the order grid 高级表格1 and its lines model. Lines are added by name, cells are edited
 * through the grid's editors and rows are deleted. Each change flows into the three amounts 合计,
 * 已支付 and 实付, together with the discount and payment-method boxes. Row 0 of the model is a header
 * row and a blank row follows the lines, so an order of n lines has n + 2 rows. The helpers open
 * editors and type into them as an operator would, and the worked amounts use the two items named
 * below at their listed prices.
 */
#include "session/OrderDraft.h"
#include "order/OrderLines.h"
#include "widgets/RefillingComboBox.h"
#include "support/OrderFormFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

class OrderLinesTest : public OrderFormFixture {
protected:
    void SetUp() override
    {
        OrderFormFixture::SetUp();
        form->show();
    }

    QTableView* grid() { return ui().高级表格1; }
    OrderLinesModel& model() { return form->draft().lines(); }
    int rowCount() { return model().rowCount(); }
    void setCurrentCell(int row, int column) { grid()->setCurrentIndex(model().index(row, column)); }
    QString cell(int row, int column) { return model().cell(row, column); }
    // Columns 0 to 3 of a row are name, quantity, unit and amount, as the header row shows.
    QStringList row(int r) { return {cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3)}; }
    QStringList amounts()
    {
        // In the order 合计, 已支付, 实付.
        return {ui().编辑框_合计->text(), ui().编辑框_已支付->text(), ui().编辑框_实付->text()};
    }

    // Opens the cell's editor as the operator would; nullptr when the cell may not be edited.
    QWidget* openEditor(int r, int c)
    {
        setCurrentCell(r, c);
        grid()->edit(model().index(r, c));
        // indexWidget is null when edit() opened nothing, which is how a cell that may not be
        // edited shows up.
        return grid()->indexWidget(model().index(r, c));
    }

    // Types the text into the cell and confirms it with Enter.
    void typeIntoCell(int r, int c, const QString& text)
    {
        QWidget* editor = openEditor(r, c);
        ASSERT_NE(editor, nullptr) << "cell " << r << "," << c << " is not editable";
        QLineEdit* edit = qobject_cast<QLineEdit*>(editor);
        // The name column opens a combo box, so its line edit takes the text.
        if (auto* box = qobject_cast<QComboBox*>(editor))
            edit = box->lineEdit();
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
        // The delegate commits an Enter through a queued call.
        QCoreApplication::processEvents();
    }

    static void choose(QComboBox* box, const QString& text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        // QComboBox emits activated only for a user's pick, so it is emitted by hand after setting
        // the index to act like one.
        emit box->activated(index);
    }

    void chooseDiscount(const QString& name, const QString& amount)
    {
        // The amount is set before the choice, so the choice already sees it.
        ui().编辑框_减免金额->setText(amount);
        choose(ui().组合框_减免, name);
    }
};

const QString kDumplings = QStringLiteral("白菜肉水饺"); // 15.5 per 份
const QString kEggplant = QStringLiteral("茄子豆角");    // 14 per 份

TEST_F(OrderLinesTest, SetUpGridHasHeaderRowAndOneBlankRow)
{
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(row(0), QStringList({"品名", "数量", "单位", "小计"}));
    EXPECT_EQ(grid()->columnWidth(0), 115);
    EXPECT_EQ(form->lines().lineCount(), 0);
}

TEST_F(OrderLinesTest, AddedItemFillsLineTotalAndPayment)
{
    choose(ui().组合框_付款方式, QStringLiteral("现金支付"));
    ASSERT_TRUE(form->lines().AddLine(kDumplings, QStringLiteral("2")));

    // 2 × 15.5 = 31 fills the line, and with 现金支付 chosen first all three amounts become 31.
    EXPECT_EQ(row(1), QStringList({kDumplings, "2", "份", "31"}));
    EXPECT_EQ(amounts(), QStringList({"31", "31", "31"}));
    EXPECT_EQ(rowCount(), 3);
    EXPECT_EQ(form->lines().lineCount(), 1);
}

TEST_F(OrderLinesTest, TypedQuantityIsRoundedAndCleaned)
{
    const struct {
        int decimals;
        const char* typed;
        const char* quantity;
        const char* amount;
    } cases[] = {
        {1, "2.25", "2.3", "32.2"},
        {0, "2.25", "2", "28"},
        {1, "0.04", "1", "14"},
        {1, "-2", "-2", "-28"},
        {1, "abc", "1", "14"},
        {1, "inf", "1", "14"},
        {1, "nan", "1", "14"},
        {1, "1e400", "1", "14"},
        {1, "1e300", "1", "14"},
    };
    // Quantities round to setQuantityDecimals places: 2.25 gives 2.3 and 32.2 at 14 each, or 2 and
    // 28 with no decimals. A result of zero (0.04 rounds to 0.0) and abc, inf, nan, 1e400 or 1e300
    // all become 1, while the negative -2 is kept and gives -28.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        form->setQuantityDecimals(c.decimals);
        // Each case starts from one fresh line at 14, so the typed quantity alone decides the
        // amount.
        form->lines().ClearLines();
        ASSERT_TRUE(form->lines().AddLine(kEggplant, QStringLiteral("1")));
        typeIntoCell(1, 1, QString::fromUtf8(c.typed));
        EXPECT_EQ(cell(1, 1), QString::fromUtf8(c.quantity));
        EXPECT_EQ(cell(1, 3), QString::fromUtf8(c.amount));
        EXPECT_EQ(ui().编辑框_合计->text(), QString::fromUtf8(c.amount));
    }
}

TEST_F(OrderLinesTest, TypedAmountIsRoundedUntilQuantityChanges)
{
    ASSERT_TRUE(form->lines().AddLine(kDumplings, QStringLiteral("2")));
    // 9.96 shows as 10 and stands in place of 2 × 15.5 until the quantity is edited, when 3 × 15.5
    // = 46.5 replaces it.
    typeIntoCell(1, 3, QStringLiteral("9.96"));
    EXPECT_EQ(cell(1, 3), "10");
    EXPECT_EQ(ui().编辑框_合计->text(), "10");

    typeIntoCell(1, 1, QStringLiteral("3"));
    EXPECT_EQ(cell(1, 3), "46.5");
    EXPECT_EQ(ui().编辑框_合计->text(), "46.5");
}

TEST_F(OrderLinesTest, NonNumericTypedAmountCountsAsZero)
{
    for (const char* typed : {"inf", "1e400", "abc"}) {
        SCOPED_TRACE(typed);
        form->lines().ClearLines();
        ASSERT_TRUE(form->lines().AddLine(kDumplings, QStringLiteral("2")));
        typeIntoCell(1, 3, QString::fromUtf8(typed));
        EXPECT_EQ(cell(1, 3), "0");
        // The line becomes 0; with the payment method left as set up, 已支付 stays empty while 合计 and
        // 实付 read 0.
        EXPECT_EQ(amounts(), QStringList({"0", "", "0"}));
    }
}

TEST_F(OrderLinesTest, DiscountIsSubtractedOnceAndCountIsIgnored)
{
    // 无 is added so the test can switch to a choice that carries no discount.
    ui().组合框_减免->addItem(QStringLiteral("无"));
    ASSERT_TRUE(form->lines().AddLine(kDumplings, QStringLiteral("2")));

    chooseDiscount(QStringLiteral("立减优惠"), QStringLiteral("5"));
    // 31 minus the discount of 5 gives 26.
    EXPECT_EQ(amounts(), QStringList({"26", "", "26"}));

    ui().编辑框_减免份数->setText(QStringLiteral("3"));
    // The count box does not change the total.
    EXPECT_EQ(ui().编辑框_合计->text(), "26");

    QTest::keyClick(ui().编辑框_减免金额, Qt::Key_0); // "50": larger than the sum
    // 31 - 50 = -19: the discount is not limited to the sum.
    EXPECT_EQ(ui().编辑框_合计->text(), "-19");
    ui().编辑框_减免金额->setText(QStringLiteral("5"));

    // Choosing 无 or the empty entry removes the discount (31), and choosing 立减优惠 again applies it
    // once (26), not twice.
    choose(ui().组合框_减免, QStringLiteral("无"));
    EXPECT_EQ(ui().编辑框_合计->text(), "31");
    choose(ui().组合框_减免, QStringLiteral("立减优惠"));
    EXPECT_EQ(ui().编辑框_合计->text(), "26");
    choose(ui().组合框_减免, QString());
    EXPECT_EQ(ui().编辑框_合计->text(), "31");

    // A later line keeps the discount.
    ui().编辑框_减免金额->setText(QStringLiteral("5"));
    choose(ui().组合框_减免, QStringLiteral("立减优惠"));
    ASSERT_TRUE(form->lines().AddLine(kEggplant, QStringLiteral("1")));
    // 31 + 14 - 5 = 40.
    EXPECT_EQ(ui().编辑框_合计->text(), "40");
}

TEST_F(OrderLinesTest, DiscountOnEmptyGridWritesNothing)
{
    chooseDiscount(QStringLiteral("立减优惠"), QStringLiteral("5"));
    ui().编辑框_减免金额->setText(QStringLiteral("8"));
    // With no line on the grid none of the three amounts is written, not even 0.
    EXPECT_EQ(amounts(), QStringList({"", "", ""}));
}

TEST_F(OrderLinesTest, PaymentOnDeliveryLeavesAmountPaidEmpty)
{
    choose(ui().组合框_付款方式, QStringLiteral("到付"));
    ASSERT_TRUE(form->lines().AddLine(kDumplings, QStringLiteral("2")));
    // 到付 leaves 已支付 empty while 合计 and 实付 show 31; switching to 现金支付 copies the 31 into it.
    EXPECT_EQ(amounts(), QStringList({"31", "", "31"}));

    choose(ui().组合框_付款方式, QStringLiteral("现金支付"));
    EXPECT_EQ(amounts(), QStringList({"31", "31", "31"}));

    // The amount paid follows an amount charged the operator overwrites.
    ui().编辑框_实付->setText(QStringLiteral("20"));
    // An overwritten 实付 is mirrored into 已支付 in normalised form: "31.00" shows as "31" and "inf"
    // as "0".
    EXPECT_EQ(ui().编辑框_已支付->text(), "20");
    ui().编辑框_实付->setText(QStringLiteral("31.00"));
    EXPECT_EQ(ui().编辑框_已支付->text(), "31");
    ui().编辑框_实付->setText(QStringLiteral("inf"));
    EXPECT_EQ(ui().编辑框_已支付->text(), "0");

    choose(ui().组合框_付款方式, QStringLiteral("到付"));
    EXPECT_EQ(ui().编辑框_已支付->text(), "");
}

TEST_F(OrderLinesTest, RecalculationKeepsAmountPaidEmptyOnDeliveryWhenTotalIsUnchanged)
{
    choose(ui().组合框_付款方式, QStringLiteral("现金支付"));
    ASSERT_TRUE(form->lines().AddLine(kDumplings, QStringLiteral("2")));
    ui().编辑框_减免金额->setText(QStringLiteral("5"));
    // The method is switched without emitting activated, and the 5 in 减免金额 is not applied because
    // no discount was chosen, so the total stays 31.
    ui().组合框_付款方式->setCurrentIndex(ui().组合框_付款方式->findText(QStringLiteral("到付")));
    // Same total, so 实付 does not change; 已支付 must still end up empty.
    form->draft().RecalculateTotals();
    EXPECT_EQ(amounts(), QStringList({"31", "", "31"}));
}

TEST_F(OrderLinesTest, UnknownTypedNameGetsQuantityOneAndNoPrice)
{
    typeIntoCell(1, 0, QStringLiteral("自带酒水"));
    // An unknown name gets quantity 1, no unit and amount 0, and a new blank row is added below
    // it.
    EXPECT_EQ(row(1), QStringList({"自带酒水", "1", "", "0"}));
    EXPECT_EQ(rowCount(), 3);
    EXPECT_EQ(row(2), QStringList({"", "", "", ""}));
}

TEST_F(OrderLinesTest, TypedNameIsLimitedToTheStoredLength)
{
    typeIntoCell(1, 0, QString(40, QChar(u'鱼')));
    // Forty characters are cut down to OrderLinesModel::kNameLength.
    EXPECT_EQ(cell(1, 0), QString(OrderLinesModel::kNameLength, QChar(u'鱼')));
}

TEST_F(OrderLinesTest, NameDropDownOffersCatalogueNamesAndFillsTheLine)
{
    auto* box = qobject_cast<QComboBox*>(openEditor(1, 0));
    ASSERT_NE(box, nullptr);
    // The drop-down lists the catalogue's 28 names, starting with 红烧排骨饭.
    ASSERT_EQ(box->count(), 28);
    EXPECT_EQ(box->itemText(0), "红烧排骨饭");
    choose(box, kDumplings);
    // Picking a name fills in quantity 1, its unit and its price, and adds a blank row.
    EXPECT_EQ(row(1), QStringList({kDumplings, "1", "份", "15.5"}));
    EXPECT_EQ(rowCount(), 3);
}

TEST_F(OrderLinesTest, OnlyNamedRowsOfferQuantityAndAmountForEditing)
{
    ASSERT_TRUE(form->lines().AddLine(kDumplings, QStringLiteral("2")));
    const struct {
        int row, column;
        bool editable;
    } cases[] = {
        {0, 0, false}, {0, 1, false}, // header
        {1, 0, true},  {1, 1, true},  {1, 2, false}, {1, 3, true},
        {2, 0, true},  {2, 1, false}, {2, 2, false}, {2, 3, false}, // blank row
    };
    // Header cells never open an editor; a line opens one for name, quantity and amount but not
    // unit; the blank row opens one only for its name.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        QWidget* editor = openEditor(c.row, c.column);
        EXPECT_EQ(editor != nullptr, c.editable);
        // Escape closes each opened editor without a change, which the row check after the loop
        // confirms.
        if (editor)
            QTest::keyClick(editor, Qt::Key_Escape);
    }
    EXPECT_EQ(row(1), QStringList({kDumplings, "2", "份", "31"}));
}

TEST_F(OrderLinesTest, DeletingTheOnlyLine)
{
    const struct {
        bool discount;
        bool yes;
        int rows;
        const char* total;
    } cases[] = {
        {false, true, 2, "0"},
        {true, true, 2, "-5"},
        {false, false, 3, "31"},
        {true, false, 3, "26"},
    };
    // Yes leaves 2 rows and a total of minus the discount, 0 or -5; No keeps the line with 31, or
    // 26 after the discount of 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.discount << c.yes);
        form->lines().ClearLines();
        // Cases without a discount select the empty entry.
        chooseDiscount(c.discount ? QStringLiteral("立减优惠") : QString(), QStringLiteral("5"));
        ASSERT_TRUE(form->lines().AddLine(kDumplings, QStringLiteral("2")));
        setCurrentCell(1, 0);
        c.yes ? dialogs.answerYes() : dialogs.answerNo();
        dialogs.clear();
        // Delete on the grid must ask once, with this text and title, a question icon and Yes/No
        // buttons.
        QTest::keyClick(grid(), Qt::Key_Delete);

        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, "是否删除光标所在的整行数据。");
        EXPECT_EQ(dialogs.last().title, "信息：");
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Question);
        EXPECT_EQ(dialogs.last().buttons, DialogButtons::YesNo);
        EXPECT_EQ(rowCount(), c.rows);
        EXPECT_EQ(ui().编辑框_合计->text(), QString::fromUtf8(c.total));
        EXPECT_EQ(ui().编辑框_实付->text(), QString::fromUtf8(c.total));
    }
}

TEST_F(OrderLinesTest, DeletingAMiddleLineKeepsTheOthers)
{
    ASSERT_TRUE(form->lines().AddLine(kDumplings, QStringLiteral("2")));
    ASSERT_TRUE(form->lines().AddLine(kEggplant, QStringLiteral("1")));
    ASSERT_TRUE(form->lines().AddLine(kDumplings, QStringLiteral("1")));
    setCurrentCell(2, 0);
    dialogs.answerYes();
    // Deleting row 2, the 14 line, leaves the 31 and 15.5 lines as rows 1 and 2, with 46.5 in
    // total and 4 rows.
    form->lines().DeleteCurrentRow();
    EXPECT_EQ(rowCount(), 4);
    EXPECT_EQ(cell(1, 3), "31");
    EXPECT_EQ(cell(2, 3), "15.5");
    EXPECT_EQ(ui().编辑框_合计->text(), "46.5");
}

TEST_F(OrderLinesTest, DeleteOnBlankRowOrHeaderAsksNothing)
{
    ASSERT_TRUE(form->lines().AddLine(kDumplings, QStringLiteral("2")));
    // After one line, row 0 is the header and row 2 the blank row; Delete there must neither ask
    // nor remove anything.
    for (int r : {0, 2}) {
        setCurrentCell(r, 0);
        QTest::keyClick(grid(), Qt::Key_Delete);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(rowCount(), 3);
    EXPECT_EQ(row(0), QStringList({"品名", "数量", "单位", "小计"}));
}

TEST_F(OrderLinesTest, ContextMenuIsOfferedOnlyOnALine)
{
    ASSERT_TRUE(form->lines().AddLine(kDumplings, QStringLiteral("2")));
    for (int r : {0, 1, 2}) {
        SCOPED_TRACE(r);
        setCurrentCell(r, 0);
        QStringList offered;
        QString menuName;
        // A popup menu runs its own event loop, so a zero timer is queued to record the menu's
        // name and action texts and close it from inside that loop.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menuName = menu->objectName();
                for (QAction* action : menu->actions())
                    offered << action->text();
                menu->close();
            }
        });
        emit grid()->customContextMenuRequested(QPoint(5, 5));
        // processEvents runs the timer even when no menu appeared, so it never fires in a later
        // round with references to this round's locals.
        QCoreApplication::processEvents();
        // Only row 1, the line, gets menu A菜单 with the single action 删除行; the header and blank
        // rows get none.
        if (r == 1) {
            EXPECT_EQ(menuName, "A菜单");
            EXPECT_EQ(offered, QStringList({"删除行"}));
        } else {
            EXPECT_TRUE(offered.isEmpty());
        }
    }
}

TEST_F(OrderLinesTest, MovingTheCurrentCellPaintsCellsWhite)
{
    ASSERT_TRUE(form->lines().AddLine(kDumplings, QStringLiteral("2")));
    setCurrentCell(1, 0);
    setCurrentCell(2, 1);
    // After the current cell moves from row 1 to row 2, row 1's unit cell has a white background,
    // and the new current cell is selected.
    EXPECT_EQ(model().index(1, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_TRUE(grid()->selectionModel()->isSelected(model().index(2, 1)));
}

TEST_F(OrderLinesTest, ClearLinesLeavesHeaderAndBlankRow)
{
    ASSERT_TRUE(form->lines().AddLine(kDumplings, QStringLiteral("2")));
    ASSERT_TRUE(form->lines().AddLine(kDumplings, QStringLiteral("2")));
    EXPECT_EQ(form->lines().lineCount(), 2);
    // ClearLines keeps the header and one blank row, and a line added afterwards lands in row 1 as
    // usual.
    form->lines().ClearLines();
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(form->lines().lineCount(), 0);
    ASSERT_TRUE(form->lines().AddLine(kEggplant, QStringLiteral("1")));
    EXPECT_EQ(row(1), QStringList({kEggplant, "1", "份", "14"}));
}

} // namespace

TEST_F(OrderLinesTest, TabLeavesTheGridAtItsEndsWhileTabAndArrowsWalkItsCells)
{
    form->lines().AddLine(kDumplings, QStringLiteral("2"));
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The focus counts as inside the grid when it is on the grid itself or on an editor within it.
    const auto inGrid = [this] { return grid()->isAncestorOf(QApplication::focusWidget()) || grid()->hasFocus(); };
    const auto current = [this] { return std::make_pair(grid()->currentIndex().row(), grid()->currentIndex().column()); };

    grid()->setFocus();
    setCurrentCell(1, 2);
    // Tab and the arrows move the current cell from (1,2) to (1,3), then (2,3), then (2,2).
    QTest::keyClick(grid(), Qt::Key_Tab);
    EXPECT_TRUE(inGrid());
    EXPECT_EQ(current(), std::make_pair(1, 3));
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(current(), std::make_pair(2, 3));
    QTest::keyClick(grid(), Qt::Key_Left);
    EXPECT_EQ(current(), std::make_pair(2, 2));

    // From the last cell forward, and from the first backward, the focus leaves.
    setCurrentCell(rowCount() - 1, 3);
    // Tab from the bottom-right cell and Backtab from (0,0) both move the focus out of the grid,
    // although tab-key navigation stays on.
    QTest::keyClick(grid(), Qt::Key_Tab);
    EXPECT_FALSE(inGrid());
    grid()->setFocus();
    setCurrentCell(0, 0);
    QTest::keyClick(grid(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(inGrid());
    EXPECT_TRUE(grid()->tabKeyNavigation());
}

