#pragma once

#include "printing/PrinterAddress.h"

#include <QByteArray>

class QImage;

// What a job asks of the printer besides its image.
struct EscPosJob {
    PrinterAddress::Cut cut = PrinterAddress::Cut::Partial;
    int drawerPin = 0; // 2 or 5 pulses the cash drawer before the receipt; 0 none
    double dotsPerMm = 8.0;
};

// The ESC/POS stream that prints a one-bit image (set bits black) as one
// receipt: ESC @, the drawer pulse (ESC p), the motion unit of one dot
// (GS P), the image as GS v 0 raster bands of at most 255 rows with runs of
// blank rows sent as paper feeds (ESC J), then the cut (GS V) or, without a
// cutter, a feed that brings the receipt out to be torn off.
QByteArray EncodeEscPos(const QImage& image, const EscPosJob& job);

// The real-time status request (DLE EOT 1, 2 and 4) and what its three
// answer bytes mean; empty when the printer is ready.
QByteArray EscPosStatusRequest();
QString EscPosStatusProblem(const QByteArray& answer);
