// The engine on a million orders: the history's page loads, the income and
// sales reports, a settle's database part, start-up, and a year of sample
// orders through Database beside the same rows through raw SQLite.
#include "BenchSupport.h"
#include "OrderGenerator.h"

#include "app/Program.h"
#include "order/OrderForm.h"
#include "common/Numbers.h"
#include "history/PagedListing.h"
#include "reports/IncomeReports.h"
#include "reports/SalesStatistics.h"
#include "storage/OrderStore.h"
#include "storage/ReportStore.h"

#include <QTemporaryDir>
#include <memory>
#include <random>

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// The shared read-only database of generated orders, opened once.
Database& orders()
{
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
    StorePages(OrderStore& store, const QString& filter) : m_store(store), m_filter(filter) {}
    int CountRows() override { return m_store.CountHistory(m_filter).count; }
    void StartPage(int) override {}
    void FetchPage(int upper, int take, int count) override
    {
        rows = m_store.ReadHistoryPage(m_filter, upper, take, count).size();
    }
    qsizetype rows = 0;

private:
    OrderStore& m_store;
    QString m_filter;
};

// One history page load: the count and sums, then the first, middle or last
// page. A load counts afresh (opening the window, a new filter); a jump keeps
// the count the list already has (paging while nothing changed).
void historyPage(benchmark::State& state, const QString& filter, int whichPage, bool jump)
{
    const int count = OrderStore(orders()).CountHistory(filter).count;
    const int middle = (PagedListing::PageCountFor(count) + 1) / 2;
    auto store = std::make_unique<OrderStore>(orders());
    qsizetype rows = 0;
    for (auto _ : state) {
        if (!jump)
            store = std::make_unique<OrderStore>(orders());
        StorePages pages(*store, filter);
        PagedListing listing(pages);
        int requested = whichPage == 0 ? 1 : whichPage == 1 ? middle : -1;
        listing.Load(requested);
        rows = pages.rows;
        if (rows == 0) {
            state.SkipWithError("page");
            return;
        }
    }
    state.counters["rows"] = rows;
    state.counters["orders"] = count;
}

const char* const pageNames[] = {"first", "middle", "last"};

