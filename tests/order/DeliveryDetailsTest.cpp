/*
 * Checks the order form's delivery fields through the fixture. It covers looking up and saving
 * customers in the 客户 table, the table code choosing an entry in 组合框_桌号, length limits on stored
 * texts, and a database locked by a second SQLite connection. That lock is reported in the status
 * bar while the form keeps what was typed.
 */
#include "order/DeliveryDetails.h"
#include "widgets/RefillingComboBox.h"
#include "support/OrderFormFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <sqlite3.h>

namespace {

class DeliveryDetailsTest : public OrderFormFixture {
protected:
    QString customers() { return data.scalar(QStringLiteral("select count(*) from 客户")); }
    QStringList tableItems()
    {
        QStringList names;
        for (int i = 0; i < ui().组合框_桌号->count(); ++i)
            names << ui().组合框_桌号->itemText(i);
        return names;
    }
};

// Two customers share 13800. A partial 1380 clears even a pre-filled name, the exact 13800 fills
// from the first stored row, one more digit clears both again, and text set by code is matched
// after its spaces are trimmed.
TEST_F(DeliveryDetailsTest, ATelephoneFillsNameAndAddressOnlyWhileItMatches)
{
    data.exec(QStringLiteral("insert into 客户 (电话,姓名,地址) values ('13800','张三','人民路1号')"));
    data.exec(QStringLiteral("insert into 客户 (电话,姓名,地址) values ('13800','张三二','重复号')"));
    ui().编辑框_姓名->setText(QStringLiteral("先填的名字"));
    QTest::keyClicks(ui().编辑框_电话, QStringLiteral("1380"));
    EXPECT_EQ(ui().编辑框_姓名->text(), QString());
    QTest::keyClicks(ui().编辑框_电话, QStringLiteral("0"));
    EXPECT_EQ(ui().编辑框_姓名->text(), QStringLiteral("张三")); // the first in table order
    EXPECT_EQ(ui().编辑框_地址->text(), QStringLiteral("人民路1号"));
    QTest::keyClicks(ui().编辑框_电话, QStringLiteral("1"));
    EXPECT_EQ(ui().编辑框_姓名->text(), QString());
    EXPECT_EQ(ui().编辑框_地址->text(), QString());
    ui().编辑框_电话->setText(QStringLiteral(" 13800 ")); // also when the program writes it
    EXPECT_EQ(ui().编辑框_姓名->text(), QStringLiteral("张三"));
}

// The cases run in order against one table. A telephone alone, or a name and address without a
// telephone, adds nothing. The spaced 139 with 王五 adds one row, stored trimmed. The same telephone
// with other details neither adds nor changes a row, and no dialog ever appears.
TEST_F(DeliveryDetailsTest, SaveCustomerAddsOnlyANewTelephoneWithANameOrAddress)
{
    struct Case {
        QString telephone, name, address;
        QString customersAfter;
    };
    const Case cases[] = {
        {QStringLiteral("139"), QString(), QString(), QStringLiteral("0")},
        {QString(), QStringLiteral("王五"), QStringLiteral("地址"), QStringLiteral("0")},
        {QStringLiteral(" 139 "), QStringLiteral(" 王五 "), QString(), QStringLiteral("1")},
        {QStringLiteral("139"), QStringLiteral("别的名字"), QStringLiteral("别的地址"), QStringLiteral("1")},
    };
    for (const Case& c : cases) {
        ui().编辑框_电话->setText(c.telephone);
        ui().编辑框_姓名->setText(c.name);
        ui().编辑框_地址->setText(c.address);
        ui().按钮_保存客户->click();
        EXPECT_EQ(customers(), c.customersAfter);
    }
    EXPECT_EQ(data.scalar(QStringLiteral("select 电话 || '|' || 姓名 || '|' || 地址 from 客户")),
              QStringLiteral("139|王五|"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(DeliveryDetailsTest, TheTableCodeSelectsItsTable)
{
    ui().编辑框_时间2->setText(QStringLiteral("101"));
    EXPECT_EQ(tableItems().size(), 11);
    EXPECT_EQ(tableItems().last(), QStringLiteral("桌号 2楼1桌"));
    EXPECT_EQ(ui().组合框_桌号->currentText(), QStringLiteral("桌号 2楼1桌"));

    ui().编辑框_时间2->setText(QStringLiteral("7"));
    EXPECT_EQ(tableItems().size(), 7);
    EXPECT_EQ(ui().组合框_桌号->currentText(), QStringLiteral("号牌 7"));

    ui().编辑框_时间2->setText(QStringLiteral("99"));
    EXPECT_EQ(tableItems().size(), 18);
    EXPECT_EQ(ui().组合框_桌号->currentIndex(), -1);
}

TEST_F(DeliveryDetailsTest, StoredTextsAreLimitedToTheirColumns)
{
    EXPECT_EQ(ui().编辑框_电话->maxLength(), 16);
    EXPECT_EQ(ui().编辑框_姓名->maxLength(), 16);
    EXPECT_EQ(ui().编辑框_地址->maxLength(), 255);
    ui().编辑框_备注->setPlainText(QString(300, u'注'));
    EXPECT_EQ(ui().编辑框_备注->toPlainText().size(), 255);
    // An emoji across the limit goes whole rather than half.
    ui().编辑框_备注->setPlainText(QString(254, u'注') + QStringLiteral("😀尾"));
    // The emoji takes two UTF-16 units, so 254 + 2 would pass 255; it is dropped whole, and the 尾
    // after it goes too.
    EXPECT_EQ(ui().编辑框_备注->toPlainText(), QString(254, u'注'));
}

} // namespace

TEST_F(DeliveryDetailsTest, ALockedDatabaseIsToldInTheStatusLineAndTheFormKeepsItsTexts)
{
    // Opening the shop list once first makes shops the count after a normal load.
    ui().组合框_店铺名称->showPopup();
    ui().组合框_店铺名称->hidePopup();
    const int shops = ui().组合框_店铺名称->count();
    ui().编辑框_姓名->setText(QStringLiteral("先填的名字"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(data.db().path().toUtf8().constData(), &other), SQLITE_OK);
    // The second connection's exclusive transaction locks the file against the form's reads until
    // the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString busy = QStringLiteral("数据库正被其他程序使用，请稍后再试。");

    ui().编辑框_电话->setText(QStringLiteral("13800"));
    EXPECT_EQ(ui().状态条1->currentMessage(), busy);
    EXPECT_EQ(ui().编辑框_姓名->text(), QStringLiteral("先填的名字"));

    ui().状态条1->clearMessage();
    ui().组合框_店铺名称->showPopup();
    ui().组合框_店铺名称->hidePopup();
    EXPECT_EQ(ui().状态条1->currentMessage(), busy);
    // The failed reload keeps the shop entries already listed.
    EXPECT_EQ(ui().组合框_店铺名称->count(), shops);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
