// A year of sample orders: through the real procedure (Database and the order
// store, one transaction, synchronous FULL), the same rows as statements
// through Database alone, and with raw prepared SQLite statements, side by
// side in one run.
#include "BenchSupport.h"

#include "common/Numbers.h"
#include "session/MenuCatalogue.h"
#include "sample/SampleSales.h"
#include "storage/SqlQuoting.h"
#include "storage/TableStore.h"

#include <QFile>
#include <sqlite3.h>

namespace {

// The same seed is passed to every WriteSampleSales call in this file.
constexpr quint32 kSeed = 20240307;

// Builds the procedure's inputs from the database: the catalogue's items, the table names and 50
// made-up customers. For i = 7 the customer is "7", 13800007, 顾客7, 幸福路7号.
SampleSalesInputs inputsOf(Database& db)
{
    SampleSalesInputs inputs;
    MenuCatalogue catalogue;
    catalogue.load(db);
    // names, units and prices are read at the same index, so units and prices must be at least as
    // long as names.
    for (qsizetype i = 0; i < catalogue.names.size(); ++i)
        inputs.items.append({catalogue.names[i], catalogue.units[i], catalogue.prices[i]});
    inputs.tables = TableStore(db).LoadTableList().names;
    for (int i = 0; i < 50; ++i) {
        const QString n = QString::number(i);
        inputs.customers.append({n, QStringLiteral("1380000") + n, QStringLiteral("顾客") + n,
                                 QStringLiteral("幸福路") + n + QStringLiteral("号")});
    }
    inputs.year = 2024;
    return inputs;
}

// A fresh copy of the template database for each run, so every run inserts
// into the same starting state.
struct FreshDatabase {
    BenchDataFolder folder;
    QString pristine;

    FreshDatabase()
    {
        pristine = folder.dir.filePath(QStringLiteral("pristine.mdb"));
        // Closed first, so the copy is taken of a closed database file.
        folder.db.close();
        QFile::copy(AppPaths::databasePath(), pristine);
    }
    QString reset()
    {
        // QFile::copy does not overwrite an existing file, so the working copy is removed before
        // the pristine one is copied back.
        QFile::remove(AppPaths::databasePath());
        QFile::copy(pristine, AppPaths::databasePath());
        return AppPaths::databasePath();
    }
};

void BM_SampleYearThroughProcedure(benchmark::State& state)
{
    FreshDatabase fresh;
    Database db;
    // Inputs are read once from a fresh copy. The loop then starts each run from another fresh
    // copy, outside the timing.
    db.open(fresh.reset());
    const SampleSalesInputs inputs = inputsOf(db);
    db.close();
    for (auto _ : state) {
        state.PauseTiming();
        db.open(fresh.reset());
        state.ResumeTiming();
        // The progress callback returns true for every value it is given.
        if (WriteSampleSales(db, inputs, kSeed, [](int) { return true; }) != SampleSalesResult::Stored)
            state.SkipWithError("the sample year was not stored");
        state.PauseTiming();
        // Untimed count of stored orders. If the query does not open, the empty text converts to
        // 0.
        state.counters["orders"] = QString(db.openQuery(QStringLiteral("select count(*) from 存单"))
                                               ? db.text(0) : QString()).toDouble();
        db.closeQuery();
        db.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SampleYearThroughProcedure)->Unit(benchmark::kMillisecond)->Iterations(3);

// lines holds the five stored values of each line after 存单ID, which serves only as the key to the
// owning order.
struct RawOrder {
    QVector<QVariant> header; // the 17 inserted columns
    QVector<QVector<QVariant>> lines;
};

// The rows the procedure stores, read back as stored values.
QVector<RawOrder> generatedRows()
{
    FreshDatabase fresh;
    Database db;
    db.open(fresh.reset());
    WriteSampleSales(db, inputsOf(db), kSeed, [](int) { return true; });
    db.close();

    // Read back with SQLite directly once Database has closed the file.
    sqlite3* raw = nullptr;
    sqlite3_open(AppPaths::databasePath().toUtf8().constData(), &raw);
    QVector<RawOrder> orders;
    QHash<qint64, int> indexOfId;
    // Column 0 is passed to row as the key. Every later column becomes a QVariant by its stored
    // type: integer as qint64, real as double, null as an invalid QVariant, anything else as UTF-8
    // text.
    const auto read = [&](const char* sql, const auto& row) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QVector<QVariant> values;
            for (int c = 1; c < sqlite3_column_count(st); ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: values.append(qint64(sqlite3_column_int64(st, c))); break;
                case SQLITE_FLOAT: values.append(sqlite3_column_double(st, c)); break;
                case SQLITE_NULL: values.append(QVariant()); break;
                default:
                    values.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
                }
            }
            row(sqlite3_column_int64(st, 0), values);
        }
        sqlite3_finalize(st);
    };
    read("select ID,编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,桌号,电话,姓名,地址,是否结算,备注 "
         "from 存单 order by ID",
         [&](qint64 id, const QVector<QVariant>& values) {
             // Maps each order ID to its position in orders, so lines read by the second query can
             // be attached to their order.
             indexOfId.insert(id, orders.size());
             orders.append({values, {}});
         });
    read("select 存单ID,销售时间,菜名,数量,单位,小计 from 存单详单 order by ID",
         [&](qint64 id, const QVector<QVariant>& values) { orders[indexOfId.value(id)].lines.append(values); });
    sqlite3_close(raw);
    return orders;
}

