#pragma once

#include <QLoggingCategory>

// One logging category per subsystem, "marovell.<folder>". Each is quiet
// below warnings until --verbose or QT_LOGGING_RULES asks for more; warnings
// and worse also reach the rotating log file (WarningLog).
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcBackup)
Q_DECLARE_LOGGING_CATEGORY(lcCustomers)
Q_DECLARE_LOGGING_CATEGORY(lcHistory)
Q_DECLARE_LOGGING_CATEGORY(lcOrder)
Q_DECLARE_LOGGING_CATEGORY(lcPrinting)
Q_DECLARE_LOGGING_CATEGORY(lcReceipt)
Q_DECLARE_LOGGING_CATEGORY(lcReference)
Q_DECLARE_LOGGING_CATEGORY(lcReports)
// Storage failures that are shown to the operator or deliberately ignored are
// logged here with their reason, so a support log tells what went wrong.
Q_DECLARE_LOGGING_CATEGORY(lcStorage)
