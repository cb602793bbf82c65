#pragma once

#include "storage/engine/JetTokens.h"
#include "storage/engine/JetTranslator.h"

// "alter table T alter column C type" (a column type change, run by the
// engine) and "alter table T add [column] C type" (SQLite's ADD COLUMN).
// False when the statement is neither.
bool translateJetAlter(const JetTokens& tokens, JetTranslation& result);
