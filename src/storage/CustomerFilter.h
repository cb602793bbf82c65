#pragma once

#include <QString>

// Which customers the customer window lists: every one, or those whose name
// or telephone is exactly the search text (as typed, not trimmed). The
// customer store turns it into its statement.
struct CustomerFilter {
    QString nameOrTelephone; // empty for every customer

    bool isAll() const { return nameOrTelephone.isEmpty(); }
    bool operator==(const CustomerFilter&) const = default;
};
