#pragma once

#include "storage/StorageFailure.h"

// The kind of an SQLite result code (extended or primary).
StorageFailure StorageFailureOf(int sqliteCode);
