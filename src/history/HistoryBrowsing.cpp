/*
 * Pairs each history filter with the label text the window shows for it, so the label always names
 * the same day, period, telephone or order kind the filter selects.
 */
#include "history/HistoryBrowsing.h"

#include "common/DateText.h"

HistoryBrowsing HistoryBrowsing::All() { return {HistoryFilter::All(), kBrowsingAll}; }

// A single day is built as a period from that day to the same day, so it uses the period's time
// range.
HistoryBrowsing HistoryBrowsing::Day(const QDate& day)
{
    return {HistoryFilter::Period(day, day), QStringLiteral("正在浏览：") + dateText(day) + QStringLiteral(" 的数据")};
}

HistoryBrowsing HistoryBrowsing::Period(const QDate& from, const QDate& to)
{
    return {HistoryFilter::Period(from, to), QStringLiteral("正在浏览从：") + dateText(from) + QStringLiteral("到")
                                                 + dateText(to) + QStringLiteral(" 的数据")};
}

// The telephone goes into the label unchanged; HistoryWindow::PrepareContextMenu recognises a
// customer listing by this label's opening text.
HistoryBrowsing HistoryBrowsing::Customer(const QString& telephone)
{
    return {HistoryFilter::Customer(telephone), QStringLiteral("正在浏览客户：") + telephone + QStringLiteral(" 的数据")};
}

HistoryBrowsing HistoryBrowsing::Delivery() { return {HistoryFilter::Deliveries(), QStringLiteral("正在浏览外卖数据")}; }

HistoryBrowsing HistoryBrowsing::DineIn() { return {HistoryFilter::DineIn(), QStringLiteral("正在浏览店内数据")}; }