void registerHistory()
{
    const std::pair<const char*, QString> filters[] = {
        {"all", QString()},
        {"day", u8(" and 时间>cdate('2022年6月15日') and 时间<=cdate('2022年6月16日')")},
        {"customer", u8(" and 电话 = '13810012345'")},
        {"delivery", u8(" and 地址 <> ''")},
        {"sevenYears", u8(" and 时间>cdate('2019年1月1日') and 时间<=cdate('2026年1月1日')")},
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
    bool ready = CopyGeneratedOrders(dir.path());
};
WritableOrders& writable()
{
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
    Database db;
    if (!db.open(writable().dir.path() + QStringLiteral("/data/data.mdb"))) {
        state.SkipWithError("open");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        const QString number = QString::number(++n);
        const QString time = u8("2026-01-01 10:") + QString::number(n / 60 % 60) + u8(":") + QString::number(n % 60);
        Transaction t(db);
        db.execute(u8("insert into 存单 (编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,桌号,电话,姓名,地址,是否结算,备注) values (")
                   + number + u8(",'微信点餐','白云快餐','") + time + u8("','',0,0,54,'现金',54,54,'','13810012345','顾客','幸福路','1','')"));
        db.openQuery(u8("Select * from 存单 where 时间=#") + time + u8("# and 编号=") + number);
        const QString id = db.text(u8("ID"));
        db.closeQuery();
        for (int line = 0; line < 5; ++line)
            db.execute(u8("insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values (") + id + u8(",'") + time
                       + u8("','红烧排骨饭',1,'份',18)"));
        db.openQuery(u8("Select * from 客户 where 电话='13810012345'"));
        const int count = db.integer(u8("订餐次数"));
        db.closeQuery();
        db.execute(u8("update 客户 set 最近订餐日期 = '") + time + u8("',订餐次数 =") + QString::number(count % 30000 + 1)
                   + u8(" where 电话 = '13810012345'"));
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
        auto program = Program::Start(writable().dir.path());
        if (!program) {
            state.SkipWithError("start");
            return;
        }
    }
}
BENCHMARK(BM_StartupToFilledFormMillionOrders)->Unit(benchmark::kMillisecond);

// A year of sample orders: about 3,900 orders and 5,000 lines.
struct SampleRow {
    QString time;
    int number;
    double total;
    QVector<std::pair<int, int>> lines; // item, quantity
};
const QVector<SampleRow>& sampleYear()
{
    static QVector<SampleRow> rows;
    if (rows.isEmpty()) {
        std::mt19937 random(7);
        const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
        for (int i = 0; i < 3900; ++i) {
            SampleRow row;
            row.time = start.addSecs(qint64(i) * 8086).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            row.number = i % 11 + 1;
            const int lines = i % 39 < 11 ? 2 : 1; // 5,000 lines in all
            for (int l = 0; l < lines; ++l)
                row.lines.append({static_cast<int>(random() % 20), 1 + static_cast<int>(random() % 3)});
            row.total = 0;
            for (const auto& [item, quantity] : row.lines)
                row.total += order_generator::items[item].price * quantity;
            rows.append(row);
        }
    }
    return rows;
}

void BM_SampleYearThroughDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<BenchDataFolder>();
        Database& db = folder->db;
        state.ResumeTiming();
        Transaction t(db);
        for (const SampleRow& row : sampleYear()) {
            db.execute(u8("insert into 存单 (编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,桌号,电话,姓名,地址,是否结算,备注) values (")
                       + QString::number(row.number) + u8(",'微信点餐','白云快餐','") + row.time + u8("','',0,0,")
                       + numberToText(row.total) + u8(",'现金',") + numberToText(row.total) + u8(",") + numberToText(row.total)
                       + u8(",'','','','','1','')"));
            const QString id = QString::number(db.lastInsertId());
            for (const auto& [item, quantity] : row.lines) {
                const auto& it = order_generator::items[item];
                db.execute(u8("insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values (") + id + u8(",'") + row.time
                           + u8("','") + u8(it.name) + u8("',") + QString::number(quantity) + u8(",'") + u8(it.unit)
                           + u8("',") + numberToText(it.price * quantity) + u8(")"));
            }
        }
        if (!t.commit())
            state.SkipWithError("commit");
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SampleYearThroughDatabase)->Unit(benchmark::kMillisecond);

void BM_SampleYearRawSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<BenchDataFolder>();
        const QString path = folder->db.path();
        folder->db.close();
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        state.ResumeTiming();
        sqlite3_exec(db, "PRAGMA synchronous=FULL; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* order = nullptr;
        sqlite3_stmt* line = nullptr;
        sqlite3_prepare_v2(db,
                           "insert into 存单 (编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,桌号,电话,"
                           "姓名,地址,是否结算,备注) values (?1,'微信点餐','白云快餐',?2,'',0,0,?3,'现金',?3,?3,'','','','',1,'')",
                           -1, &order, nullptr);
        sqlite3_prepare_v2(db, "insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values (?1,?2,?3,?4,?5,?6)", -1,
                           &line, nullptr);
        for (const SampleRow& row : sampleYear()) {
            const QByteArray time = row.time.toUtf8();
            sqlite3_bind_int(order, 1, row.number);
            sqlite3_bind_text(order, 2, time.constData(), static_cast<int>(time.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(order, 3, row.total);
            sqlite3_step(order);
            sqlite3_reset(order);
            const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
            for (const auto& [item, quantity] : row.lines) {
                const auto& it = order_generator::items[item];
                sqlite3_bind_int64(line, 1, id);
                sqlite3_bind_text(line, 2, time.constData(), static_cast<int>(time.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(line, 3, it.name, -1, SQLITE_STATIC);
                sqlite3_bind_double(line, 4, quantity);
                sqlite3_bind_text(line, 5, it.unit, -1, SQLITE_STATIC);
                sqlite3_bind_double(line, 6, it.price * quantity);
                sqlite3_step(line);
                sqlite3_reset(line);
            }
        }
        sqlite3_finalize(order);
        sqlite3_finalize(line);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SampleYearRawSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    registerHistory();
    return RunQtBenchmarks(argc, argv);
}
