#pragma once

#include <QLoggingCategory>

// Direct printing: addresses, links and what became of each receipt.
Q_DECLARE_LOGGING_CATEGORY(lcPrinting)
