/*
 * Builds fixed inputs for the receipt benchmarks: a receipt content with every field filled and
 * `count` numbered but otherwise identical lines, and a receipt style read through a lookup that
 * answers three settings keys and returns an empty string for all others.
 */
#pragma once

#include "receipt/ReceiptContent.h"
#include "receipt/ReceiptStyle.h"

// A delivery receipt with `count` lines, every field filled, as the receipt
// benchmarks lay it out.
inline ReceiptContent receiptWithLines(int count, const QString& payment = QStringLiteral("微信支付"))
{
    ReceiptContent c;
    c.orderNumber = QStringLiteral("128");
    c.header = QStringLiteral("微信点餐");
    c.shopName = QStringLiteral("白云快餐");
    c.payment = payment;
    c.orderTime = QStringLiteral("2024年3月5日12时30分");
    // Each line's name gets its index appended, so a count of 3 gives names ending in 0, 1 and 2;
    // a count of zero leaves no lines.
    for (int i = 0; i < count; ++i)
        c.lines.append({QStringLiteral("红烧排骨饭加蛋") + QString::number(i), QStringLiteral("2"),
                        QStringLiteral("份"), QStringLiteral("36.5")});
    c.discountName = QStringLiteral("会员");
    c.discountCount = QStringLiteral("1");
    c.discountAmount = QStringLiteral("5");
    c.total = QStringLiteral("7295");
    c.paid = QStringLiteral("7300");
    c.name = QStringLiteral("张三");
    c.telephone = QStringLiteral("13055260000");
    c.address = QStringLiteral("北京市朝阳区建国路88号SOHO现代城A座1808室（前台代收）");
    c.notes = QStringLiteral("少辣，不要香菜。请尽快送达，谢谢！");
    return c;
}

// The receipt style of a first start.
inline ReceiptStyle firstStartStyle()
{
    return ReceiptStyle::fromLookup([](const QString& key) {
        if (key == u"设置类型")
            return QStringLiteral("1");
        // Eleven pipe-separated entries, as in the bold flags below; here the 12-point entries are
        // the bold ones.
        if (key == u"字体大小")
            return QStringLiteral("9|9|9|9|9|9|12|9|9|12|12");
        if (key == u"勾选加粗")
            return QStringLiteral("0|0|0|0|0|0|1|0|0|1|1");
        return QString();
    });
}
