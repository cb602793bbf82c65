/*
 * Defines the backup logging category, which shows warnings and above by default.
 */
#include "backup/BackupLog.h"

Q_LOGGING_CATEGORY(lcBackup, "marovell.backup", QtWarningMsg)
