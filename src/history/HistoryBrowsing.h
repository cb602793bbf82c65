#pragma once

#include "storage/HistoryFilter.h"

#include <QDate>
#include <QString>

// What the history window browses: the filter of the orders and the text of
// the label 透明标签7 that says so. The filter is shared with the CSV export.
struct HistoryBrowsing {
    HistoryFilter filter;
    QString label;

    static HistoryBrowsing All();
    static HistoryBrowsing Day(const QDate& day);
    static HistoryBrowsing Period(const QDate& from, const QDate& to);
    // The telephone as typed or as listed.
    static HistoryBrowsing Customer(const QString& telephone);
    static HistoryBrowsing Delivery();
    static HistoryBrowsing DineIn();
};

// Written by the page load whenever every order is browsed.
inline const QString kBrowsingAll = QStringLiteral("正在浏览全部数据");
