#pragma once

#include "storage/engine/JetTranslation.h"

#include <QString>

// Jet (Access) SQL to SQLite SQL, one statement at a time. A pure function:
// nothing inside a string literal is changed, literals of statements that
// read or write rows become parameters, and constructs that SQLite would run
// with another meaning are refused.
//
// With `types`, a value expression assigned to a column that is not a plain
// literal is wrapped in jet_coerce(value, kind, length), so it obeys the same
// rules as a bound literal.
JetTranslation translateJet(const QString& jetStatement, const JetColumnTypes* types = nullptr);
