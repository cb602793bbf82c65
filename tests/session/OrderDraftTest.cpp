/*
 * Exercises OrderDraft and its OrderLinesModel without a database, using a two-item catalogue
 * filled in by hand and one quantity decimal. Cell edits go through the model's setData as the
 * grid's editor would, while a fatal QAbstractItemModelTester checks the model's signals for
 * consistency throughout. Refusals are collected from the refused signal. The tests read rows as
 * name, quantity, unit and amount, plus the Total, Paid and Charged fields. The last test checks
 * LeftWithoutSplitting on surrogate pairs.
 */
#include "session/MenuCatalogue.h"
#include "session/OrderDraft.h"
#include "common/TextLimit.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

// The order's rules on their own: no database, no form.
namespace {

const QString kDumplings = QStringLiteral("白菜肉水饺"); // 15.5 per 份

class OrderDraftTest : public ::testing::Test {
protected:
    OrderDraftTest()
    {
        // The catalogue lists are parallel: index 0 is the dumplings at 15.5, index 1 is 茄子豆角 at
        // 14.
        catalogue.names = {kDumplings, QStringLiteral("茄子豆角")};
        catalogue.prices = {QStringLiteral("15.5"), QStringLiteral("14")};
        catalogue.codes = {QStringLiteral("001"), QStringLiteral("002")};
        catalogue.letters = {QStringLiteral("bcrsj"), QStringLiteral("qzdj")};
        catalogue.units = {QStringLiteral("份"), QStringLiteral("份")};
        draft.setCatalogue(&catalogue);
        // With one decimal, a typed quantity of 1.544 is kept as 1.5 in the label test below.
        draft.setQuantityDecimals(1);
        QObject::connect(&draft, &OrderDraft::refused, [this](const QString& m) { refusals << m; });
    }
    OrderLinesModel& lines() { return draft.lines(); }
    QStringList row(int r)
    {
        return {lines().cell(r, 0), lines().cell(r, 1), lines().cell(r, 2), lines().cell(r, 3)};
    }
    QStringList amounts()
    {
        return {draft.field(OrderField::Total), draft.field(OrderField::Paid), draft.field(OrderField::Charged)};
    }
    // The operator's edit of one cell, as the grid's editor hands it over.
    void type(int r, int c, const QString& text) { lines().setData(lines().index(r, c), text); }

