#pragma once

#include <QDate>
#include <QString>

// The history's filter: a condition fragment beginning with " and" (empty for
// all orders) and the text of the label 透明标签7 that says what is browsed.
// The fragment is shared with the CSV export, which appends it to its query.
struct HistoryFilter {
    QString fragment;
    QString label;

    bool isEmpty() const { return fragment.isEmpty(); }

    static HistoryFilter All();
    // A day runs from after its midnight up to and including the next one.
    static HistoryFilter Day(const QDate& day);
    static HistoryFilter Period(const QDate& from, const QDate& to);
    // The telephone as typed or as listed, placed between quotes safely.
    static HistoryFilter Customer(const QString& telephone);
    static HistoryFilter Delivery();
    static HistoryFilter DineIn();
};

// Written by the page load whenever the filter is empty.
inline const QString kBrowsingAll = QStringLiteral("正在浏览全部数据");
