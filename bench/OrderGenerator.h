#pragma once

#include "common/AppPaths.h"
#include "storage/Schema.h"
#include "storage/engine/Database.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <sqlite3.h>

#include <cstdio>
#include <iterator>
#include <random>

// The first and the last year of the generated orders.
inline constexpr int kGeneratedFirstYear = 2019;
inline constexpr int kGeneratedLastYear = 2025;
// Raised whenever the generated rows change, so no cached copy is reused.
inline constexpr int kGeneratorVersion = 6;

// A program folder whose data/data.mdb holds generated orders: `orders`
// orders with five lines each over the seven years 2019-2025 (times rising
// with the ID, about 30% delivery orders with a telephone and address) and
// 100,000 customers. Built once, in one transaction with prepared
// statements, and kept under the system's temporary folder, so later runs
// and other benchmarks reuse it. Read-only use: copy it before writing.
inline QString GeneratedOrdersFolder(int orders = 1000000);

// Copies the generated folder's database into `programDir`/data, for benchmarks that write.
inline bool CopyGeneratedOrders(const QString& programDir, int orders = 1000000);



namespace order_generator {

struct Item {
    const char* name;
    double price;
    const char* unit;
};

inline const Item items[] = {
    {"红烧排骨饭", 18, "份"}, {"茄子豆角", 14, "份"}, {"西红柿炒蛋", 13, "份"}, {"金针菇肉片", 16, "份"},
    {"白菜肉水饺", 15.5, "份"}, {"香菇猪肉水饺", 16, "碗"}, {"大葱猪肉水饺", 16, "份"}, {"攸县香干", 14, "份"},
    {"毛豆肉片", 15, "份"}, {"莴笋腊肉", 16, "份"}, {"芹菜香干", 15, "份"}, {"支竹焖鸭", 18, "份"},
    {"火腿双蛋", 14, "份"}, {"红烧鱼块", 16, "份"}, {"酸菜鱼", 16, "份"}, {"花菜肉片", 15, "碗"},
    {"雪花纯生", 8, "瓶"}, {"青岛纯生", 8, "瓶"}, {"王老吉", 3.5, "瓶"}, {"空心菜", 18, "份"},
};

inline constexpr int customers = 100000;
inline constexpr int linesPerOrder = 5;

inline bool ok(sqlite3* db, int rc, const char* what)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    std::fprintf(stderr, "generator: %s: %s\n", what, sqlite3_errmsg(db));
    return false;
}

