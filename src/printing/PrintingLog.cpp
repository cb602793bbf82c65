/*
 * Defines the printing log category; below warning level it is off by default.
 */
#include "printing/PrintingLog.h"

Q_LOGGING_CATEGORY(lcPrinting, "marovell.printing", QtWarningMsg)
