/*
 * Drives the income and sales statistics windows and their period pickers the way an operator
 * would, against a ReportFixture database. It checks captions, grid layout, selection, dialogs and
 * the chart files the windows write. A picker opened by AskPeriod runs its own modal loop, so
 * onPicker queues the operator's actions on a zero-delay timer that fires inside that loop. choose
 * and confirm reach the picker's boxes and confirm button by object name. The dialogs recorder
 * collects every message box a window raises, so tests count and read them instead of clicking
 * them away.
 */
#include "common/AppPaths.h"
#include "common/FileBytes.h"
#include "reports/ChartFiles.h"
#include "reports/ChartView.h"
#include "reports/DrawnTexts.h"
#include "reports/IncomeReportWindow.h"
#include "reports/PeriodPicker.h"
#include "reports/PieChartFile.h"
#include "reports/ReportFixture.h"
#include "reports/SalesStatistics.h"
#include "reports/SalesStatisticsWindow.h"
#include "support/FileSizeLimit.h"

#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>

namespace {

// Acts on the picker once its modal loop runs; closes it if the act left it open.
void onPicker(const std::function<void(PeriodPicker&)>& act)
{
    // A zero-delay timer fires only when an event loop turns, which here is the modal loop started
    // by the AskPeriod call after onPicker; the lambda copies act because it runs after onPicker
    // has returned.
    QTimer::singleShot(0, [act] {
        auto* picker = qobject_cast<PeriodPicker*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        act(*picker);
        // Rejecting a picker that is still shown ends its modal loop, so a test whose act never
        // confirms cannot hang.
        if (picker->isVisible())
            picker->reject();
    });
}

// The year goes in the first box; part, when given, is the month or quarter in the second box.
// setCurrentText changes a non-editable box only when the text is one of its items.
void choose(PeriodPicker& picker, const QString& year, const QString& part = QString())
{
    picker.findChild<QComboBox*>("组合框_年选择")->setCurrentText(year);
    if (!part.isEmpty())
        picker.findChild<QComboBox*>("组合框_年选择1")->setCurrentText(part);
}

// Pickers name their confirm button in one of two ways; the first one found is clicked, and a
// picker with neither fails the test.
void confirm(PeriodPicker& picker)
{
    QPushButton* button = picker.findChild<QPushButton*>("按钮2");
    if (!button)
        button = picker.findChild<QPushButton*>("按钮_确认");
    ASSERT_NE(button, nullptr);
    button->click();
}

class ReportWindowsTest : public ReportFixture {
protected:
    // The caption label naming the period on show, e.g. "正在浏览:2016年 年报表".
    QString label(QWidget& window) { return window.findChild<QLabel*>("透明标签7")->text(); }
    // Both chart paths are built from AppPaths::programDir(), which is the folder the windows
    // write their chart files under.
    QString lineChartPath() { return LineChartFilePath(AppPaths::programDir()); }
    QString pieChartPath() { return PieChartFilePath(AppPaths::programDir()); }
};

TEST_F(ReportWindowsTest, IncomeWindowOpensOnTheCurrentYearWithItsPies)
{
    // Both orders fall in 2016, the year the window opens on, so no empty-period dialog is raised.
    addOrder("2016-01-05 10:00:00", 10);
    addOrder("2016-03-01 09:00:00", 20);
    IncomeReportWindow window(data.db(), nullptr);
    EXPECT_EQ(window.height(), 728);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(label(window), "正在浏览:2016年 年报表");
    // Rows 0 and 1 hold the title and the column headings, so the first month is row 2; the title
    // in row 0 spans all four columns.
    EXPECT_EQ(window.grid()->item(2, 0)->text(), "2016-01");
    EXPECT_EQ(window.grid()->columnSpan(0, 0), 4);
    EXPECT_EQ(window.grid()->columnWidth(3), 229);
    // The pie's file is the data folder's own, not one in the shared temporary folder.
    EXPECT_EQ(pieChartPath(), data.path() + "/图表/piedata.xml");
    // A non-empty pie file, and none in the temporary folder, shows that the write went only to
    // the data folder.
    EXPECT_TRUE(QFileInfo(pieChartPath()).size() > 0);
    EXPECT_FALSE(QFileInfo::exists(QDir(QDir::tempPath()).filePath("piedata.xml")));
    // A year report draws two pie charts.
    ASSERT_EQ(window.chartView()->charts().size(), 2);
    EXPECT_FALSE(window.chartView()->isHidden());

    // The cursor always moves to column 1 of the row, and the highlight with it.
    window.grid()->setCurrentCell(3, 0);
    EXPECT_EQ(window.grid()->currentColumn(), 1);
    EXPECT_EQ(window.grid()->currentRow(), 3);
    window.show();
    // A click on column 3 of row 2, then Down, then Left: each leaves both the current item and
    // the single selected item on column 1.
    QTest::mouseClick(window.grid()->viewport(), Qt::LeftButton, {},
                      window.grid()->visualItemRect(window.grid()->item(2, 3)).center());
    EXPECT_EQ(window.grid()->currentItem(), window.grid()->item(2, 1));
    EXPECT_EQ(window.grid()->selectedItems(), QList<QTableWidgetItem*>{window.grid()->item(2, 1)});
    QTest::keyClick(window.grid(), Qt::Key_Down);
    EXPECT_EQ(window.grid()->currentItem(), window.grid()->item(3, 1));
    EXPECT_EQ(window.grid()->selectedItems(), QList<QTableWidgetItem*>{window.grid()->item(3, 1)});
    QTest::keyClick(window.grid(), Qt::Key_Left);
    EXPECT_EQ(window.grid()->currentItem(), window.grid()->item(3, 1));
    EXPECT_EQ(window.grid()->selectedItems(), QList<QTableWidgetItem*>{window.grid()->item(3, 1)});
    // In a merged row the highlight is the merged cell that covers column 1.
    int merged = 2;
    while (merged < window.grid()->rowCount() && window.grid()->columnSpan(merged, 0) < 2)
        ++merged;
    ASSERT_LT(merged, window.grid()->rowCount());
    QTest::mouseClick(window.grid()->viewport(), Qt::LeftButton, {},
                      window.grid()->visualItemRect(window.grid()->item(merged, 0)).center());
    EXPECT_EQ(window.grid()->selectedItems(), QList<QTableWidgetItem*>{window.grid()->item(merged, 0)});
}

TEST_F(ReportWindowsTest, PickerStaysOpenOnAnEmptyPeriodAndClosesOnOrders)
{
    // The only order is in July 2015, so opening on 2016 finds nothing: one information dialog and
    // a grid of just its two heading rows.
    addOrder("2015-07-05 10:00:00", 10);
    IncomeReportWindow window(data.db(), nullptr); // 2016 has no orders
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().title, "提示");
    EXPECT_EQ(dialogs.last().text, "没有找到对应时间内的点单数据。");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Information);
    EXPECT_EQ(window.grid()->rowCount(), 2);

    bool stayedOpen = false;
    bool closed = false;
    // June 2016 has no orders, so confirming it keeps the picker open and raises a second dialog;
    // July 2015 has one order and closes the picker.
    onPicker([&](PeriodPicker& picker) {
        EXPECT_EQ(picker.windowTitle(), "请选择指定时间段");
        choose(picker, "2016", "6");
        confirm(picker);
        stayedOpen = picker.isVisible();
        choose(picker, "2015", "7");
        confirm(picker);
        closed = !picker.isVisible();
    });
    window.AskPeriod(PeriodKind::YearMonth);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(closed);
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(label(window), "正在浏览:2015年7月 月报表");
    // A month report shows one line chart and writes its file.
    ASSERT_EQ(window.chartView()->charts().size(), 1);
    EXPECT_TRUE(QFileInfo(lineChartPath()).size() > 0);
}

