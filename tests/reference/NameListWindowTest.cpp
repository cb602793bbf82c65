/*
 * Tests NameListWindow, a single window type that edits a list of names kept in one table column;
 * NameListKind chooses the list. DescribeNameList gives the table, column and window name for each
 * kind. Every window has a combo box, a save button and a delete button. The tests type into the
 * box, press a button, compare the single information message shown, and count matching rows with
 * SQL. A parameterized test runs one full sequence on all four kinds, and the other tests cover
 * duplicates, the blank first entry, repeated names, apostrophes and failing statements.
 */
#include "reference/NameListWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class NameListWindowTest : public ::testing::Test {
protected:
    // Stores the box and button pointers that press and items use; the returned window owns those
    // widgets and must outlive their use.
    std::unique_ptr<NameListWindow> open(NameListKind kind)
    {
        auto window = std::make_unique<NameListWindow>(kind, data.db(), nullptr);
        box = window->findChild<QComboBox*>(QStringLiteral("组合框1"));
        saveButton = window->findChild<QPushButton*>(QStringLiteral("按钮1"));
        deleteButton = window->findChild<QPushButton*>(QStringLiteral("按钮2"));
        EXPECT_TRUE(box && saveButton && deleteButton);
        return window;
    }
    // Types the text into the box, clicks the button and returns the message shown.
    QString press(QPushButton* button, const QString& text)
    {
        box->setEditText(text);
        // The dialogs are cleared first, so exactly one message from this click is expected.
        dialogs.clear();
        button->click();
        EXPECT_EQ(dialogs.shown().size(), 1);
        // Returning early avoids calling last() on an empty list when no message came.
        if (dialogs.shown().isEmpty())
            return QString();
        EXPECT_EQ(dialogs.last().title, QStringLiteral("提示"));
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
        EXPECT_EQ(dialogs.last().buttons, DialogButtons::Ok);
        return dialogs.last().text;
    }
    int rows(NameListKind kind, const QString& name)
    {
        const NameListDescription& d = DescribeNameList(kind);
        // The name passes through sqlText before it is placed inside the quoted literal.
        return data.scalar(QStringLiteral("select count(*) from %1 where %2 = '%3'")
                               .arg(d.table, d.column, sqlText(name)))
            .toInt();
    }
    QStringList items() const
    {
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names.append(box->itemText(i));
        return names;
    }

    TestDataFolder data;
    ScriptedDialogs dialogs;
    QComboBox* box = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* deleteButton = nullptr;
};

class EveryNameList : public NameListWindowTest, public ::testing::WithParamInterface<NameListKind> {};

// The whole life of a name, run on each member so a wrong table or column shows.
TEST_P(EveryNameList, SaveAndDeleteOutcomes)
{
    const NameListKind kind = GetParam();
    auto window = open(kind);
    EXPECT_EQ(window->objectName(), DescribeNameList(kind).window);
    EXPECT_EQ(window->windowTitle(), DescribeNameList(kind).window);
    const int before = box->count();
    // It opens with an empty text: 删除 pressed at once deletes nothing.
    EXPECT_EQ(box->currentText(), QString());
    deleteButton->click();
    EXPECT_EQ(dialogs.messages(), QStringList{"请填入或选择要删除的内容"});
    EXPECT_EQ(box->count(), before);

    struct Step {
        bool save;
        QString text;
        QString message;
    };
    // "小份 " with its trailing blank is a different name, so it is saved a second time. Deleting a
    // missing name gives the same prompt as deleting an empty one. At the end, 小份 has no rows and
    // "小份 " has one, so the box holds one entry more than before.
    const Step steps[] = {
        {true, "", "请填入要添加的内容"},
        {true, "小份", "保存完成"},
        {true, "小份", "该项已存在"},
        {true, "小份 ", "保存完成"}, // compared as typed: the trailing blank makes it new
        {false, "", "请填入或选择要删除的内容"},
        {false, "不存在", "请填入或选择要删除的内容"},
        {false, "小份", "删除完成"},
    };
    for (const Step& step : steps)
        EXPECT_EQ(press(step.save ? saveButton : deleteButton, step.text), step.message)
            << (step.save ? "save " : "delete ") << step.text.toStdString();

    EXPECT_EQ(rows(kind, "小份"), 0);
    EXPECT_EQ(rows(kind, "小份 "), 1);
    EXPECT_EQ(box->currentText(), QString());
    EXPECT_EQ(box->count(), before + 1);
    EXPECT_EQ(items().last(), QStringLiteral("小份 "));
}

// Supplies the readable name used both for printing values and for the instance names; the return
// after the switch covers values outside the four listed.
const char* kindName(NameListKind kind)
{
    switch (kind) {
    case NameListKind::ReceiptHeaders: return "ReceiptHeaders";
    case NameListKind::ShopNames: return "ShopNames";
    case NameListKind::Discounts: return "Discounts";
    case NameListKind::Units: return "Units";
    }
    return "Unknown";
}

} // namespace

