// The engine on a million orders: the history's page loads, the income and
// sales reports, a settle's database part and start-up. A year of sample
// orders through Database beside raw SQLite is in bench_sample_sales.
#include "BenchSupport.h"
#include "OrderGenerator.h"

#include "app/Program.h"
#include "order/OrderForm.h"
#include "history/PagedListing.h"
#include "reports/IncomeReports.h"
#include "reports/SalesStatistics.h"
#include "storage/OrderStore.h"
#include "storage/ReportStore.h"

#include <QTemporaryDir>
#include <memory>

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// The shared read-only database of generated orders, opened once.
Database& orders()
{
    // Opened on the first call and reused by every later one; a missing folder or a failed open
    // aborts the whole run, so no benchmark runs against an absent database.
    static Database db;
    if (!db.isOpen()) {
        const QString folder = GeneratedOrdersFolder();
        if (folder.isEmpty() || !db.open(folder + QStringLiteral("/data/data.mdb"))) {
            std::fprintf(stderr, "no generated database\n");
            std::abort();
        }
    }
    return db;
}

// The history list's paging over the store, as the window pages.
class StorePages final : public PagedListing::Source {
public:
    // The store is held by reference and must outlive this source; the filter is copied.
    StorePages(OrderStore& store, const HistoryFilter& filter) : m_store(store), m_filter(filter) {}
    // A failed count becomes the default-constructed totals, so the listing still gets a count.
    std::optional<int> CountRows() override { return m_store.CountHistory(m_filter).value_or(OrderStore::HistoryTotals{}).count; }
    bool FetchPage(int upper, int take, int count) override
    {
        // Only the number of rows read is kept; a failed read leaves zero, which historyPage
        // reports as an error. Returning true lets the listing carry on either way.
        rows = m_store.ReadHistoryPage(m_filter, upper, take, count).value_or(QVector<OrderStore::HistoryRow>{}).size();
        return true;
    }
    // Nothing is drawn, so only the count and page queries are timed.
    void ShowPage(int) override {}
    qsizetype rows = 0;

private:
    OrderStore& m_store;
    HistoryFilter m_filter;
};

// One history page load: the count and sums, then the first, middle or last
// page. A load counts afresh (opening the window, a new filter); a jump keeps
// the count the list already has (paging while nothing changed).
void historyPage(benchmark::State& state, const HistoryFilter& filter, int whichPage, bool jump)
{
    // Counted once, outside the timed loop and with a store of its own, to pick the middle page
    // and to report the total.
    const int count = OrderStore(orders()).CountHistory(filter).value_or(OrderStore::HistoryTotals{}).count;
    // For example, a page count of 5 gives page 3, and 4 gives (4 + 1) / 2 = 2.
    const int middle = (PagedListing::PageCountFor(count) + 1) / 2;
    // A jump reuses this one store in every iteration; a load replaces it each time, so each load
    // starts from a new store.
    auto store = std::make_unique<OrderStore>(orders());
    qsizetype rows = 0;
    for (auto _ : state) {
        if (!jump)
            store = std::make_unique<OrderStore>(orders());
        StorePages pages(*store, filter);
        PagedListing listing(pages);
        // Index 0 asks for page 1, index 1 for the middle page, and index 2 (named "last" in
        // pageNames) passes -1.
        int requested = whichPage == 0 ? 1 : whichPage == 1 ? middle : -1;
        listing.Load(requested);
        rows = pages.rows;
        // Zero rows means the fetch failed or the filter matched nothing; either way the timing
        // would not be a page load.
        if (rows == 0) {
            state.SkipWithError("page");
            return;
        }
    }
    // Both counters come from the last iteration and the count made before the loop.
    state.counters["rows"] = rows;
    state.counters["orders"] = count;
}

// Indexed by whichPage, 0 to 2.
const char* const pageNames[] = {"first", "middle", "last"};

void registerHistory()
{
    // Each filter is crossed with both modes and three pages, which gives 2 × 5 × 3 = 30
    // benchmarks with names such as "BM_HistoryPage/day/middle".
    const std::pair<const char*, HistoryFilter> filters[] = {
        {"all", HistoryFilter::All()},
        {"day", HistoryFilter::Period(QDate(2022, 6, 15), QDate(2022, 6, 15))},
        {"customer", HistoryFilter::Customer(QStringLiteral("13810012345"))},
        {"delivery", HistoryFilter::Deliveries()},
        {"sevenYears", HistoryFilter::Period(QDate(2019, 1, 1), QDate(2025, 12, 31))},
    };
    for (const bool jump : {false, true})
        for (const auto& [name, filter] : filters)
            for (int page = 0; page < 3; ++page)
                benchmark::RegisterBenchmark(
                    (std::string(jump ? "BM_HistoryJump/" : "BM_HistoryPage/") + name + "/" + pageNames[page]).c_str(),
                    [filter, page, jump](benchmark::State& state) { historyPage(state, filter, page, jump); })
                    ->Unit(benchmark::kMillisecond);
}