// Binds a value by the type it was read with, mirroring read's conversion.
void bind(sqlite3_stmt* st, int index, const QVariant& value)
{
    // Text is bound with SQLITE_TRANSIENT because the UTF-8 buffer is a temporary gone at the end
    // of the statement, so SQLite must keep its own copy.
    if (!value.isValid())
        sqlite3_bind_null(st, index);
    else if (value.typeId() == QMetaType::LongLong)
        sqlite3_bind_int64(st, index, value.toLongLong());
    else if (value.typeId() == QMetaType::Double)
        sqlite3_bind_double(st, index, value.toDouble());
    else
        sqlite3_bind_text(st, index, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
}

// A stored value as a literal of a Jet statement.
QString literal(const QVariant& value)
{
    // Numbers of both types go through double and numberToText. Text is quoted by sqlLiteral. An
    // invalid value becomes null.
    if (!value.isValid())
        return QStringLiteral("null");
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double)
        return numberToText(value.toDouble());
    return sqlLiteral(value.toString());
}

// Joins the literals from index from onward with commas. Every call in this file passes 0.
QString literals(const QVector<QVariant>& values, qsizetype from)
{
    QStringList texts;
    for (qsizetype c = from; c < values.size(); ++c)
        texts << literal(values[c]);
    return texts.join(u',');
}

// The same rows as statements with their values written in, through
// Database::execute: the engine's own cost beside raw SQLite's.
void BM_SampleYearThroughDatabase(benchmark::State& state)
{
    // Generated once before timing, by running the procedure on its own fresh copy.
    const QVector<RawOrder> orders = generatedRows();
    FreshDatabase fresh;
    Database db;
    for (auto _ : state) {
        state.PauseTiming();
        db.open(fresh.reset());
        state.ResumeTiming();
        // All inserts of a run share one transaction, and a failed commit marks the run as
        // skipped.
        Transaction transaction(db);
        for (const RawOrder& order : orders) {
            db.execute(QStringLiteral("insert into 存单 (编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,"
                                      "桌号,电话,姓名,地址,是否结算,备注) values (")
                       + literals(order.header, 0) + u')');
            // The header values carry no ID, so each order gets a new one, and its lines use that
            // new ID.
            const QString id = QString::number(db.lastInsertId());
            for (const QVector<QVariant>& values : order.lines)
                db.execute(QStringLiteral("insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values (") + id + u','
                           + literals(values, 0) + u')');
        }
        if (!transaction.commit())
            state.SkipWithError("commit");
        state.PauseTiming();
        db.close();
        state.ResumeTiming();
    }
    state.counters["orders"] = double(orders.size());
}
BENCHMARK(BM_SampleYearThroughDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SampleYearRawSqlite(benchmark::State& state)
{
    // Same rows as BM_SampleYearThroughDatabase, inserted with prepared statements.
    const QVector<RawOrder> orders = generatedRows();
    FreshDatabase fresh;
    qint64 lines = 0;
    // Counted once, outside the timing, for the lines counter.
    for (const RawOrder& order : orders)
        lines += order.lines.size();
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* raw = nullptr;
        sqlite3_open(fresh.reset().toUtf8().constData(), &raw);
        // Set outside the timing, so the raw path commits with a delete journal and full sync.
        sqlite3_exec(raw, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_stmt* header = nullptr;
        sqlite3_stmt* line = nullptr;
        sqlite3_prepare_v2(raw,
                           "insert into 存单 (编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,"
                           "桌号,电话,姓名,地址,是否结算,备注) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                           -1, &header, nullptr);
        sqlite3_prepare_v2(raw, "insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values (?,?,?,?,?,?)", -1,
                           &line, nullptr);
        // One explicit transaction around all inserts, as in the other two benchmarks.
        sqlite3_exec(raw, "begin", nullptr, nullptr, nullptr);
        for (const RawOrder& order : orders) {
            // SQLite parameters start at 1, so header value c binds to parameter c + 1. In a line,
            // parameter 1 is the order ID and value c binds to c + 2; for example, the sale time
            // at index 0 goes to parameter 2.
            for (int c = 0; c < order.header.size(); ++c)
                bind(header, c + 1, order.header[c]);
            sqlite3_step(header);
            // Reset after each step, so one prepared statement serves every row.
            sqlite3_reset(header);
            // Read right after the header's step, so it is that order's new ID.
            const qint64 id = sqlite3_last_insert_rowid(raw);
            for (const QVector<QVariant>& values : order.lines) {
                sqlite3_bind_int64(line, 1, id);
                for (int c = 0; c < values.size(); ++c)
                    bind(line, c + 2, values[c]);
                sqlite3_step(line);
                sqlite3_reset(line);
            }
        }
        sqlite3_exec(raw, "commit", nullptr, nullptr, nullptr);
        // Finalizing is timed; only closing the connection is paused.
        sqlite3_finalize(header);
        sqlite3_finalize(line);
        state.PauseTiming();
        sqlite3_close(raw);
        state.ResumeTiming();
    }
    state.counters["orders"] = double(orders.size());
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_SampleYearRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
