#pragma once

#include "storage/StorageFailure.h"

#include <QString>
#include <functional>

#include <vector>

class Database;

enum class DatabaseOpenResult { Opened, FileNotWritable, CannotOpen };

struct DatabaseStartup {
    DatabaseOpenResult result = DatabaseOpenResult::CannotOpen;
    int quantityDecimals = 0; // the setting 小数位数 after the migrations
    StorageFailure failure = StorageFailure::None; // why it could not be opened, Other when unknown
};

// Opens <programDir>/data/data.mdb, creating the folder and the file from the
// built-in template when missing, and brings it up to date: the 备注 column,
// the default settings, the column migrations keyed by 数据库版本 and our
// own numbered steps keyed by the file's user_version (the indexes the
// history and the reports read through). A file that is not ours
// is left exactly as it was; an existing file is backed up before anything
// in it changes (see SetSchemaChangeBackup).
DatabaseStartup OpenAndMigrateDatabase(Database& db, const QString& programDir, const QString& iniPath);

// True when every table of the template is in the open file with its
// columns (the migrated column types may be either the old or the new one).
bool IsOurDatabase(Database& db);

// Our own schema steps beyond the template, in order (see Schema.cpp): the
// same statements serve every backend.
const std::vector<std::vector<const char*>>& OwnSchemaSteps();

// The built-in template's script: tables, indexes and sample rows, in the
// column types of the first release.
QString TemplateSchemaScript();

// The backup taken of an existing database before a schema change changes
// it. Start-up sets the program's checked backup here; storage cannot reach
// it itself, as the backups sit a tier above. Unset (storage on its own),
// the file is copied beside itself as data.mdb.bak-<version>-<date>.
// Returns whether a good backup was made.
using SchemaChangeBackup = std::function<bool(Database& db)>;
void SetSchemaChangeBackup(SchemaChangeBackup backup);
