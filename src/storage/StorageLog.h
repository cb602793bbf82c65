#pragma once

#include <QLoggingCategory>

// Storage failures that are shown to the operator or deliberately ignored are
// also logged here with their reason, so a support log tells what went wrong.
Q_DECLARE_LOGGING_CATEGORY(lcStorage)
