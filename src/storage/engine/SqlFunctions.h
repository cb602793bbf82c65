#pragma once

struct sqlite3;

// The functions the translated statements call: jet_cdate(text) and
// jet_format(time, pattern) as Jet's cdate() and format(), and
// jet_coerce(value, kind, length, column), which applies a column's rule to a
// computed value (see ColumnRules.h). They live on the connection only: no
// table, index or trigger refers to them, so other tools read the file as is.
void registerJetFunctions(sqlite3* db);
