/*
 * Presents the income reports in the report window. The constructor adds a menu with the four
 * report kinds and opens on the current year. Each Show method builds an IncomeReport from the
 * store and hands it to Present, which shows the grid and, when the period has orders, writes the
 * chart file. A menu choice opens a PeriodPicker whose handler runs the matching Show method; a
 * false result for a period without orders keeps the picker open.
 */
#include "reports/IncomeReportWindow.h"

#include "common/Clock.h"
#include "reports/ChartFiles.h"
#include "reports/ChartView.h"
#include "reports/IncomeReports.h"
#include "reports/PeriodPicker.h"
#include "storage/Connection.h"

#include <QMenuBar>

IncomeReportWindow::IncomeReportWindow(Connection& db, QWidget* parent)
    : ReportWindow(QStringLiteral("收入报表"), 4, 229, parent), m_store(db)
{
    setObjectName(QStringLiteral("收入报表"));
    QMenu* menu = menuBar()->addMenu(QStringLiteral("报表类型"));
    menu->addAction(QStringLiteral("日报表"), this, [this] { AskPeriod(PeriodKind::Day); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("月报表"), this, [this] { AskPeriod(PeriodKind::YearMonth); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("季度报表"), this, [this] { AskPeriod(PeriodKind::YearQuarter); });
    menu->addAction(QStringLiteral("年度报表"), this, [this] { AskPeriod(PeriodKind::Year); });

    // The year comes from Clock::current() as a number turned into text, the same form the
    // picker's year box hands to ShowYearIncome.
    ShowYearIncome(QString::number(Clock::current().now().date().year()));
}

bool IncomeReportWindow::Present(const IncomeReport& report)
{
    // The grid is shown even for an empty period, so its title and header rows still appear; the
    // third argument is false only for the day report, whose chart is Hidden.
    ShowGrid(report.title, report.grid, report.chart != IncomeReport::Chart::Hidden);
    if (!report.found) {
        ShowNoData();
        return false;
    }
    // A Hidden chart falls through both branches, so no chart file is written.
    if (report.chart == IncomeReport::Chart::Pie)
        ShowChart(ChartFile::Pie, report.chartBytes);
    else if (report.chart == IncomeReport::Chart::Line)
        ShowChart(ChartFile::Line, report.chartBytes);
    return true;
}

bool IncomeReportWindow::ShowYearIncome(const QString& year) { return Present(BuildYearIncome(m_store, year)); }

bool IncomeReportWindow::ShowQuarterIncome(const QString& year, const QString& quarter)
{
    // The old pie chart is cleared first, so a quarter without orders shows none.
    ClearChart(ChartFile::Pie);
    return Present(BuildQuarterIncome(m_store, year, quarter));
}

bool IncomeReportWindow::ShowMonthIncome(const QString& year, const QString& month)
{
    return Present(BuildMonthIncome(m_store, year, month));
}

bool IncomeReportWindow::ShowDayIncome(const QDate& day) { return Present(BuildDayIncome(m_store, day)); }

void IncomeReportWindow::AskPeriod(PeriodKind kind)
{
    // closesFirst is false, so the picker closes only when the chosen Show method returns true; a
    // period with no orders leaves it open for another choice.
    PeriodPicker::Ask(kind, this, [this, kind](const PeriodChoice& choice) {
        switch (kind) {
        case PeriodKind::Day:
            return ShowDayIncome(choice.date);
        case PeriodKind::Year:
            return ShowYearIncome(choice.year);
        case PeriodKind::YearQuarter:
            return ShowQuarterIncome(choice.year, choice.part);
        case PeriodKind::YearMonth:
            return ShowMonthIncome(choice.year, choice.part);
        }
        // Reached only for a kind outside the four cases; returning false keeps the picker open.
        return false;
    }, false);
}

void OpenIncomeReportWindow(Connection& db, QWidget* parent)
{
    // exec runs the window modally, and it is destroyed when this call returns.
    IncomeReportWindow window(db, parent);
    window.exec();
}
