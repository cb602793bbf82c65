#pragma once

#include "OrderGenerator.h"

#include "storage/postgres/PgConnection.h"
#include "storage/postgres/PgSchema.h"

#include <libpq-fe.h>

// The server the PostgreSQL benchmarks run on: MAROVELL_BENCH_PG, else the
// tests' MAROVELL_TEST_PG; empty when neither is set.
inline QString BenchServerUri()
{
    const QString bench = qEnvironmentVariable("MAROVELL_BENCH_PG");
    return bench.isEmpty() ? qEnvironmentVariable("MAROVELL_TEST_PG") : bench;
}

// The benchmarks' own statements may run far longer than a till would wait.
inline constexpr PgTimeLimits kBenchTimeLimits{5, 3600};

// The schema on the server `uri` holding the generated orders of
// GeneratedOrdersFolder(orders): a shop prepared as a first start prepares
// it, then the orders, their lines and the customers copied in from the
// generated file with COPY, in one transaction, and vacuumed and analysed as
// the server's autovacuum would after such a load. Named by the generator's
// version and the size, and kept across runs: reused when its counts match.
// Orders a benchmark added (IDs above `orders`) are removed first. Empty,
// with the reason on stderr, when it cannot be made.
inline QString PgGeneratedOrdersSchema(const QString& uri, int orders = 1000000);

// Removes what settling on the generated shop added: the orders above the
// generated ones, their lines, the day counters and the new customers.
inline bool RemoveBenchOrders(PgConnection& db, int orders);



namespace pg_generated_orders {

inline bool fail(const char* what, const QString& why)
{
    std::fprintf(stderr, "PostgreSQL orders: %s: %s\n", what, qPrintable(why));
    return false;
}

// A field in COPY's text format.
inline void appendField(QByteArray& out, sqlite3_stmt* row, int column)
{
    if (sqlite3_column_type(row, column) == SQLITE_NULL) {
        out += "\\N";
        return;
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    const int size = sqlite3_column_bytes(row, column);
    for (int i = 0; i < size; ++i) {
        switch (text[i]) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += text[i];
        }
    }
}

// Every row of `table` in the file, into the same columns on the server.
inline bool copyTable(sqlite3* file, PgConnection& server, const QString& table)
{
    if (!server.runNative(QStringLiteral("select column_name from information_schema.columns where table_schema = "
                                         "current_schema() and table_name = $1 order by ordinal_position"),
                          {table}))
        return fail("columns", server.lastError());
    QStringList columns;
    for (; !server.atEnd(); server.moveNext())
        columns << u'"' + server.text(0) + u'"';
    server.closeQuery();
    const QString list = columns.join(u',');
    if (!server.executeScript(QStringLiteral("delete from ") + table))
        return fail("delete", server.lastError());

    sqlite3_stmt* row = nullptr;
    const QByteArray select = (QStringLiteral("select ") + list + QStringLiteral(" from ") + table).toUtf8();
    if (sqlite3_prepare_v2(file, select.constData(), -1, &row, nullptr) != SQLITE_OK)
        return fail("select", QString::fromUtf8(sqlite3_errmsg(file)));
    pg_conn* conn = server.handle();
    const QByteArray copy = (QStringLiteral("copy ") + table + QStringLiteral(" (") + list
                             + QStringLiteral(") from stdin")).toUtf8();
    PGresult* started = PQexec(conn, copy.constData());
    const bool copying = PQresultStatus(started) == PGRES_COPY_IN;
    PQclear(started);
    if (!copying) {
        sqlite3_finalize(row);
        return fail("copy", QString::fromUtf8(PQerrorMessage(conn)));
    }
    QByteArray buffer;
    bool sent = true;
    const int count = sqlite3_column_count(row);
    while (sent && sqlite3_step(row) == SQLITE_ROW) {
        for (int c = 0; c < count; ++c) {
            if (c > 0)
                buffer += '\t';
            appendField(buffer, row, c);
        }
        buffer += '\n';
        if (buffer.size() > (1 << 20)) {
            sent = PQputCopyData(conn, buffer.constData(), int(buffer.size())) == 1;
            buffer.clear();
        }
    }
    sqlite3_finalize(row);
    sent = sent && PQputCopyData(conn, buffer.constData(), int(buffer.size())) == 1;
    sent = PQputCopyEnd(conn, sent ? nullptr : "the rows could not be sent") == 1 && sent;
    bool done = sent;
    while (PGresult* result = PQgetResult(conn)) {
        done = done && PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    return done || fail("copy", QString::fromUtf8(PQerrorMessage(conn)));
}

inline bool load(const QString& uri, const QString& schema, const QString& folder)
{
    {
        PgConnection admin;
        if (!admin.open(uri, kBenchTimeLimits)
            || !admin.executeScript(QStringLiteral("drop schema if exists ") + schema
                                    + QStringLiteral(" cascade; create schema ") + schema))
            return fail("schema", admin.lastError());
    }
    PgConnection server;
    if (!server.open(uri, kBenchTimeLimits, schema)
        || !PreparePostgresShop(server, folder + QStringLiteral("/配置文件.ini")))
        return fail("prepare", server.lastError());
    sqlite3* file = nullptr;
    const QByteArray path = (folder + QStringLiteral("/data/data.mdb")).toUtf8();
    bool good = sqlite3_open_v2(path.constData(), &file, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    good = good && server.begin();
    for (const char* table : {"存单", "存单详单", "客户"})
        good = good && copyTable(file, server, QString::fromUtf8(table));
    sqlite3_close(file);
    good = good && server.executeScript(PostgresIdentityScript()) && server.commit();
    if (!good) {
        server.rollback();
        return fail("load", server.lastError());
    }
    return server.executeScript(QStringLiteral("vacuum analyze")) || fail("vacuum", server.lastError());
}

} // namespace pg_generated_orders

inline bool RemoveBenchOrders(PgConnection& db, int orders)
{
    const QString above = QString::number(orders);
    return db.executeScript(QStringLiteral("delete from 存单详单 where 存单id > ") + above
                            + QStringLiteral("; delete from 存单 where id > ") + above
                            + QStringLiteral("; delete from marovell_day_numbers; delete from 客户 where id > ")
                            + QString::number(order_generator::customers) + QStringLiteral("; ")
                            + PostgresIdentityScript());
}

inline QString PgGeneratedOrdersSchema(const QString& uri, int orders)
{
    using namespace pg_generated_orders;
    const QString schema = QStringLiteral("bench_orders_%1_v%2").arg(orders).arg(kGeneratorVersion);
    const QString folder = GeneratedOrdersFolder(orders);
    if (folder.isEmpty())
        return {};
    PgConnection db;
    if (!db.open(uri, kBenchTimeLimits)) {
        fail("connect", db.lastError());
        return {};
    }
    const QString lines = QString::number(qint64(orders) * order_generator::linesPerOrder);
    const QString counts =
        QStringLiteral("select (select count(*) from %1.存单) || '/' || (select count(*) from %1.存单详单)").arg(schema);
    const bool present =
        db.nativeFirstField(QStringLiteral("select count(*) from pg_namespace where nspname = '") + schema + u'\'')
            .value_or(QString())
        == u"1";
    if (present && db.open(uri, kBenchTimeLimits, schema) && RemoveBenchOrders(db, orders)
        && db.nativeFirstField(counts).value_or(QString()) == QString::number(orders) + u'/' + lines)
        return schema;
    std::fprintf(stderr, "copying %d generated orders into the server's schema %s\n", orders, qPrintable(schema));
    return load(uri, schema, folder) ? schema : QString();
}