TEST_F(ReportWindowsTest, DayReportHidesTheChartAndLeavesNoMergeBehind)
{
    addOrder("2016-05-03 10:00:00", 10);
    IncomeReportWindow window(data.db(), nullptr);
    // A day report hides the chart and the grid grows past its usual 368 pixels; row 1 merges
    // columns 0 and 1, and column 2 of row 2 is red.
    ASSERT_TRUE(window.ShowDayIncome(QDate(2016, 5, 3)));
    EXPECT_TRUE(window.chartView()->isHidden());
    EXPECT_GT(window.grid()->height(), 368);
    EXPECT_EQ(window.grid()->columnSpan(1, 0), 2);
    EXPECT_EQ(window.grid()->item(2, 2)->foreground().color(), QColor(Qt::red));

    // Switching to a month must shrink the grid back to 368 and undo the day's merge in row 1, so
    // every heading cell spans one column again.
    ASSERT_TRUE(window.ShowMonthIncome("2016", "5"));
    EXPECT_FALSE(window.chartView()->isHidden());
    EXPECT_EQ(window.grid()->height(), 368);
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(window.grid()->columnSpan(1, column), 1) << column;
    EXPECT_EQ(window.grid()->item(1, 3)->text(), "平均点单价格");
}

TEST_F(ReportWindowsTest, QuarterWithoutOrdersEmptiesThePieChart)
{
    addOrder("2016-05-03 10:00:00", 10);
    IncomeReportWindow window(data.db(), nullptr);
    ASSERT_EQ(window.chartView()->charts().size(), 2);
    // Quarter 3 has no orders, so the call fails, truncates the pie file to zero bytes and removes
    // both pies; quarter 2 holds the May order and draws them again.
    EXPECT_FALSE(window.ShowQuarterIncome("2016", "3"));
    EXPECT_EQ(QFileInfo(pieChartPath()).size(), 0);
    EXPECT_TRUE(window.chartView()->charts().isEmpty());
    EXPECT_TRUE(window.ShowQuarterIncome("2016", "2"));
    EXPECT_EQ(window.chartView()->charts().size(), 2);
}

