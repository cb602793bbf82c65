#pragma once

#include "storage/CustomerFilter.h"
#include "storage/HistoryFilter.h"

#include <QString>

// The stores' conditions for the list filters, in the form the paged
// statements take: empty for everything, else a fragment beginning with
// " and" (see PageQuery.h).
QString historyCondition(const HistoryFilter& filter);
QString customerCondition(const CustomerFilter& filter);
