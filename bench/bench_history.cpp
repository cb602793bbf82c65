// 历史订单 on 1,000,000 orders with 5,000,000 lines: opening the window and
// every navigation command (target 100 ms each: count, sums and page), the
// day, customer and delivery filters (target 150 ms), reopening an order of
// 50 lines on the order form (target 20 ms) and exporting every order to
// CSV (target 20 s, memory under 100 MB; peak_rss_mb is the process's peak).
#include "BenchSupport.h"
#include "OrderGenerator.h"

#include "history/CsvExport.h"
#include "history/HistoryListing.h"
#include "history/HistoryWindow.h"
#include "order/OrderForm.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

constexpr int kOrders = 1000000;

// A writable copy of the generated orders with one more order of 50 lines.
struct HistoryData {
    QTemporaryDir dir;
    Database db;
    std::unique_ptr<OrderForm> form;
    qint64 bigOrder = 0;
    HistoryData()
    {
        // Set before the database is opened, so AppPaths::iniPath() resolves inside the temporary
        // folder.
        AppPaths::setProgramDir(dir.path());
        // Every benchmark needs this data, so a failed copy stops the whole run.
        if (!CopyGeneratedOrders(dir.path(), kOrders)) {
            std::fprintf(stderr, "no generated orders\n");
            std::abort();
        }
        // Any result other than Opened also aborts. startup.quantityDecimals is used later to
        // build the form.
        const DatabaseStartup startup = OpenAndMigrateDatabase(db, dir.path(), AppPaths::iniPath());
        if (startup.result != DatabaseOpenResult::Opened)
            std::abort();
        db.execute(QStringLiteral("insert into 存单 (编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,"
                                  "实付,桌号,电话,姓名,地址,是否结算,备注) values (1,'','','2025-12-31 20:00:00','',0,0,"
                                  "500,'现金',500,500,'','13810000001','顾客1','幸福路1号','1','')"));
        // The new order's ID links the 50 lines and is what BM_ReopenFiftyLines reopens.
        bigOrder = db.lastInsertId();
        // The 50 line inserts go through one begin/commit rather than one commit each.
        db.begin();
        for (int i = 0; i < 50; ++i)
            db.execute(QStringLiteral("insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values (")
                       + QString::number(bigOrder) + QStringLiteral(",'2025-12-31 20:00:00','王老吉',1,'瓶',10)"));
        db.commit();
        // The form is built last, after the extra order and its lines are stored.
        form = std::make_unique<OrderForm>(db, startup.quantityDecimals);
    }
};

HistoryData& Data()
{
    // Built on the first call and kept for the rest of the process.
    static HistoryData* data = new HistoryData;
    return *data;
}

void BM_OpenWindow(benchmark::State& state)
{
    HistoryData& data = Data();
    for (auto _ : state) {
        HistoryWindow window(*data.form, data.form.get(), false);
        // Passing the row count to DoNotOptimize keeps the construction and load from being
        // optimised away.
        benchmark::DoNotOptimize(window.listing().rows().rowCount());
    }
}

// 0 first, 1 next, 2 last, 3 previous, 4 a page in the middle
void BM_Navigate(benchmark::State& state)
{
    HistoryListing listing(Data().db);
    const int command = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed: sets a starting page before each command. Command 3 starts from page -1,
        // command 1 from page 2, and every other command from page 1. For example, command 1 loads
        // page 2 and then times Next.
        listing.LoadPage(command == 3 ? -1 : command == 1 ? 2 : 1);
        state.ResumeTiming();
        PagedListing& paging = listing.paging();
        switch (command) {
        case 0: paging.Refresh(); break;
        case 1: paging.Next(); break;
        case 2: paging.Last(); break;
        case 3: paging.Previous(); break;
        // Covers argument 4 and any other value. The page is given as text, the same way the jump
        // box supplies it.
        default: paging.JumpTo(QStringLiteral("2500")); break;
        }
    }
}

// 0 day, 1 period of a month, 2 customer, 3 delivery
void BM_Filter(benchmark::State& state)
{
    HistoryListing listing(Data().db);
    // Indexed by state.range(0), which DenseRange(0, 3) keeps within these four entries. The same
    // filter is applied again in each iteration on one listing.
    const HistoryBrowsing filters[] = {
        HistoryBrowsing::Day(QDate(2023, 6, 15)), HistoryBrowsing::Period(QDate(2023, 6, 1), QDate(2023, 6, 30)),
        HistoryBrowsing::Customer(QStringLiteral("13810004321")), HistoryBrowsing::Delivery()};
    for (auto _ : state)
        listing.ApplyFilter(filters[state.range(0)]);
    // Taken from the last filter applied, so it shows how many orders that filter matched.
    state.counters["orders"] = listing.paging().rowCount();
}

void BM_ReopenFiftyLines(benchmark::State& state)
{
    HistoryData& data = Data();
    for (auto _ : state) {
        // A failure marks the benchmark as skipped, but the loop keeps going.
        if (!data.form->ReopenOrder(data.bigOrder, QStringLiteral("2025年12月31日")))
            state.SkipWithError("reopen failed");
    }
}

// Reads the VmHWM line (peak resident size in kB) from Linux's /proc/self/status and converts it
// to MB by integer division. For example, "VmHWM:   204800 kB" gives 204800 / 1024 = 200. Returns
// -1 if the file cannot be opened or the line is missing.
long peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    return -1;
}

void BM_ExportAll(benchmark::State& state)
{
    HistoryData& data = Data();
    HistoryListing listing(data.db);
    // Loaded once, so the label and status texts passed to ExportOrders come from a loaded
    // listing.
    listing.LoadPage(1);
    const QString path = data.dir.filePath(QStringLiteral("导出.csv"));
    // Both counters read the process's high-water mark. The export's own use only shows if it
    // rises above what earlier benchmarks already reached.
    state.counters["rss_before_mb"] = static_cast<double>(peakRssMb());
    for (auto _ : state) {
        const ExportResult result =
            ExportOrders(data.db, HistoryFilter::All(), listing.browsingLabel(), listing.statusTexts(), path, {});
        if (result.kind != ExportResult::Done)
            state.SkipWithError("export failed");
    }
    state.counters["peak_rss_mb"] = static_cast<double>(peakRssMb());
    // File size in MiB: bytes divided by 1024 × 1024.
    state.counters["file_mb"] = static_cast<double>(QFile(path).size()) / (1024 * 1024);
}

} // namespace

// Fixed iteration counts keep the runs on the large database short. The export runs once and is
// reported in seconds.
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Navigate)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Filter)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReopenFiftyLines)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ExportAll)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
