// The same stores on the SQLite file and on a PostgreSQL server, side by
// side (…/sqlite, …/postgres), on the 1,000,000 generated orders with
// 5,000,000 lines: settling an order of 20 lines with its customer (target
// 10 ms on both), the history's count with its sums, its first and last page
// as the window loads them, a year income report and a year sales statistic
// over all items (target on the server: within twice the file's time of the
// same run). The server is named by MAROVELL_BENCH_PG or MAROVELL_TEST_PG;
// without either only the file runs. The first run copies the generated
// orders into a schema of the server (a few minutes); later runs reuse it.
#include "BenchSupport.h"
#include "OrderGenerator.h"
#include "PgGeneratedOrders.h"

#include "history/HistoryListing.h"
#include "reports/IncomeReports.h"
#include "reports/SalesStatistics.h"
#include "storage/OrderStore.h"
#include "storage/ReportStore.h"

#include <memory>

namespace {

constexpr int kOrders = 1000000;

// A writable copy of the generated file.
struct FileShop {
    QTemporaryDir dir;
    Database db;
    bool ready = false;
    FileShop()
    {
        AppPaths::setProgramDir(dir.path());
        ready = CopyGeneratedOrders(dir.path(), kOrders)
            && OpenAndMigrateDatabase(db, dir.path(), AppPaths::iniPath()).result == DatabaseOpenResult::Opened;
    }
};

// The generated orders in their schema on the server, opened as a till opens
// the shop (the program's time limits).
struct ServerShop {
    PgConnection db;
    bool ready = false;
    ServerShop()
    {
        const QString schema = PgGeneratedOrdersSchema(BenchServerUri(), kOrders);
        ready = !schema.isEmpty() && db.open(BenchServerUri(), {}, schema);
    }
};

enum class Backend { File, Server };

// The shop of `backend`, made at its first use; null when it cannot be.
Connection* Shop(Backend backend)
{
    if (backend == Backend::File) {
        static FileShop* file = new FileShop;
        return file->ready ? &file->db : nullptr;
    }
    static ServerShop* server = new ServerShop;
    return server->ready ? &server->db : nullptr;
}

void HistoryCount(benchmark::State& state, Connection& db)
{
    for (auto _ : state) {
        OrderStore store(db); // nothing counted before
        const auto totals = store.CountHistory(HistoryFilter::All());
        if (!totals || totals->count < kOrders)
            state.SkipWithError("the orders were not counted");
    }
}

// A page load of the open window (count and page); the file keeps its count
// while no row changed.
void HistoryPage(benchmark::State& state, Connection& db, int page)
{
    HistoryListing listing(db);
    listing.LoadPage(page);
    for (auto _ : state)
        listing.LoadPage(page);
    if (listing.rows().rowCount() != PagedListing::kPageSize)
        state.SkipWithError("no full page listed");
}

void HistoryFirstPage(benchmark::State& state, Connection& db) { HistoryPage(state, db, 1); }
void HistoryLastPage(benchmark::State& state, Connection& db) { HistoryPage(state, db, -1); }

void YearIncome(benchmark::State& state, Connection& db)
{
    ReportStore store(db);
    for (auto _ : state)
        if (!BuildYearIncome(store, QStringLiteral("2023")).found)
            state.SkipWithError("no income found");
}

void YearSales(benchmark::State& state, Connection& db)
{
    ReportStore store(db);
    for (auto _ : state)
        if (!BuildYearSales(store, QString(), QStringLiteral("所有商品"), QStringLiteral("2023")).found)
            state.SkipWithError("no sales found");
}

// An order as the form stores it at F12: a proposed number, 20 lines and a
// new customer's telephone (added once, then counted).
void Settle(benchmark::State& state, Connection& db)
{
    OrderRecord order;
    order.number = QStringLiteral("1");
    order.numberProposed = true;
    order.header = QStringLiteral("微信点餐");
    order.shopName = QStringLiteral("白云快餐");
    order.time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    order.discountCount = order.discountAmount = QStringLiteral("0");
    order.total = order.paid = order.charged = QStringLiteral("720");
    order.payment = QStringLiteral("现金");
    order.telephone = QStringLiteral("13800000000");
    order.name = QStringLiteral("张三");
    order.address = QStringLiteral("幸福路1号");
    for (int i = 0; i < 20; ++i)
        order.lines.append({QStringLiteral("红烧排骨饭"), QStringLiteral("2"), QStringLiteral("份"), QStringLiteral("36")});
    OrderStore store(db);
    for (auto _ : state)
        if (!store.InsertOrder(order))
            state.SkipWithError("the order was not stored");
    // The server's copy is kept for the next run; the file is a scratch copy.
    if (auto* server = dynamic_cast<PgConnection*>(&db))
        RemoveBenchOrders(*server, kOrders);
}

[[maybe_unused]] const bool registered = [] {
    const struct {
        const char* name;
        void (*run)(benchmark::State&, Connection&);
    } benchmarks[] = {{"BM_HistoryCount", HistoryCount}, {"BM_HistoryFirstPage", HistoryFirstPage},
                      {"BM_HistoryLastPage", HistoryLastPage}, {"BM_YearIncome", YearIncome},
                      {"BM_YearSales", YearSales}, {"BM_Settle", Settle}};
    const bool server = !BenchServerUri().isEmpty();
    if (!server)
        std::fprintf(stderr, "no PostgreSQL server (set MAROVELL_BENCH_PG): the file's benchmarks only\n");
    for (const auto& b : benchmarks) {
        for (const Backend backend : {Backend::File, Backend::Server}) {
            if (backend == Backend::Server && !server)
                continue;
            const std::string name = std::string(b.name) + (backend == Backend::File ? "/sqlite" : "/postgres");
            benchmark::RegisterBenchmark(name.c_str(), [run = b.run, backend](benchmark::State& state) {
                Connection* db = Shop(backend);
                if (!db) {
                    state.SkipWithError("the generated shop could not be opened");
                    return;
                }
                run(state, *db);
            })->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
