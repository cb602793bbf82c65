#pragma once

#include "storage/IdTally.h"

struct sqlite3;

// Registers id_tally() on the connection; each call leaves its tally in `last`.
void registerIdTally(sqlite3* db, IdTally* last);
