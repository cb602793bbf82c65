#pragma once

#include "reports/ReportWindow.h"
#include "storage/ReportStore.h"

#include <QDate>

class Connection;
struct IncomeReport;
enum class PeriodKind;

// The 收入报表 window: a day's, month's, quarter's or year's income as a grid
// and, except for the day, as a chart.
class IncomeReportWindow : public ReportWindow {
    Q_OBJECT
public:
    // Opens on the current year's report.
    IncomeReportWindow(Connection& db, QWidget* parent);

    bool ShowYearIncome(const QString& year);
    bool ShowQuarterIncome(const QString& year, const QString& quarter);
    bool ShowMonthIncome(const QString& year, const QString& month);
    bool ShowDayIncome(const QDate& day);

    // The menu "报表类型": the picker of the kind, running its report.
    void AskPeriod(PeriodKind kind);

private:
    bool Present(const IncomeReport& report);

    ReportStore m_store;
};

// Opens the window modally over the order form.
void OpenIncomeReportWindow(Connection& db, QWidget* parent);
