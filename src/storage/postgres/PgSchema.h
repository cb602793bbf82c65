#pragma once

#include <QString>

class PgConnection;

// Brings the shop's database on the server up to date, as OpenAndMigrate-
// Database does for the file: an empty database gets the template's tables
// and rows in their current column types, then our numbered schema steps it
// has not had (counted in the table marovell_schema), then the default
// settings. Several tills starting at once wait for each other. False when
// a statement failed; *decimals is the setting 小数位数 afterwards.
bool PreparePostgresShop(PgConnection& db, const QString& iniPath, int* decimals = nullptr);

// PostgreSQL text of the template's tables, indexes and rows, with the
// functions and types the translated statements use.
QString PostgresTemplateScript();

// Rows inserted with their IDs (the template's, a copied shop's): the IDs of
// new rows continue after the highest.
QString PostgresIdentityScript();
