/*
 * Drives the order form end to end with the keyboard. A letter code and Enter pick an item, and a
 * scripted prompt gives its quantity. F3 and typed telephone digits fill in a known customer's
 * name and address, and F12 settles the order. The test then checks the stored order, its line,
 * the customer's raised count, the two receipt copies the 打印份数 setting asks for, and the cleared
 * form with focus back in the code box.
 */
#include "order/FunctionKeys.h"
#include "widgets/RefillingComboBox.h"
#include "receipt/RecordingPrinter.h"
#include "storage/SettingsStore.h"
#include "support/OrderFormFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

class RoadOfOneOrderTest : public OrderFormFixture {};

// An operator keys one delivery order with the keyboard alone and settles it.
TEST_F(RoadOfOneOrderTest, KeyedSettledPrintedStoredAndCleared)
{
    RecordingPrinter printer;
    form->setReceiptPrinter(&printer);
    // Set to 2 before settling, so exactly two print jobs are expected further down.
    SettingsStore(data.db()).WriteSetting(QStringLiteral("打印份数"), QStringLiteral("2"));
    // The customer already has 4 orders, so settling raises 订餐次数 to 5.
    data.exec(QStringLiteral("insert into 客户 (电话,姓名,地址,订餐次数) values ('13912345678','王芳','解放路8号',4)"));
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_EQ(QApplication::focusWidget(), ui().编辑框_项目代号);

    QTest::keyClicks(ui().编辑框_项目代号, QStringLiteral("hs"));
    // The answer must be queued before Enter, because the quantity prompt opens while that key
    // press is handled.
    dialogs.answerPrompt(QStringLiteral("2"));
    QTest::keyClick(ui().编辑框_项目代号, Qt::Key_Return);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("菜品选择"));
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("请输入菜品：红烧排骨饭 的数量。\r\n\r\n按 Esc键 取消选择。"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    // Waits twice the repeat gap so the F3 press is acted on before the digits are typed.
    QTest::qWait(FunctionKeys::kRepeatGapMs * 2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("13912345678"));
    EXPECT_EQ(ui().编辑框_姓名->text(), QStringLiteral("王芳"));
    EXPECT_EQ(ui().编辑框_地址->text(), QStringLiteral("解放路8号"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    QTest::qWait(FunctionKeys::kRepeatGapMs * 2); // a function key acts once it is surely released

    // 36.0 is the prompt's quantity 2 times 18 per 份, the same figure the line's 小计 holds below.
    EXPECT_EQ(data.scalar(QStringLiteral(
                  "select 编号 || '|' || 时间 || '|' || (合计+0.0) || '|' || 实付 || '|' || 电话 || '|' || 姓名 || '|' || 地址 from 存单")),
              QStringLiteral("1|2024-03-07 09:05:00|36.0|36.0|13912345678|王芳|解放路8号"));
    EXPECT_EQ(data.scalar(QStringLiteral("select 菜名 || '|' || 数量 || '|' || 单位 || '|' || (小计+0.0) from 存单详单")),
              QStringLiteral("红烧排骨饭|2.0|份|36.0"));
    EXPECT_EQ(data.scalar(QStringLiteral("select 订餐次数 || '|' || 最近订餐日期 from 客户")),
              QStringLiteral("5|2024-03-07 09:05:00"));

    ASSERT_EQ(printer.jobs.size(), 2);
    EXPECT_NE(printer.jobs[0].page.find(QStringLiteral("红烧排骨饭")), nullptr);
    // The second copy is searched for the customer line, where name and telephone are joined by
    // two spaces.
    EXPECT_NE(printer.jobs[1].page.find(QStringLiteral("王芳  13912345678")), nullptr);

    // After settling, the number moves on to 2 and the day's count and income show this one order.
    EXPECT_EQ(ui().编辑框_编号->text(), QStringLiteral("2"));
    EXPECT_EQ(ui().高级表格1->model()->rowCount(), 2);
    EXPECT_EQ(ui().编辑框_电话->text(), QString());
    EXPECT_EQ(ui().状态条1_今日数量->text(), QStringLiteral("今日打单数量：1"));
    EXPECT_EQ(ui().状态条1_今日收入->text(), QStringLiteral("今日收入总额：36"));
    EXPECT_EQ(QApplication::focusWidget(), ui().编辑框_项目代号);
}

} // namespace
