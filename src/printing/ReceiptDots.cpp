/*
 * ReceiptDots() lays a receipt out onto a RasterReceipt at the address's resolution and renders it
 * to the line width for the paper. WithDotRuler() puts a millimetre ruler band above a rendered
 * receipt so that position and edges can be checked on paper.
 */
#include "printing/ReceiptDots.h"

#include "printing/RasterReceipt.h"
#include "receipt/ReceiptLayout.h"

#include <algorithm>
#include <cmath>

QImage ReceiptDots(const PrinterAddress& address, int layoutWidth, bool paper58, const ReceiptStyle& style,
                   const ReceiptContent& content, const QImage* top, const QImage* bottom)
{
    RasterReceipt receipt(address.dotsPerMm);
    ReceiptLayout(receipt, layoutWidth, style, content, top, bottom, ReceiptTarget::Printer);
    return receipt.render(address.dotsFor(paper58));
}

QImage WithDotRuler(const QImage& receipt, double dotsPerMm)
{
    constexpr int kRulerRows = 48;
    // 48 blank rows are added above the receipt for the ruler.
    QImage out(receipt.width(), receipt.height() + kRulerRows, QImage::Format_Mono);
    out.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    out.fill(0);
    const auto dot = [&out](int x, int y) { out.setPixel(x, y, 1); };
    const int width = receipt.width();
    // A black bar three rows high runs across the full width.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < 3; ++y)
            dot(x, y);
    for (int millimetre = 0;; ++millimetre) {
        const int x = int(std::lround(millimetre * dotsPerMm));
        if (x >= width)
            break;
        // There is a tick every millimetre: 32 rows long every 10 mm, 22 every 5 mm, 12 otherwise,
        // all starting below the bar. At 8 dots per mm, the 10 mm tick sits at x = 80.
        const int length = millimetre % 10 == 0 ? 32 : millimetre % 5 == 0 ? 22 : 12;
        for (int y = 3; y < length; ++y)
            dot(x, y);
    }
    // Two-dot columns at each side mark the outermost printable dots.
    for (int y = 0; y < kRulerRows - 8; ++y)
        for (int x : {0, 1, width - 2, width - 1})
            dot(x, y);
    // Rows are copied as raw bytes, so `receipt` must be Format_Mono with set bits black, as
    // render() produces.
    for (int y = 0; y < receipt.height(); ++y)
        std::copy_n(receipt.constScanLine(y), receipt.bytesPerLine(), out.scanLine(kRulerRows + y));
    return out;
}