// In the enumeration's own namespace, where Google Test looks for it, so a
// failure names the list too.
void PrintTo(NameListKind kind, std::ostream* out) { *out << kindName(kind); }

namespace {

// The lambda names each instance after its kind, so failures read as, for example,
// NameListWindow/EveryNameList.SaveAndDeleteOutcomes/Units.
INSTANTIATE_TEST_SUITE_P(NameListWindow, EveryNameList,
                         ::testing::Values(NameListKind::ReceiptHeaders, NameListKind::ShopNames,
                                           NameListKind::Discounts, NameListKind::Units),
                         [](const ::testing::TestParamInfo<NameListKind>& info) { return std::string(kindName(info.param)); });

// A repeated save adds neither a row nor a box entry, and the typed text stays in the box.
TEST_F(NameListWindowTest, SavedNameIsInsertedOnceAndAppended)
{
    auto window = open(NameListKind::ReceiptHeaders);
    EXPECT_EQ(press(saveButton, "小份"), "保存完成");
    EXPECT_EQ(press(saveButton, "小份"), "该项已存在");
    EXPECT_EQ(rows(NameListKind::ReceiptHeaders, "小份"), 1);
    EXPECT_EQ(items().count("小份"), 1);
    EXPECT_EQ(box->currentText(), QStringLiteral("小份"));
}

// The Discounts list begins with a blank entry, and choosing that entry and deleting it only gives
// the prompt. The Units list holds exactly the table's rows, in ID order, with no blank entry.
TEST_F(NameListWindowTest, BlankFirstEntryOnlyOutsideTheUnitList)
{
    {
        auto window = open(NameListKind::Discounts);
        ASSERT_GT(box->count(), 0);
        EXPECT_EQ(box->itemText(0), QString());
        box->setCurrentIndex(0);
        dialogs.clear();
        deleteButton->click();
        EXPECT_EQ(dialogs.messages(), QStringList{"请填入或选择要删除的内容"});
    }
    auto window = open(NameListKind::Units);
    EXPECT_EQ(box->count(), data.scalar("select count(*) from 单位").toInt());
    EXPECT_FALSE(items().contains(QString()));
    EXPECT_EQ(box->itemText(0), data.scalar("select 单位名称 from 单位 order by ID"));
}

// One delete removes every row of the name from the table, but only the first matching entry
// leaves the box.
TEST_F(NameListWindowTest, DeleteRemovesEveryRowOfTheName)
{
    data.exec("insert into 店名 (店铺名称) values ('分店')");
    data.exec("insert into 店名 (店铺名称) values ('分店')");
    data.exec("insert into 店名 (店铺名称) values ('总店')");
    auto window = open(NameListKind::ShopNames);
    box->setCurrentIndex(box->findText("分店"));
    dialogs.clear();
    deleteButton->click();
    EXPECT_EQ(dialogs.messages(), QStringList{"删除完成"});
    EXPECT_EQ(rows(NameListKind::ShopNames, "分店"), 0);
    EXPECT_EQ(rows(NameListKind::ShopNames, "总店"), 1);
    EXPECT_EQ(box->currentText(), QString());
    // Only the first matching entry leaves the list.
    EXPECT_EQ(items().count("分店"), 1);
}

TEST_F(NameListWindowTest, ApostrophesAreStoredAndMatchedLiterally)
{
    const int units = data.scalar("select count(*) from 单位").toInt();
    auto window = open(NameListKind::Units);
    // The quote characters must be stored and matched as text, not read as SQL.
    for (const QString& name : {QStringLiteral("Tom's"), QStringLiteral("'1'='1")}) {
        EXPECT_EQ(press(saveButton, name), "保存完成");
        EXPECT_EQ(rows(NameListKind::Units, name), 1);
        EXPECT_EQ(press(deleteButton, name), "删除完成");
        EXPECT_EQ(rows(NameListKind::Units, name), 0);
    }
    EXPECT_EQ(data.scalar("select count(*) from 单位").toInt(), units);
}

TEST_F(NameListWindowTest, FailedStatementsAreReported)
{
    auto window = open(NameListKind::ReceiptHeaders);
    box->addItem("旧票头");
    // Dropping the table makes both the insert and the delete fail; the box is then left as it
    // was.
    data.exec("drop table 票头设置");
    EXPECT_EQ(press(saveButton, "新票头"), "保存失败");
    EXPECT_EQ(press(deleteButton, "旧票头"), "删除失败");
    EXPECT_FALSE(items().contains("新票头"));
    EXPECT_TRUE(items().contains("旧票头"));
    EXPECT_EQ(box->currentText(), QStringLiteral("旧票头"));
}

} // namespace