TEST_F(ReportWindowsTest, AChartFileThatCannotBeWrittenIsReportedAndNotRead)
{
    addOrder("2016-05-03 10:00:00", 10);
    IncomeReportWindow window(data.db(), nullptr);
    ASSERT_EQ(window.chartView()->charts().size(), 2);

    // The line chart's folder is taken by a plain file: the pies shown before go too.
    QFile plain(data.path() + "/xml");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_TRUE(window.ShowMonthIncome("2016", "5"));
    EXPECT_EQ(dialogs.last().text, "图表数据无法写入：" + QDir::toNativeSeparators(lineChartPath()));
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Warning);
    EXPECT_TRUE(window.chartView()->charts().isEmpty());

    // Other figures stand at the pie's name and the new file cannot be
    // written in full: they are not shown as the shop's.
    PieChartSettings other;
    other.pies[0].values = {1, 2};
    ASSERT_TRUE(WriteChartFile(pieChartPath(), PieChartBytes(other)));
    dialogs.clear();
    {
        // FileSizeLimit holds writes to 512 bytes while in scope, so the year's pie file cannot be
        // written in full. Exactly one warning follows, and no chart is drawn from the other
        // figures left on disk.
        FileSizeLimit limit(512);
        EXPECT_TRUE(window.ShowYearIncome("2016"));
    }
    EXPECT_EQ(dialogs.messages(), QStringList{"图表数据无法写入：" + QDir::toNativeSeparators(pieChartPath())});
    EXPECT_TRUE(window.chartView()->charts().isEmpty());
}

TEST_F(ReportWindowsTest, PickersOfferTheYearsAndTheCurrentMonth)
{
    // A year-month picker lists the years 2016 down to 2010, seven entries, with the newest chosen
    // and month 6 preselected among 12; the picker opens at 380 by 188.
    PeriodPicker year(PeriodKind::YearMonth, [](const PeriodChoice&) { return true; }, nullptr);
    const QComboBox* years = year.findChild<QComboBox*>("组合框_年选择");
    ASSERT_EQ(years->count(), 7);
    EXPECT_EQ(years->itemText(0), "2016");
    EXPECT_EQ(years->itemText(6), "2010");
    EXPECT_EQ(years->currentIndex(), 0);
    EXPECT_EQ(year.findChild<QComboBox*>("组合框_年选择1")->currentText(), "6");
    EXPECT_EQ(year.findChild<QComboBox*>("组合框_年选择1")->count(), 12);
    EXPECT_EQ(year.size(), QSize(380, 188));

    // A quarter picker's second box holds the four quarters.
    PeriodPicker quarter(PeriodKind::YearQuarter, [](const PeriodChoice&) { return true; }, nullptr);
    EXPECT_EQ(quarter.findChild<QComboBox*>("组合框_年选择1")->count(), 4);

    PeriodChoice chosen;
    // The callback returns true to accept; it records what the day picker hands over on confirm.
    PeriodPicker day(PeriodKind::Day, [&chosen](const PeriodChoice& c) { chosen = c; return true; }, nullptr);
    // No caption: a blank one, so the window system does not show the program's name.
    EXPECT_EQ(day.windowTitle(), " ");
    day.findChild<QDateEdit*>("日期框1")->setDate(QDate(2016, 5, 3));
    confirm(day);
    EXPECT_EQ(chosen.date, QDate(2016, 5, 3));

    // A year before 2010 yields a list holding that year alone.
    EXPECT_EQ(ReportYears(2009), QStringList{"2009"});
}

