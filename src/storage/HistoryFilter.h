#pragma once

#include <QDate>
#include <QString>
#include <optional>

// Which stored orders the history lists and exports: every order, or those
// that meet each criterion set. The order store turns it into its statement.
struct HistoryFilter {
    // The days from `first` to `last`, both included; a day runs from after
    // its midnight up to and including the next one.
    struct Days {
        QDate first;
        QDate last;
        bool operator==(const Days&) const = default;
    };

    std::optional<Days> days;
    std::optional<QString> telephone; // exactly this telephone, as typed
    bool deliveriesOnly = false;      // orders with an address
    bool dineInOnly = false;          // orders with a table

    static HistoryFilter All() { return {}; }
    static HistoryFilter Period(const QDate& first, const QDate& last)
    {
        HistoryFilter filter;
        filter.days = Days{first, last};
        return filter;
    }
    static HistoryFilter Customer(const QString& telephone)
    {
        HistoryFilter filter;
        filter.telephone = telephone;
        return filter;
    }
    static HistoryFilter Deliveries()
    {
        HistoryFilter filter;
        filter.deliveriesOnly = true;
        return filter;
    }
    static HistoryFilter DineIn()
    {
        HistoryFilter filter;
        filter.dineInOnly = true;
        return filter;
    }

    bool isAll() const { return !days && !telephone && !deliveriesOnly && !dineInOnly; }
    bool operator==(const HistoryFilter&) const = default;
};
