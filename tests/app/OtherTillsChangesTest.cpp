// Two tills on one server: the windows of one show what the other writes,
// while open and without a key, keeping what the operator picked or typed.
#include "customers/CustomersModel.h"
#include "customers/CustomersWindow.h"
#include "history/HistoryWindow.h"
#include "order/OrderForm.h"
#include "order/OrderFormControls.h"
#include "reference/MenuItemsModel.h"
#include "reference/MenuItemsWindow.h"
#include "session/OrderDraft.h"
#include "session/ShopChanges.h"
#include "storage/CustomerFilter.h"
#include "storage/OrderStore.h"
#include "support/FakeClock.h"
#include "support/PgTestServer.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDataFolder.h"
#include "widgets/RefillingComboBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kToldWithinMs = 5000;

class OtherTills : public ::testing::Test {
protected:
    OtherTills() : clock(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 0))) {}
    void SetUp() override
    {
        MAROVELL_REQUIRE_PG_SERVER();
        QString error;
        ASSERT_TRUE(shop.open(till, folder.iniPath(), &error)) << error.toStdString();
        ASSERT_TRUE(other.open(PgTestServer::uri(), {}, shop.schema())) << other.lastError().toStdString();
    }
    qint64 settleOnOtherTill(const QString& number, const QString& charged)
    {
        OrderRecord o;
        o.number = number;
        o.time = QStringLiteral("2024-03-07 08:00:00");
        o.total = charged;
        o.paid = charged;
        o.charged = charged;
        o.lines = {{QStringLiteral("王老吉"), QStringLiteral("1"), QStringLiteral("瓶"), charged}};
        const std::optional<qint64> id = OrderStore(other).InsertOrder(o);
        EXPECT_TRUE(id.has_value()) << other.lastError().toStdString();
        return id.value_or(0);
    }

    FakeClock clock;
    ScriptedDialogs dialogs;
    TestDataFolder folder;
    PgConnection till;
    PgConnection other;
    PgTestShop shop;
};

TEST_F(OtherTills, AnOrderOfTheOtherTillShowsAndTheSelectionStays)
{
    const qint64 first = settleOnOtherTill(QStringLiteral("1"), QStringLiteral("8"));
    ShopChanges changes(till);
    OrderForm form(till, folder.quantityDecimals());
    form.WatchShopChanges(changes);
    QTRY_VERIFY_WITH_TIMEOUT(changes.isWatching(), kToldWithinMs);
    HistoryWindow window(form, &form, false);
    window.show();
    ASSERT_EQ(window.listing().rows().rowCount(), 1);
    window.selectRow(0);
    form.ui().编辑框_项目代号->setText(QStringLiteral("wl"));

    settleOnOtherTill(QStringLiteral("2"), QStringLiteral("12.5"));
    QTRY_COMPARE_WITH_TIMEOUT(window.listing().rows().rowCount(), 2, kToldWithinMs);
    EXPECT_EQ(window.listing().idAt(window.selectedRow()), first);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("状态条1_1"))->text(), QStringLiteral("共有数据:2条"));

    // The form's day totals follow too; what is typed stays.
    QTRY_COMPARE_WITH_TIMEOUT(form.ui().状态条1_今日数量->text(), QStringLiteral("今日打单数量：2"), kToldWithinMs);
    EXPECT_EQ(form.ui().状态条1_今日收入->text(), QStringLiteral("今日收入总额：20.5"));
    EXPECT_EQ(form.ui().编辑框_项目代号->text(), QStringLiteral("wl"));
    // The proposed number moves past the other till's; a typed one stays.
    EXPECT_EQ(form.ui().编辑框_编号->text(), QStringLiteral("3"));
    form.ui().编辑框_编号->setText(QStringLiteral("9"));
    settleOnOtherTill(QStringLiteral("3"), QStringLiteral("1"));
    QTRY_COMPARE_WITH_TIMEOUT(form.ui().状态条1_今日数量->text(), QStringLiteral("今日打单数量：3"), kToldWithinMs);
    EXPECT_EQ(form.ui().编辑框_编号->text(), QStringLiteral("9"));
}

// The form's lists offer the other till's names; a name the operator chose
// stays chosen, on the form and in the order, even when the other removed it.
TEST_F(OtherTills, TheFormsListsOfferNewNamesAndKeepTheChoice)
{
    ASSERT_TRUE(other.execute(QStringLiteral("insert into 减免 (减免名称) values ('会员')")));
    ShopChanges changes(till);
    OrderForm form(till, folder.quantityDecimals());
    form.WatchShopChanges(changes);
    QTRY_VERIFY_WITH_TIMEOUT(changes.isWatching(), kToldWithinMs);
    QComboBox* discounts = form.ui().组合框_减免;
    discounts->setCurrentIndex(discounts->findText(QStringLiteral("会员")));
    ASSERT_EQ(form.draft().field(OrderField::DiscountName), QStringLiteral("会员"));

    ASSERT_TRUE(other.execute(QStringLiteral("insert into 减免 (减免名称) values ('员工')")));
    QTRY_VERIFY_WITH_TIMEOUT(discounts->findText(QStringLiteral("员工")) >= 0, kToldWithinMs);
    EXPECT_EQ(discounts->currentText(), QStringLiteral("会员"));

    ASSERT_TRUE(other.execute(QStringLiteral("delete * from 减免 where 减免名称='会员'")));
    QTest::qWait(1500);
    EXPECT_EQ(discounts->currentText(), QStringLiteral("会员"));
    EXPECT_EQ(form.draft().field(OrderField::DiscountName), QStringLiteral("会员"));
}

TEST_F(OtherTills, CustomersAndItemsShowWhileTheirWindowsAreOpenButNotUnderADialog)
{
    ShopChanges changes(till);
    QTRY_VERIFY_WITH_TIMEOUT(changes.isWatching(), kToldWithinMs);
    CustomerFilter search;
    CustomersWindow customers(till, search, nullptr, {}, &changes);
    customers.show();
    const int customersListed = customers.model().rowCount();
    ASSERT_TRUE(other.execute(QStringLiteral("insert into 客户 (电话,姓名,地址) values ('13900000000','赵','幸福路')")));
    QTRY_COMPARE_WITH_TIMEOUT(customers.model().rowCount(), customersListed + 1, kToldWithinMs);
    customers.close();

    MenuItemsWindow items(till, nullptr, &changes);
    items.show();
    const int itemsListed = items.model().rowCount();
    ASSERT_GE(itemsListed, 4);
    items.SelectRow(3);
    const QString picked = items.model().row(3).code;
    // A question open over the window: the list waits until it is answered.
    QDialog question(&items);
    question.setModal(true);
    question.show();
    ASSERT_TRUE(other.execute(QStringLiteral("delete * from 菜单 where 代码='") + items.model().row(0).code + u'\''));
    QTest::qWait(1500);
    EXPECT_EQ(items.model().rowCount(), itemsListed);
    question.close();
    QTRY_COMPARE_WITH_TIMEOUT(items.model().rowCount(), itemsListed - 1, kToldWithinMs);
    EXPECT_EQ(items.model().row(items.selectedRow()).code, picked);
}

} // namespace
