#pragma once

#include "storage/engine/ColumnRules.h"

#include <QString>
#include <QVector>

class Connection;

// A shop named on the command line: a server database (postgresql:// URI,
// key=value connection text) or a data folder, as --data-dir names it.
bool IsServerDatabase(const QString& name);

struct ShopCopyResult {
    bool ok = false;
    QString report; // what was copied and checked, or why nothing was
};

// Copies every table of the shop `from` into the shop `to`, either of them
// a data folder or a server database (created when new), in one
// transaction, then checks that the count of rows and the sums of every
// numeric column of every table match. Refuses a target already holding
// orders, and a data folder without a database as source.
ShopCopyResult CopyShop(const QString& from, const QString& to);

// The pieces of the copy, for copies that run otherwise (a server shop's
// backup into a file, stepped; a restore from a file into the server).

struct ShopColumn {
    QString name;
    ColumnKind kind; // as the target stores it
};
struct ShopTable {
    QString name;
    QVector<ShopColumn> columns;
};

// The shop's tables with the columns `source` holds now (those our schema
// steps added included), as `target` stores them. Nothing, with `error` set,
// when a table or column of the source is missing in the target: a copy
// never drops a column silently.
QVector<ShopTable> ShopTablesOf(Connection& source, Connection& target, QString* error);

// The select that reads `table`'s columns in their order.
QString ShopTableSelect(const ShopTable& table);

// Inserts every row of the query open on `source` (ShopTableSelect's
// columns) into `target`, then closes the query.
bool InsertShopRows(Connection& source, Connection& target, const ShopTable& table, QString* error);

// Replaces the rows of `table` in `target` with those of `source`.
bool CopyShopTable(Connection& source, Connection& target, const ShopTable& table, QString* error);

// Compares the count of rows and the sum of every numeric column of `table`
// on both sides: empty when they match, else which figure differs. *rows is
// the target's count.
QString CompareShopTable(Connection& source, Connection& target, const ShopTable& table, qint64* rows = nullptr);