class SalesWindowTest : public ReportWindowsTest {
protected:
    // Two May lines and one July line of 2016, over two items, so the year grid has rows only for
    // 05月 and 07月.
    void SetUp() override
    {
        addLine("2016-05-03 10:00:00", "红烧排骨饭", 2, 36);
        addLine("2016-05-04 10:00:00", "茄子豆角", 1, 14);
        addLine("2016-07-04 10:00:00", "茄子豆角", 1, 14);
    }
    // setCurrentText leaves a non-editable box unchanged for an unknown text, so the assert
    // catches a missing item before ChooseItem reads the box.
    void chooseItem(SalesStatisticsWindow& window, const QString& name)
    {
        auto* chooser = window.findChild<QComboBox*>("组合框_票头");
        chooser->setCurrentText(name);
        ASSERT_EQ(chooser->currentText(), name);
        window.ChooseItem();
    }
};

TEST_F(SalesWindowTest, OpensOnTheYearOverAllItemsWhateverWasChosenBefore)
{
    // A filter and Day mode left in the shared sales state must not carry into a new window, which
    // opens on the year over all items.
    CurrentSalesState().salesFilter = ReportStore::SalesFilter("茄子豆角");
    CurrentSalesState().mode = SalesMode::Day;
    SalesStatisticsWindow window(data.db(), nullptr);
    EXPECT_EQ(label(window), "正在浏览:2016年 所有商品销售表");
    // Only months with sales get a row: 05月 is row 2 and 07月 is row 3.
    EXPECT_EQ(window.grid()->item(3, 0)->text(), "07月");
    EXPECT_EQ(window.grid()->columnWidth(2), 305);
    auto* chooser = window.findChild<QComboBox*>("组合框_票头");
    EXPECT_EQ(chooser->itemText(0), "所有商品");
    EXPECT_EQ(chooser->itemText(1), "红烧排骨饭");
    EXPECT_EQ(CurrentSalesState().mode, SalesMode::Year);
    ASSERT_EQ(window.chartView()->charts().size(), 1);

    // The wheel does not change the chosen item.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(chooser, &wheel);
    EXPECT_EQ(chooser->currentIndex(), 0);
}

TEST_F(SalesWindowTest, TheItemFilterOutlivesPickersAndIsDroppedByAllItems)
{
    SalesStatisticsWindow window(data.db(), nullptr);
    chooseItem(window, "茄子豆角");
    EXPECT_EQ(label(window), "正在浏览:2016年 茄子豆角销售表");
    EXPECT_EQ(window.grid()->item(2, 0)->text(), "05月");
    // The filter keeps May's single 茄子豆角 line, whose amount is 14.
    EXPECT_EQ(window.grid()->item(2, 2)->text(), "14");

    // The month picker keeps the item filter. The state moves to Month with period 2016-05, and
    // the grid has 2 heading rows, the 04日 row and 3 footer rows: six in all.
    onPicker([](PeriodPicker& picker) {
        choose(picker, "2016", "5");
        confirm(picker);
    });
    window.AskPeriod(PeriodKind::YearMonth);
    EXPECT_EQ(CurrentSalesState().mode, SalesMode::Month);
    EXPECT_EQ(CurrentSalesState().monthPeriod, "2016-05");
    EXPECT_EQ(label(window), "正在浏览:2016-05月 茄子豆角销售表");
    EXPECT_EQ(window.grid()->rowCount(), 6);
    EXPECT_EQ(window.grid()->item(2, 0)->text(), "04日");

    // Choosing all items clears the filter but keeps the month, so 03日 comes first.
    chooseItem(window, "所有商品");
    EXPECT_EQ(label(window), "正在浏览:2016-05月 所有商品销售表");
    EXPECT_EQ(window.grid()->item(2, 0)->text(), "03日");
    EXPECT_TRUE(CurrentSalesState().salesFilter.isEmpty());
}

