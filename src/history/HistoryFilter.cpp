/*
 * Builds the condition fragments the history queries append, each beginning with " and", together
 * with the matching label text. Dates become cdate comparisons on 时间; a telephone passes through
 * sqlText before it is put between quotes. All has an empty fragment, which isEmpty reports.
 */
#include "history/HistoryFilter.h"

#include "common/DateText.h"
#include "storage/SqlQuoting.h"

namespace {

QString timeRange(const QDate& from, const QDate& to)
{
    // The lower bound is exclusive and the upper one is the midnight after the last day. A period
    // from the 3rd to the 5th takes times after the 3rd's midnight, up to and including the 6th's,
    // so an order stamped exactly at the 3rd's midnight belongs to the 2nd.
    return QStringLiteral(" and 时间>cdate('") + dateText(from) + QStringLiteral("') and 时间<=cdate('")
        + dateText(to.addDays(1)) + QStringLiteral("')");
}

} // namespace

HistoryFilter HistoryFilter::All() { return {QString(), kBrowsingAll}; }

HistoryFilter HistoryFilter::Day(const QDate& day)
{
    return {timeRange(day, day), QStringLiteral("正在浏览：") + dateText(day) + QStringLiteral(" 的数据")};
}

HistoryFilter HistoryFilter::Period(const QDate& from, const QDate& to)
{
    return {timeRange(from, to), QStringLiteral("正在浏览从：") + dateText(from) + QStringLiteral("到")
                                     + dateText(to) + QStringLiteral(" 的数据")};
}

HistoryFilter HistoryFilter::Customer(const QString& telephone)
{
    return {QStringLiteral(" and 电话 = '") + sqlText(telephone) + u'\'',
            QStringLiteral("正在浏览客户：") + telephone + QStringLiteral(" 的数据")};
}

HistoryFilter HistoryFilter::Delivery()
{
    // Deliveries are orders with an address; dine-in orders, below, are those with a table number.
    return {QStringLiteral(" and 地址 <> ''"), QStringLiteral("正在浏览外卖数据")};
}

HistoryFilter HistoryFilter::DineIn()
{
    return {QStringLiteral(" and 桌号 <> ''"), QStringLiteral("正在浏览店内数据")};
}
