#pragma once

#include <QString>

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
