// The report windows on 1,000,000 orders with 5,000,000 lines: a year income
// report (queries, grid and pie chart; target 150 ms), a month income report
// (target 80 ms), a year sales statistic over all items (target 250 ms) and
// over one item (target 100 ms). Each measures the whole operation of the
// window: queries, grid, chart file and chart view.
#include "BenchSupport.h"

#include "common/Clock.h"
#include "reports/IncomeReports.h"
#include "reports/IncomeReportWindow.h"
#include "reports/SalesStatistics.h"
#include "reports/SalesStatisticsWindow.h"
#include "storage/ReportStore.h"

#include <QComboBox>
#include <memory>

namespace {

// Orders every 3 minutes back from 2024-03-07 (about six years), five lines each.
QString ReportDataScript(int orders)
{
    return QStringLiteral(
               "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<%1) "
               "INSERT INTO 存单 (ID,编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,电话,姓名,地址,是否结算) "
               "SELECT x,x-(x/200)*200+1,'微信点餐','白云快餐',datetime('2024-03-07 08:00:00','-'||(x*3)||' minutes'),"
               "'',0,0,30+x%50,'现金支付',30+x%50,30+x%50,'','','',1 FROM n;"
               "WITH RECURSIVE k(y) AS (SELECT 0 UNION ALL SELECT y+1 FROM k WHERE y<4) "
               "INSERT INTO 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) "
               "SELECT 存单.ID, 存单.时间, (SELECT 菜名 FROM 菜单 WHERE 菜单.ID = 1 + (存单.ID * 5 + k.y) % 28), "
               "1 + k.y % 3, '份', 6 + k.y * 2.5 FROM 存单, k;")
        .arg(orders);
}

class FixedClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2023, 6, 15), QTime(12, 0)); }
};

struct ReportData {
    BenchDataFolder folder;
    FixedClock clock;
    ReportData()
    {
        Clock::install(&clock);
        folder.script(ReportDataScript(1000000));
    }
};

ReportData& Data()
{
    static ReportData data;
    return data;
}

void BM_YearIncomeReport(benchmark::State& state)
{
    IncomeReportWindow window(Data().folder.db, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(window.ShowYearIncome(QStringLiteral("2023")));
}
BENCHMARK(BM_YearIncomeReport)->Unit(benchmark::kMillisecond);

// The same report without its window: queries, grid content and chart bytes,
// to tell the database's share from the window's.
void BM_YearIncomeQueries(benchmark::State& state)
{
    ReportStore store(Data().folder.db);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildYearIncome(store, QStringLiteral("2023")).found);
}
BENCHMARK(BM_YearIncomeQueries)->Unit(benchmark::kMillisecond);

void BM_MonthIncomeReport(benchmark::State& state)
{
    IncomeReportWindow window(Data().folder.db, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(window.ShowMonthIncome(QStringLiteral("2023"), QStringLiteral("5")));
}
BENCHMARK(BM_MonthIncomeReport)->Unit(benchmark::kMillisecond);

void BM_YearSalesAllItems(benchmark::State& state)
{
    SalesStatisticsWindow window(Data().folder.db, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(window.ShowYearSales(QStringLiteral("2023")));
}
BENCHMARK(BM_YearSalesAllItems)->Unit(benchmark::kMillisecond);

void BM_YearSalesQueries(benchmark::State& state)
{
    ReportStore store(Data().folder.db);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildYearSales(store, QString(), QStringLiteral("所有商品"), QStringLiteral("2023")).found);
}
BENCHMARK(BM_YearSalesQueries)->Unit(benchmark::kMillisecond);

void BM_YearSalesOneItem(benchmark::State& state)
{
    SalesStatisticsWindow window(Data().folder.db, nullptr);
    auto* chooser = window.findChild<QComboBox*>(QStringLiteral("组合框_票头"));
    chooser->setCurrentText(QStringLiteral("红烧排骨饭"));
    window.ChooseItem();
    for (auto _ : state)
        benchmark::DoNotOptimize(window.ShowYearSales(QStringLiteral("2023")));
}
BENCHMARK(BM_YearSalesOneItem)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv, [] { Clock::install(nullptr); });
}
