#pragma once

#include "reports/ReportWindow.h"
#include "storage/ReportStore.h"

class Connection;
class QComboBox;
struct SalesReport;
enum class PeriodKind;

// The 销售统计 window: the line sales of a year, month or day, over all items
// or one item, as a grid and, except for the day, as a line chart.
class SalesStatisticsWindow : public ReportWindow {
    Q_OBJECT
public:
    // Opens on the current year's statistic over all items.
    SalesStatisticsWindow(Connection& db, QWidget* parent);

    // An empty period repeats the remembered one of its kind.
    bool ShowYearSales(const QString& year);
    bool ShowMonthSales(const QString& yearMonth);
    bool ShowDaySales(const QString& day);

    // The menu "统计方式": the picker of the kind, running its statistic.
    void AskPeriod(PeriodKind kind);
    // The item chooser's choice: sets the filter and repeats the statistic.
    void ChooseItem();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Present(const SalesReport& report);

    ReportStore m_store;
    QComboBox* m_chooser;
};

void OpenSalesStatisticsWindow(Connection& db, QWidget* parent);
