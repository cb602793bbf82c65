// Backups of a million orders: the time of a backup and of a restore, the
// backup's size compressed and not, and how long a settle waits while a
// backup runs beside the shift compared with one without.
#include "BenchSupport.h"
#include "OrderGenerator.h"

#include "backup/BackupService.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// A writable copy of the generated database, made once per run.
struct WritableOrders {
    QTemporaryDir dir;
    bool ready = CopyGeneratedOrders(dir.path());
    Database db;
    Database& open()
    {
        AppPaths::setProgramDir(dir.path());
        if (!db.isOpen())
            db.open(dir.path() + u8("/data/data.mdb"));
        return db;
    }
};
WritableOrders& writable()
{
    static WritableOrders copy;
    return copy;
}

BackupFolders folders() { return {writable().dir.path() + u8("/data/备份"), QString()}; }

// A settle's statements: the order, five lines, committed.
void settle(Database& db, int n)
{
    const QString time = u8("2026-01-01 10:") + QString::number(n / 60 % 60) + u8(":") + QString::number(n % 60);
    Transaction t(db);
    db.execute(u8("insert into 存单 (编号,票头,店铺名称,时间,合计,支付方式,已付,实付,电话,是否结算,备注) values (")
               + QString::number(n) + u8(",'微信点餐','白云快餐','") + time + u8("',54,'现金',54,54,'13810012345','1','')"));
    const QString id = QString::number(db.lastInsertId());
    for (int line = 0; line < 5; ++line)
        db.execute(u8("insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values (") + id + u8(",'") + time
                   + u8("','红烧排骨饭',1,'份',18)"));
    t.commit();
}

double elapsedMs(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

} // namespace

void BM_BackupMillionOrders(benchmark::State& state)
{
    if (!writable().ready) {
        state.SkipWithError("copy");
        return;
    }
    Database& db = writable().open();
    BackupOutcome outcome;
    for (auto _ : state)
        outcome = BackUpNow(db, folders(), BackupKind::Regular);
    if (!outcome.ok) {
        state.SkipWithError(outcome.error.toStdString().c_str());
        return;
    }
    state.counters["database_MB"] = outcome.record.databaseSize / 1e6;
    state.counters["compressed_MB"] = outcome.record.size / 1e6;
    state.counters["ratio"] = double(outcome.record.databaseSize) / double(outcome.record.size);
}
BENCHMARK(BM_BackupMillionOrders)->Unit(benchmark::kSecond)->Iterations(1);

// Includes the backup of the database as it was, which a restore makes first.
void BM_RestoreMillionOrders(benchmark::State& state)
{
    if (!writable().ready) {
        state.SkipWithError("copy");
        return;
    }
    Database& db = writable().open();
    const QList<BackupRecord> backups = ListBackups(folders().main);
    if (backups.isEmpty()) {
        state.SkipWithError("no backup: run BM_BackupMillionOrders first");
        return;
    }
    RestoreOutcome outcome;
    for (auto _ : state)
        outcome = RestoreBackup(db, folders(), backups.last().file, writable().dir.path(), AppPaths::iniPath());
    if (!outcome.ok)
        state.SkipWithError(outcome.error.toStdString().c_str());
}
BENCHMARK(BM_RestoreMillionOrders)->Unit(benchmark::kSecond)->Iterations(1);

// Settles one after another while a backup is stepped between them, as the
// event loop interleaves them: the longest settle plus the step it waited
// for, against the longest settle alone.
void BM_SettleDuringBackup(benchmark::State& state)
{
    if (!writable().ready) {
        state.SkipWithError("copy");
        return;
    }
    Database& db = writable().open();
    int n = 0;
    double alone = 0;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        timer.start();
        settle(db, ++n);
        alone = std::max(alone, elapsedMs(timer));
    }
    double during = 0;
    double longestStep = 0;
    int settles = 0;
    for (auto _ : state) {
        BackupRun run(db, folders(), BackupKind::Regular);
        if (!run.start()) {
            state.SkipWithError("start");
            return;
        }
        for (bool more = true; more;) {
            QElapsedTimer timer;
            timer.start();
            more = run.step();
            const double step = elapsedMs(timer);
            longestStep = std::max(longestStep, step);
            // Every tenth step a settle arrives and waits for the step under way.
            if (++settles % 10 == 0) {
                timer.restart();
                settle(db, ++n);
                during = std::max(during, step + elapsedMs(timer));
            }
        }
        run.takeSourceFigures();
        run.finish();
        if (!run.outcome().ok)
            state.SkipWithError(run.outcome().error.toStdString().c_str());
    }
    state.counters["longest_settle_alone_ms"] = alone;
    state.counters["longest_settle_during_ms"] = during;
    state.counters["longest_step_ms"] = longestStep;
}
BENCHMARK(BM_SettleDuringBackup)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
