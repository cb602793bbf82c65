#pragma once

#include <QString>

class Database;

// Writes a consistent copy of the open database to `path`, which must not
// exist yet. False, and no file left behind, when it could not be written.
bool CopyDatabase(Database& db, const QString& path);
