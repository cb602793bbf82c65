#pragma once

#include "storage/engine/JetTokens.h"
#include "storage/engine/JetTranslation.h"

// "alter table T alter column C type" (a column type change, run by the
// engine) and "alter table T add [column] C type" (SQLite's ADD COLUMN).
// False when the statement is neither.
bool translateJetAlter(const JetTokens& tokens, JetTranslation& result);

// The declared SQLite column type for a Jet type name: double → DOUBLE,
// single → SINGLE, short → SHORT, integer/long → INTEGER, datetime → DATETIME,
// bit/yesno → BIT, text(n)/varchar(n) → VARCHAR(n); others upper-cased.
QString jetDeclaredType(const QString& jetType);
