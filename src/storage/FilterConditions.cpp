/*
 * Builds the " and ..." fragments that the paged statements append, with typed text quoted through
 * sqlLiteral.
 */
#include "storage/FilterConditions.h"

#include "common/DateText.h"
#include "storage/SqlQuoting.h"

QString historyCondition(const HistoryFilter& filter)
{
    QString condition;
    if (filter.days) {
        // The upper bound is the day after last, so first 1st and last 3rd cover times after
        // midnight of the 1st up to and including midnight of the 4th.
        condition += QStringLiteral(" and 时间>cdate('") + dateText(filter.days->first)
            + QStringLiteral("') and 时间<=cdate('") + dateText(filter.days->last.addDays(1)) + QStringLiteral("')");
    }
    if (filter.telephone)
        condition += QStringLiteral(" and 电话 = ") + sqlLiteral(*filter.telephone);
    if (filter.deliveriesOnly)
        condition += QStringLiteral(" and 地址 <> ''");
    if (filter.dineInOnly)
        condition += QStringLiteral(" and 桌号 <> ''");
    return condition;
}

QString customerCondition(const CustomerFilter& filter)
{
    if (filter.isAll())
        return {};
    const QString text = sqlLiteral(filter.nameOrTelephone);
    return QStringLiteral(" and 姓名=") + text + QStringLiteral(" or 电话=") + text;
}
