#pragma once

#include <QColor>
#include <QString>

// Chart colours are held in the Windows layout: red in the low byte, green in
// the middle byte, blue in the high byte.
using ChartColourValue = quint32;

// A colour given as it is written (0xRRGGBB) turned into the Windows layout,
// so constants in code read like the chart files they end up in.
constexpr ChartColourValue ColourFromRgb(quint32 rgb)
{
    return ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

// "0x" and the red, green and blue bytes as upper-case hex; bits above the
// 24 colour bits are ignored. 255 gives 0xFF0000.
QString ChartColour(ChartColourValue value);

// Reads a colour of a chart file: "0xRRGGBB" (either case, "#" also taken)
// or a decimal number in the Windows layout. Invalid when it is neither.
QColor ParseChartColour(const QString& text);
