/*
 * Defines each category declared in the header; the third argument, QtWarningMsg, is the lowest
 * severity it lets through by default, which filter rules set later can override.
 */
#include "common/LogCategories.h"

Q_LOGGING_CATEGORY(lcApp, "marovell.app", QtWarningMsg)
Q_LOGGING_CATEGORY(lcBackup, "marovell.backup", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCustomers, "marovell.customers", QtWarningMsg)
Q_LOGGING_CATEGORY(lcHistory, "marovell.history", QtWarningMsg)
Q_LOGGING_CATEGORY(lcOrder, "marovell.order", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPrinting, "marovell.printing", QtWarningMsg)
Q_LOGGING_CATEGORY(lcReceipt, "marovell.receipt", QtWarningMsg)
Q_LOGGING_CATEGORY(lcReference, "marovell.reference", QtWarningMsg)
Q_LOGGING_CATEGORY(lcReports, "marovell.reports", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStorage, "marovell.storage", QtWarningMsg)