    MenuCatalogue catalogue;
    OrderDraft draft;
    // Declared after draft so it is constructed after the model it watches; Fatal mode aborts the
    // test on the first inconsistency.
    QAbstractItemModelTester tester{&draft.lines(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    QStringList refusals;
};

TEST_F(OrderDraftTest, AddedLinesPriceTheRowAndFillTotalAndPayment)
{
    draft.ChoosePayment(QStringLiteral("现金支付"));
    ASSERT_TRUE(draft.AddLine(kDumplings, QStringLiteral("2")));
    // Line rows start at 1. Here the amount is 2 × 15.5 = 31.
    EXPECT_EQ(row(1), QStringList({kDumplings, "2", "份", "31"}));
    EXPECT_EQ(amounts(), QStringList({"31", "31", "31"}));
    // One line gives three rows: row 0, the line at row 1, and the trailing blank row 2.
    EXPECT_EQ(lines().rowCount(), 3);
    EXPECT_EQ(row(2), QStringList({"", "", "", ""}));

    draft.setField(OrderField::DiscountAmount, QStringLiteral("5"));
    draft.ChooseDiscount(QStringLiteral("立减优惠"));
    // A fixed discount of 5 takes 31 down to 26 in all three fields.
    EXPECT_EQ(amounts(), QStringList({"26", "26", "26"}));
    draft.ChoosePayment(QStringLiteral("到付"));
    // This payment choice clears Paid while Charged stays at 26.
    EXPECT_EQ(amounts(), QStringList({"26", "", "26"}));
}

TEST_F(OrderDraftTest, OneChangedNotificationPerOperation)
{
    QSignalSpy changed(&draft, &OrderDraft::changed);
    draft.AddLine(kDumplings, QStringLiteral("2"));
    EXPECT_EQ(changed.count(), 1);
    type(1, 1, QStringLiteral("3"));
    EXPECT_EQ(changed.count(), 2);
    // Clear(7) also counts as a single change, sets the number to 7 and leaves two rows, with no
    // lines.
    draft.Clear(7);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(draft.field(OrderField::Number), "7");
    EXPECT_EQ(lines().rowCount(), 2);
}

TEST_F(OrderDraftTest, ClearingALineNameRemovesTheLine)
{
    draft.AddLine(kDumplings, QStringLiteral("2"));
    draft.AddLine(QStringLiteral("茄子豆角"), QStringLiteral("1"));
    draft.AddLine(kDumplings, QStringLiteral("1"));
    for (const char* cleared : {"", "   "}) {
        SCOPED_TRACE(cleared);
        type(1, 0, QString::fromUtf8(cleared));
        EXPECT_EQ(lines().lineCount(), cleared[0] ? 1 : 2);
    }
    EXPECT_EQ(lines().rowCount(), 3);
    // The line left is the third one added, one 份 at 15.5.
    EXPECT_EQ(row(1), QStringList({kDumplings, "1", "份", "15.5"}));
    EXPECT_EQ(row(2), QStringList({"", "", "", ""})); // one blank row stays at the end
    // No payment was chosen, so Paid stays empty.
    EXPECT_EQ(amounts(), QStringList({"15.5", "", "15.5"}));
    // The stored order and the receipt take the same rows.
    EXPECT_EQ(draft.shownOrder().lines.size(), 2);

    // Clearing the blank row's name keeps it; the model always ends with one.
    type(2, 0, QString()); // the blank row itself stays
    EXPECT_EQ(lines().rowCount(), 3);
}

TEST_F(OrderDraftTest, NumbersTooLargeAreRefusedAndThePreviousValueKept)
{
    draft.AddLine(kDumplings, QStringLiteral("2"));
    const struct {
        int column;
        const char* typed;
        bool refused;
    } cases[] = {
        {1, "99999999999", true}, {1, "64516.2", true}, // 15.5 × 64516.2 ≥ 1,000,000
        {1, "64516", false},      {1, "2", false},
        {3, "1000000", true},     {3, "-1000000", true},
        {3, "999999.9", false},   {3, "31", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        refusals.clear();
        const QStringList before = row(1);
        type(1, c.column, QString::fromUtf8(c.typed));
        EXPECT_EQ(refusals, c.refused ? QStringList({"数值过大，请检查后重新输入。"}) : QStringList());
        if (c.refused) {
            EXPECT_EQ(row(1), before);
        }
        // After each case Total follows the line's amount; the last case sets it back to 31.
        EXPECT_EQ(draft.field(OrderField::Total), row(1)[3]);
    }

    refusals.clear();
    // A refused AddLine adds nothing and returns false; that makes one refusal.
    EXPECT_FALSE(draft.AddLine(kDumplings, QStringLiteral("99999999999")));
    EXPECT_EQ(lines().lineCount(), 1);
    EXPECT_EQ(lines().rowCount(), 3);
    draft.setField(OrderField::Total, QStringLiteral("1000000"));
    draft.setField(OrderField::DiscountAmount, QStringLiteral("1e6"));
    // Three refusals: the AddLine, the Total, and "1e6", which is read as 1,000,000 and is
    // therefore too large.
    EXPECT_EQ(refusals.size(), 3);
    EXPECT_EQ(draft.field(OrderField::Total), "31");
    EXPECT_EQ(draft.field(OrderField::DiscountAmount), "");
}

TEST_F(OrderDraftTest, StoredTimeIsTheClocksToTheSecondUnlessTyped)
{
    const QDateTime now(QDate(2024, 3, 8), QTime(0, 0, 30));
    draft.ShowOrderTime(QStringLiteral("03-08 00:00"));
    // While the time follows the clock, the form shows minutes but the stored time takes now to
    // the second.
    EXPECT_EQ(draft.orderToStore(now).time, "2024-03-08 00:00:30");
    EXPECT_EQ(draft.shownOrder().time, "03-08 00:00");

    draft.EditTime(QStringLiteral("2024-03-08 12:00"));
    // A typed time is stored exactly as typed, with no seconds added.
    EXPECT_EQ(draft.orderToStore(now).time, "2024-03-08 12:00");

    // A reopened order keeps the second it was stored at.
    draft.EnterModifyMode(4, QDateTime(QDate(2024, 3, 1), QTime(0, 0, 59)));
    EXPECT_EQ(draft.orderToStore(now).time, "2024-03-01 00:00:59");
    EXPECT_FALSE(draft.timeFollowsClock());
}

TEST_F(OrderDraftTest, ANumberTypedOverTheProposedOneIsTheOperators)
{
    const QDateTime now(QDate(2024, 3, 8), QTime(9, 0));
    draft.Clear(5);
    // Clear(5) proposes the number. Typing over it makes it the operator's, and ProposeNumber
    // proposes again.
    EXPECT_TRUE(draft.orderToStore(now).numberProposed);
    draft.setField(OrderField::Number, QStringLiteral("12"));
    EXPECT_FALSE(draft.orderToStore(now).numberProposed);
    draft.ProposeNumber(1); // a new day
    EXPECT_TRUE(draft.orderToStore(now).numberProposed);
    EXPECT_EQ(draft.orderToStore(now).number, "1");
}

// A scale label's line under 茄子豆角 (14): the operator's cell edit (if
// any), then the line above is deleted, which recalculates the label's row.
TEST_F(OrderDraftTest, ALabelLineKeepsItsGramAndFenUntilTheOperatorEditsIt)
{
    const struct {
        const char* what;
        double quantity, amount; // as the label gives them
        int column;              // of the edit and of the deletion
        const char* typed;       // nullptr: no edit
        QStringList kept;        // quantity, amount of the line at the end
    } cases[] = {
        {"weight label", 1.546, 19.8, QuantityColumn, nullptr, {"1.546", "19.8"}},
        {"price label", 0.8, 12.34, AmountColumn, nullptr, {"0.8", "12.34"}},
        {"quantity typed", 1.546, 19.8, QuantityColumn, "1.544", {"1.5", "23.3"}},
        {"amount typed", 0.8, 12.34, AmountColumn, "12.36", {"0.8", "12.4"}},
        {"name typed", 1.546, 19.8, NameColumn, "茄子豆角", {"1.5", "21"}},
        {"refused quantity", 1.546, 19.8, QuantityColumn, "99999999", {"1.546", "19.8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        draft.Clear(1);
        draft.AddLine(QStringLiteral("茄子豆角"), QStringLiteral("1"));
        ASSERT_TRUE(draft.AddLabelLine(kDumplings, c.quantity, c.amount));
        if (c.typed)
            type(2, c.column, QString::fromUtf8(c.typed));
        draft.DeleteLine(1, c.column);
        EXPECT_EQ(lines().lineCount(), 1);
        // Traced: untouched labels keep 1.546 and 19.8 rather than 15.5 × 1.546. A typed 1.544
        // becomes 1.5 and 15.5 × 1.5 = 23.25, shown as 23.3. A typed 12.36 shows as 12.4. Renaming
        // to 茄子豆角 gives 1.5 × 14 = 21. A refused edit leaves the label untouched.
        EXPECT_EQ(QStringList({lines().cell(1, QuantityColumn), lines().cell(1, AmountColumn)}), c.kept);
        EXPECT_EQ(draft.field(OrderField::Total), c.kept[1]);
    }
}

TEST(TextLimitTest, NeverSplitsACharacter)
{
    const QString emoji = QStringLiteral("😀");
    const struct {
        QString text;
        qsizetype length;
        QString kept;
    } cases[] = {
        {QStringLiteral("abc"), 5, QStringLiteral("abc")},
        {QStringLiteral("abcdef"), 3, QStringLiteral("abc")},
        {QStringLiteral("ab") + emoji, 3, QStringLiteral("ab")},
        {QStringLiteral("ab") + emoji, 4, QStringLiteral("ab") + emoji},
        {emoji + emoji, 1, QString()},
    };
    // Limits count UTF-16 units: "ab😀" is 4 units, so a limit of 3 drops the whole pair and keeps
    // "ab", and two emoji cut to 1 give an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(LeftWithoutSplitting(c.text, c.length), c.kept) << c.text.toStdString() << c.length;
}

} // namespace
