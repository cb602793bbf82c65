/*
 * Runs the sales statistics dialog. A menu picks the day, month or year statistic through a period
 * picker, and an item chooser limits each statistic to one menu item. Both paths go through the
 * Show functions, which settle the period against CurrentSalesState, build a SalesReport and hand
 * it to Present to show the grid and the chart. Each new window resets the state's filter and mode
 * but keeps the remembered periods, and ChooseItem reruns the current mode with the remembered
 * period.
 */
#include "reports/SalesStatisticsWindow.h"

#include "common/AppPaths.h"
#include "common/Clock.h"
#include "common/DateText.h"
#include "reports/ChartFiles.h"
#include "reports/IncomeReports.h"
#include "reports/PeriodPicker.h"
#include "reports/SalesStatistics.h"
#include "storage/MenuStore.h"
#include "storage/Connection.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>

namespace {

const QString kAllItems = QStringLiteral("所有商品");

// A non-empty period becomes the remembered one; an empty one is replaced by it.
QString settle(QString& remembered, const QString& period)
{
    if (!period.isEmpty())
        remembered = period;
    return remembered;
}

} // namespace

SalesStatisticsWindow::SalesStatisticsWindow(Connection& db, QWidget* parent)
    : ReportWindow(QStringLiteral("销售统计"), 3, 305, parent), m_store(db), m_chooser(new QComboBox(this))
{
    setObjectName(QStringLiteral("销售统计"));
    QMenu* menu = menuBar()->addMenu(QStringLiteral("统计方式"));
    menu->addAction(QStringLiteral("日销售统计"), this, [this] { AskPeriod(PeriodKind::Day); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("月销售统计"), this, [this] { AskPeriod(PeriodKind::YearMonth); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("年度销售统计"), this, [this] { AskPeriod(PeriodKind::Year); });

    auto* label = new QLabel(QStringLiteral("统计类型："), this);
    label->setObjectName(QStringLiteral("透明标签2"));
    label->setGeometry(620, 24, 70, 20);
    m_chooser->setObjectName(QStringLiteral("组合框_票头"));
    m_chooser->setGeometry(690, 22, 250, 22);
    m_chooser->addItem(kAllItems);
    m_chooser->installEventFilter(this);
    connect(m_chooser, &QComboBox::activated, this, &SalesStatisticsWindow::ChooseItem);

    // The filter and mode are reset before the first report, so the window opens on the current
    // year's statistic for all items.
    SalesState& state = CurrentSalesState();
    state.salesFilter.clear();
    state.mode = SalesMode::Year;
    ShowYearSales(QString::number(Clock::current().now().date().year()));

    // Menu items are added after the first report has been built, so that report reads kAllItems
    // as the chooser's text.
    for (const MenuItem& item : MenuStore(db).LoadMenuItems())
        m_chooser->addItem(item.name);
}

bool SalesStatisticsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel never changes the chosen item.
    if (watched == m_chooser && event->type() == QEvent::Wheel)
        return true;
    return ReportWindow::eventFilter(watched, event);
}

bool SalesStatisticsWindow::Present(const SalesReport& report)
{
    ShowGrid(report.title, report.grid, report.chart != SalesReport::Chart::Hidden);
    // A Cleared report empties the line chart file here, before the no-data message is shown.
    if (report.chart == SalesReport::Chart::Cleared)
        WriteChartFile(LineChartFilePath(AppPaths::programDir()), QByteArray());
    // Without data the message is shown and false is returned; no chart is drawn.
    if (!report.found) {
        ShowNoData();
        return false;
    }
    if (report.chart == SalesReport::Chart::Line)
        ShowChart(ChartFile::Line, report.chartBytes);
    return true;
}

bool SalesStatisticsWindow::ShowYearSales(const QString& year)
{
    SalesState& state = CurrentSalesState();
    return Present(BuildYearSales(m_store, state.salesFilter, m_chooser->currentText(), settle(state.yearPeriod, year)));
}

bool SalesStatisticsWindow::ShowMonthSales(const QString& yearMonth)
{
    SalesState& state = CurrentSalesState();
    return Present(
        BuildMonthSales(m_store, state.salesFilter, m_chooser->currentText(), settle(state.monthPeriod, yearMonth)));
}

bool SalesStatisticsWindow::ShowDaySales(const QString& day)
{
    SalesState& state = CurrentSalesState();
    return Present(BuildDaySales(m_store, state.salesFilter, m_chooser->currentText(), settle(state.dayPeriod, day)));
}

void SalesStatisticsWindow::AskPeriod(PeriodKind kind)
{
    // closesFirst is true, so the picker has closed before the report or its message appears,
    // whatever the handler returns.
    PeriodPicker::Ask(kind, this, [this, kind](const PeriodChoice& choice) {
        SalesState& state = CurrentSalesState();
        switch (kind) {
        case PeriodKind::Day:
            state.mode = SalesMode::Day;
            return ShowDaySales(dateText(choice.date));
        case PeriodKind::YearMonth:
            state.mode = SalesMode::Month;
            // The month period is the year, a dash and PadTwo of the month part, the form stored
            // in monthPeriod.
            return ShowMonthSales(choice.year + u'-' + PadTwo(choice.part));
        case PeriodKind::Year:
        // A quarter choice shows the year statistic for the chosen year.
        case PeriodKind::YearQuarter:
            state.mode = SalesMode::Year;
            return ShowYearSales(choice.year);
        }
        return false;
    }, true);
}

void SalesStatisticsWindow::ChooseItem()
{
    const QString text = m_chooser->currentText();
    // The empty text, kAllItems and one other fixed text all mean that no item filter is applied.
    const bool all = text.isEmpty() || text == u"所有菜品" || text == kAllItems;
    SalesState& state = CurrentSalesState();
    state.salesFilter = ReportStore::SalesFilter(all ? QString() : text);
    switch (state.mode) {
    case SalesMode::Year:
        // An empty period makes each Show function reuse the remembered period of its mode.
        ShowYearSales(QString());
        break;
    case SalesMode::Month:
        ShowMonthSales(QString());
        break;
    case SalesMode::Day:
        ShowDaySales(QString());
        break;
    }
}

void OpenSalesStatisticsWindow(Connection& db, QWidget* parent)
{
    // exec blocks until the dialog closes; the window lives on the stack and is destroyed when
    // this function returns.
    SalesStatisticsWindow window(db, parent);
    window.exec();
}
