/*
 * Converts chart colours between the Windows byte layout and the text forms written in chart
 * files, in both directions.
 */
#include "reports/ChartColour.h"

QString ChartColour(ChartColourValue value)
{
    // Swapping the low and high bytes is its own inverse, so ColourFromRgb also turns a Windows
    // value back into 0xRRGGBB: 0x0000FF, red in the low byte, gives 0xFF0000.
    const quint32 rgb = ColourFromRgb(value & 0xFFFFFFu);
    return QStringLiteral("0x") + QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

QColor ParseChartColour(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) || t.startsWith(u'#')) {
        const QString digits = t.mid(t.startsWith(u'#') ? 1 : 2);
        const uint rgb = digits.toUInt(&ok, 16);
        // "0x" with no digits, a non-hex digit, or more than six digits gives an invalid colour.
        if (!ok || digits.isEmpty() || digits.size() > 6)
            return {};
        return QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    const uint windows = t.toUInt(&ok, 10);
    if (!ok)
        return {};
    // Decimal text is read in the Windows layout: 255 is red, 16711680 is blue.
    return QColor::fromRgb(windows & 0xFF, (windows >> 8) & 0xFF, (windows >> 16) & 0xFF);
}
