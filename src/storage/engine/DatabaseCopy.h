#pragma once

#include <QString>

class Database;

// Writes a consistent copy of the open database to `path`. The copy is made
// under a temporary name beside it (path + ".part"), checked (it opens,
// passes quick_check and holds as many orders as the database), flushed to
// the disk and only then renamed into place, replacing whatever stood at
// `path`. False, and nothing left behind, when a step fails; a kill half-way
// leaves only the temporary file (and its journal), which the next copy removes.
bool CopyDatabase(Database& db, const QString& path);

// Whether `path` holds a sound copy: it opens, passes quick_check and its
// orders can be counted. A copy kept from earlier is trusted only then (its
// orders may rightly be fewer than the database's by now).
bool IsSoundCopy(const QString& path);
