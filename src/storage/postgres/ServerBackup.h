#pragma once

#include "storage/DatabaseBackup.h"

#include <QString>
#include <memory>

class PgConnection;

// A server shop's backup: its tables read in one snapshot of the server (a
// read-only, repeatable-read transaction on a connection of its own, so the
// tills go on settling meanwhile) and written into a new shop file at `path`,
// some rows a step. Each table's count and sums are checked against the
// snapshot once it is copied; the figures the copy must match are the
// snapshot's (sourceFigures()). Nothing, with `error` set, when the copy
// cannot start.
std::unique_ptr<PageCopy> StartServerCopy(PgConnection& db, const QString& path, QString* error);

// How many other connections of this program are on the database of `db`
// (other tills, the office computer; not a backup's own connection), after
// up to a second for connections just closed to leave; -1 when the server
// cannot tell.
int OtherTillsConnected(PgConnection& db);

// Replaces the server shop's tables with those of the shop file `file` in
// one transaction: every table emptied and copied, counts and sums checked,
// then committed, so any failure leaves the server as it was. The day's
// order-number counters start again from the restored orders. Empty on
// success, else why.
QString ReplaceServerShop(PgConnection& db, const QString& file);