inline void bindText(sqlite3_stmt* s, int i, const QByteArray& text)
{
    sqlite3_bind_text(s, i, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

inline QByteArray telephone(int customer) { return QByteArray("138") + QByteArray::number(10000000 + customer); }

inline bool fill(sqlite3* db, int orders)
{
    // Indexes are built after the rows: sorting once is far faster than
    // keeping them in order row by row.
    QList<QByteArray> indexSql;
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "select name, sql from sqlite_master where type='index' and sql is not null", -1, &s,
                           nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            indexSql << reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            const QByteArray drop = QByteArray("DROP INDEX \"")
                + reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) + '"';
            indexSql.last().prepend(drop + ";");
        }
        sqlite3_finalize(s);
    }
    // No journal and no syncing while filling; a large page cache and sorting
    // in memory for the index builds.
    if (!ok(db,
            sqlite3_exec(db,
                         "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-524288;"
                         "PRAGMA temp_store=MEMORY; BEGIN",
                         nullptr, nullptr, nullptr),
            "begin"))
        return false;
    for (const QByteArray& sql : indexSql)
        sqlite3_exec(db, sql.left(sql.indexOf(';')).constData(), nullptr, nullptr, nullptr);

    sqlite3_stmt* order = nullptr;
    sqlite3_stmt* line = nullptr;
    sqlite3_stmt* customer = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into 存单 (ID,编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,"
                       "桌号,电话,姓名,地址,是否结算,备注) values (?1,?2,'微信点餐','白云快餐',?3,'',0,0,?4,'现金',?4,?4,"
                       "'',?5,?6,?7,1,'')",
                       -1, &order, nullptr);
    sqlite3_prepare_v2(db, "insert into 存单详单 (存单ID,销售时间,菜名,数量,单位,小计) values (?1,?2,?3,?4,?5,?6)", -1,
                       &line, nullptr);
    sqlite3_prepare_v2(db,
                       "insert into 客户 (电话,姓名,地址,最近订餐日期,订餐次数) values (?1,?2,?3,'2025-12-31 12:00:00',?4)",
                       -1, &customer, nullptr);
    std::mt19937 random(20261211);
    const QDate first(kGeneratedFirstYear, 1, 1);
    const qint64 days = first.daysTo(QDate(kGeneratedLastYear, 12, 31)) + 1;
    const double secondsPerOrder = static_cast<double>(days) * 86400.0 / orders;
    const QDateTime start(first, QTime(0, 0));
    int number = 0;
    QDate day;
    bool good = order && line && customer;
    for (int id = 1; good && id <= orders; ++id) {
        const QDateTime time = start.addSecs(static_cast<qint64>((id - 0.5) * secondsPerOrder));
        if (time.date() != day) {
            day = time.date();
            number = 0;
        }
        const QByteArray stamp = time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        double total = 0;
        for (int l = 0; l < linesPerOrder; ++l) {
            const Item& item = items[random() % std::size(items)];
            const int quantity = 1 + static_cast<int>(random() % 3);
            const double amount = item.price * quantity;
            total += amount;
            sqlite3_bind_int(line, 1, id);
            bindText(line, 2, stamp);
            sqlite3_bind_text(line, 3, item.name, -1, SQLITE_STATIC);
            sqlite3_bind_double(line, 4, quantity);
            sqlite3_bind_text(line, 5, item.unit, -1, SQLITE_STATIC);
            sqlite3_bind_double(line, 6, amount);
            good = good && ok(db, sqlite3_step(line), "line");
            sqlite3_reset(line);
        }
        const bool delivery = random() % 10 < 3;
        const int who = static_cast<int>(random() % customers);
        sqlite3_bind_int(order, 1, id);
        sqlite3_bind_int(order, 2, ++number);
        bindText(order, 3, stamp);
        sqlite3_bind_double(order, 4, total);
        bindText(order, 5, delivery ? telephone(who) : QByteArray());
        bindText(order, 6, delivery ? QByteArray("顾客") + QByteArray::number(who) : QByteArray());
        bindText(order, 7, delivery ? QByteArray("幸福路") + QByteArray::number(who % 500) + "号" : QByteArray());
        good = good && ok(db, sqlite3_step(order), "order");
        sqlite3_reset(order);
    }
    for (int c = 0; good && c < customers; ++c) {
        bindText(customer, 1, telephone(c));
        bindText(customer, 2, QByteArray("顾客") + QByteArray::number(c));
        bindText(customer, 3, QByteArray("幸福路") + QByteArray::number(c % 500) + "号");
        sqlite3_bind_int(customer, 4, 1 + c % 20);
        good = ok(db, sqlite3_step(customer), "customer");
        sqlite3_reset(customer);
    }
    sqlite3_finalize(order);
    sqlite3_finalize(line);
    sqlite3_finalize(customer);
    for (const QByteArray& sql : indexSql)
        good = good && ok(db, sqlite3_exec(db, sql.mid(sql.indexOf(';') + 1).constData(), nullptr, nullptr, nullptr),
                          "index");
    // No ANALYZE: the program never runs it, so the benchmarks see the plans a shop's file gets.
    good = good && ok(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), "commit");
    return good;
}

} // namespace order_generator

inline QString GeneratedOrdersFolder(int orders)
{
    using namespace order_generator;
    const QString folder = QDir::tempPath() + QStringLiteral("/marovell-bench-orders-") + QString::number(orders)
        + QStringLiteral("-v") + QString::number(kGeneratorVersion);
    const QString done = folder + QStringLiteral("/complete");
    if (QFile::exists(done))
        return folder;
    QDir(folder).removeRecursively();
    {
        // The program's own first start: template, migrations and indexes.
        Database db;
        if (OpenAndMigrateDatabase(db, folder, folder + QStringLiteral("/配置文件.ini")).result
            != DatabaseOpenResult::Opened) {
            std::fprintf(stderr, "generator: cannot create the database: %s\n", qPrintable(db.lastError()));
            return {};
        }
    }
    sqlite3* db = nullptr;
    const QByteArray path = (folder + QStringLiteral("/data/data.mdb")).toUtf8();
    const bool filled = sqlite3_open(path.constData(), &db) == SQLITE_OK && fill(db, orders);
    sqlite3_close(db);
    if (!filled)
        return {};
    QFile marker(done);
    marker.open(QIODevice::WriteOnly);
    return folder;
}

inline bool CopyGeneratedOrders(const QString& programDir, int orders)
{
    const QString source = GeneratedOrdersFolder(orders);
    if (source.isEmpty() || !QDir().mkpath(programDir + QStringLiteral("/data")))
        return false;
    const QString target = programDir + QStringLiteral("/data/data.mdb");
    QFile::remove(target);
    return QFile::copy(source + QStringLiteral("/data/data.mdb"), target);
}