// The report windows' queries and figures through the store.
void BM_IncomeReportYear(benchmark::State& state)
{
    // The store is made once; each iteration builds the whole report, and DoNotOptimize on found
    // keeps the call from being dropped.
    ReportStore store(orders());
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildYearIncome(store, u8("2022")).found);
}
BENCHMARK(BM_IncomeReportYear)->Unit(benchmark::kMillisecond);

void BM_IncomeReportMonth(benchmark::State& state)
{
    ReportStore store(orders());
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildMonthIncome(store, u8("2022"), u8("6")).found);
}
BENCHMARK(BM_IncomeReportMonth)->Unit(benchmark::kMillisecond);

void BM_SalesStatisticYear(benchmark::State& state)
{
    ReportStore store(orders());
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildYearSales(store, QString(), u8("所有商品"), u8("2022")).found);
}
BENCHMARK(BM_SalesStatisticYear)->Unit(benchmark::kMillisecond);

void BM_SalesStatisticYearOneItem(benchmark::State& state)
{
    ReportStore store(orders());
    const QString item = u8("红烧排骨饭");
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildYearSales(store, ReportStore::SalesFilter(item), item, u8("2022")).found);
}
BENCHMARK(BM_SalesStatisticYearOneItem)->Unit(benchmark::kMillisecond);

// A writable copy of the generated database, made once per run.
struct WritableOrders {
    QTemporaryDir dir;
    // Declared after dir, so the temporary folder exists before the copy is made into it.
    bool ready = CopyGeneratedOrders(dir.path());
};
WritableOrders& writable()
{
    // Made on the first call and shared by the settle and start-up benchmarks, so start-up sees
    // any orders the settle added if it runs later.
    static WritableOrders copy;
    return copy;
}

// The settle's statements (header, finding it again, five lines, the customer) committed.
void BM_SettleDatabasePart(benchmark::State& state)
{
    if (!writable().ready) {
        state.SkipWithError("copy");
        return;
    }
    // A connection of its own on the writable copy, which leaves the shared read-only database
    // untouched.
    Database db;
    if (!db.open(writable().dir.path() + QStringLiteral("/data/data.mdb"))) {
        state.SkipWithError("open");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        const QString number = QString::number(++n);
        // Minutes are n / 60 % 60 and seconds n % 60, without padding. For example, n = 125 gives
        // "2026-01-01 10:2:5". Times repeat every 3600 iterations, but the lookup also matches on
        // the number.
        const QString time = u8("2026-01-01 10:") + QString::number(n / 60 % 60) + u8(":") + QString::number(n % 60);
        // Every statement of one settle goes into this transaction, so each iteration pays a
        // single commit.
        Transaction t(db);
        db.execute(u8("insert into 存单 (编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,桌号,电话,姓名,地址,是否结算,备注) values (")
                   + number + u8(",'微信点餐','白云快餐','") + time + u8("','',0,0,54,'现金',54,54,'','13810012345','顾客','幸福路','1','')"));
        // The header is found again by time and number to get its ID, which the detail lines need
        // as 存单ID.
        db.openQuery(u8("Select * from 存单 where 时间=#") + time + u8("# and 编号=") + number);
        const QString id = db.text(u8("ID"));
        db.closeQuery();
        for (int line = 0; line < 5; ++line)
            db.execute(u8("insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values (") + id + u8(",'") + time
                       + u8("','红烧排骨饭',1,'份',18)"));
        db.openQuery(u8("Select * from 客户 where 电话='13810012345'"));
        const int count = db.integer(u8("订餐次数"));
        db.closeQuery();
        // The count wraps so it stays bounded however many iterations run. For example, 29999
        // becomes 30000 and 30000 becomes 1.
        db.execute(u8("update 客户 set 最近订餐日期 = '") + time + u8("',订餐次数 =") + QString::number(count % 30000 + 1)
                   + u8(" where 电话 = '13810012345'"));
        // A failed commit marks the run as an error, but the loop goes on.
        if (!t.commit())
            state.SkipWithError("commit");
    }
}
BENCHMARK(BM_SettleDatabasePart)->Unit(benchmark::kMillisecond);

void BM_StartupToFilledFormMillionOrders(benchmark::State& state)
{
    if (!writable().ready) {
        state.SkipWithError("copy");
        return;
    }
    for (auto _ : state) {
        // Each iteration starts the whole program on the writable copy, and the program goes out
        // of scope at the end of the iteration.
        auto program = Program::Start(writable().dir.path());
        if (!program) {
            state.SkipWithError("start");
            return;
        }
    }
}
BENCHMARK(BM_StartupToFilledFormMillionOrders)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char** argv)
{
    // The history benchmarks are registered at run time because their names are built from the
    // filters; the others are registered statically by BENCHMARK.
    registerHistory();
    return RunQtBenchmarks(argc, argv);
}
