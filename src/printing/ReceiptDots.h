#pragma once

#include "printing/PrinterAddress.h"

#include <QImage>

struct ReceiptContent;
struct ReceiptStyle;

// The one-bit image a direct printer prints for the first copy of a receipt
// laid out `layoutWidth` (0.1 mm) wide, pictures included: what the preview
// shows when a direct printer is chosen.
QImage ReceiptDots(const PrinterAddress& address, int layoutWidth, bool paper58, const ReceiptStyle& style,
                   const ReceiptContent& content, const QImage* top, const QImage* bottom);

// A test receipt: a ruler of the printer's line above the receipt, with a
// tick every millimetre (8 dots at 8 dots per mm), longer ones every 5 and 10
// mm and a bar at both ends, so that a shop sees at once whether the width is right.
QImage WithDotRuler(const QImage& receipt, double dotsPerMm);
