#pragma once

#include "reports/ReportGrid.h"

#include <QByteArray>
#include <QString>

class ReportStore;

enum class SalesMode { Year, Month, Day };

// The statistic state that outlives the 销售统计 window.
struct SalesState {
    QString salesFilter; // ReportStore::SalesFilter of the chosen item, empty for all
    SalesMode mode = SalesMode::Year;
    QString yearPeriod;  // 2016
    QString monthPeriod; // 2016-05
    QString dayPeriod;   // 2016年5月3日
};

// The one program-wide state.
SalesState& CurrentSalesState();

// What one statistic shows.
struct SalesReport {
    enum class Chart { Hidden, Line, Cleared };

    bool found = false;
    QString title;
    ReportGrid grid{3};
    // Line: chartBytes is the line chart file; Cleared: the file is emptied
    // (a year without lines); Hidden: the day statistic.
    Chart chart = Chart::Line;
    QByteArray chartBytes;
};

// The statistics without their window. item is the text of the item chooser,
// which goes into the titles; filter is the state's SalesFilter.
SalesReport BuildYearSales(ReportStore& store, const QString& filter, const QString& item, const QString& year);
SalesReport BuildMonthSales(ReportStore& store, const QString& filter, const QString& item,
                            const QString& yearMonth);
SalesReport BuildDaySales(ReportStore& store, const QString& filter, const QString& item, const QString& day);