TEST_F(SalesWindowTest, AnEmptyYearEmptiesTheLineChartFileAnEmptyMonthLeavesIt)
{
    SalesStatisticsWindow window(data.db(), nullptr);
    ASSERT_GT(QFileInfo(lineChartPath()).size(), 0);
    // A picker closes first, whatever the statistic finds.
    bool closed = false;
    onPicker([&closed](PeriodPicker& picker) {
        choose(picker, "2016", "1");
        confirm(picker);
        closed = !picker.isVisible();
    });
    window.AskPeriod(PeriodKind::YearMonth);
    EXPECT_TRUE(closed);
    EXPECT_EQ(dialogs.last().text, "没有找到对应时间内的点单数据。");
    EXPECT_GT(QFileInfo(lineChartPath()).size(), 0);

    // An empty year, by contrast, truncates the line chart file to zero bytes and leaves only the
    // two heading rows.
    EXPECT_FALSE(window.ShowYearSales("2015"));
    EXPECT_EQ(QFileInfo(lineChartPath()).size(), 0);
    EXPECT_EQ(window.grid()->rowCount(), 2);
}

TEST_F(SalesWindowTest, AChosenItemNameIsSafeInTheQueryAndTheChart)
{
    // The name carries &, <, > and an apostrophe; sqlText escapes it for the insert, so the menu
    // row exists for the chooser to list.
    const QString name = QStringLiteral("A&B <大>'s");
    data.exec(QStringLiteral("insert into 菜单 (菜名,价格) values ('%1',5)").arg(sqlText(name)));
    addLine("2016-05-05 10:00:00", name, 1, 5);
    SalesStatisticsWindow window(data.db(), nullptr);
    chooseItem(window, name);
    // No dialog means the window's query ran without error for this name.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(window.grid()->item(2, 0)->text(), "05月");
    EXPECT_EQ(window.grid()->item(2, 1)->text(), "1");
    EXPECT_EQ(window.grid()->rowCount(), 6);
    ASSERT_EQ(window.chartView()->charts().size(), 1);
    // The window is shown and its events processed so the chart is laid out before its drawn texts
    // are read; the title must carry the name unchanged.
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(drawnTexts(window.chartView()->charts()[0]).contains("2016年 " + name + "销售参考数据"));
}

TEST_F(SalesWindowTest, DayStatisticHidesTheChart)
{
    SalesStatisticsWindow window(data.db(), nullptr);
    onPicker([](PeriodPicker& picker) {
        picker.findChild<QDateEdit*>("日期框1")->setDate(QDate(2016, 5, 3));
        confirm(picker);
    });
    // The day picker stores the date as 2016年5月3日, hides the chart and lists each line as the item
    // name followed by its quantity in brackets.
    window.AskPeriod(PeriodKind::Day);
    EXPECT_EQ(CurrentSalesState().dayPeriod, "2016年5月3日");
    EXPECT_TRUE(window.chartView()->isHidden());
    EXPECT_EQ(window.grid()->item(2, 1)->text(), "红烧排骨饭(2)");
}

} // namespace

// Runs every pair of the four picker kinds and three keys, with a fresh picker for each pair so
// that one result cannot leak into the next.
TEST(PeriodPickerKeys, EnterConfirmsAndEscCancelsEveryPicker)
{
    for (const PeriodKind kind : {PeriodKind::Day, PeriodKind::Year, PeriodKind::YearQuarter, PeriodKind::YearMonth}) {
        for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            int confirmed = 0;
            // The callback counts its calls and returns true, so a confirm both runs it once and
            // accepts the picker.
            PeriodPicker picker(kind, [&confirmed](const PeriodChoice&) { return ++confirmed > 0; }, nullptr);
            picker.show();
            // The key lands in the picker's first box, where the operator is.
            QWidget* box = kind == PeriodKind::Day ? static_cast<QWidget*>(picker.findChild<QDateEdit*>("日期框1"))
                                                   : picker.findChild<QComboBox*>("组合框_年选择");
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key(key));
            // Return and Enter confirm; Esc rejects without calling back. Either way the picker
            // hides.
            const bool confirms = key != Qt::Key_Escape;
            EXPECT_EQ(confirmed, confirms ? 1 : 0) << int(kind) << " " << key;
            EXPECT_EQ(picker.result(), confirms ? QDialog::Accepted : QDialog::Rejected) << int(kind) << " " << key;
            EXPECT_FALSE(picker.isVisible());
        }
    }
}

