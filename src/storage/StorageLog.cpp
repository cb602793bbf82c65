#include "storage/StorageLog.h"

// Quiet below warnings unless switched on (--verbose, QT_LOGGING_RULES).
Q_LOGGING_CATEGORY(lcStorage, "marovell.storage", QtWarningMsg)
