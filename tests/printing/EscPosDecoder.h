#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

#include <cmath>

// Reads an ESC/POS stream as a printer would, for the commands the program
// sends (ESC @, ESC p, GS P, ESC J, GS v 0, GS V), and refuses anything
// else. Each ESC @ begins a receipt; its image is rebuilt dot for dot, paper
// feeds as blank rows.
struct DecodedReceipt {
    QImage image; // set bits black, as the printer reads them
    int cut = 0; // 0 none, 'A' (65) full, 'B' (66) partial
    QVector<int> drawerPins; // 2 or 5 for each pulse
};

struct DecodedStream {
    QVector<DecodedReceipt> receipts;
    QString error; // empty when the whole stream was understood
};

inline DecodedStream decodeEscPos(const QByteArray& stream, double dotsPerMm = 8.0)
{
    DecodedStream decoded;
    const int dotsPerInch = int(std::lround(dotsPerMm * 25.4));
    QVector<QByteArray> rows;
    int bytesPerRow = 0;
    int motionUnit = 0; // vertical units per inch, from GS P
    bool cut = false;
    DecodedReceipt current;
    bool open = false;
    const auto finish = [&] {
        if (!open)
            return;
        // Feeds before the first band had no width yet.
        for (QByteArray& row : rows)
            if (row.isEmpty())
                row = QByteArray(bytesPerRow, '\0');
        current.image = QImage(bytesPerRow * 8, int(rows.size()), QImage::Format_Mono);
        current.image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        for (int y = 0; y < rows.size(); ++y)
            std::copy_n(rows[y].constData(), bytesPerRow, reinterpret_cast<char*>(current.image.scanLine(y)));
        decoded.receipts.append(current);
        current = {};
        rows.clear();
        cut = false;
    };
    const auto fail = [&](qsizetype at, const QString& why) {
        decoded.error = QStringLiteral("byte %1: %2").arg(at).arg(why);
        return decoded;
    };
    qsizetype i = 0;
    const auto byteAt = [&](qsizetype at) { return at < stream.size() ? int(uchar(stream[at])) : -1; };
    while (i < stream.size()) {
        const int command = byteAt(i), sub = byteAt(i + 1);
        if (command == 0x1b && sub == '@') {
            finish();
            open = true;
            i += 2;
            continue;
        }
        if (!open)
            return fail(i, QStringLiteral("command before ESC @"));
        if (cut)
            return fail(i, QStringLiteral("command after the cut"));
        if (command == 0x1b && sub == 'p' && i + 4 < stream.size()) {
            const int pin = byteAt(i + 2);
            if (pin != 0 && pin != 1 && pin != '0' && pin != '1')
                return fail(i, QStringLiteral("ESC p with pin %1").arg(pin));
            current.drawerPins.append(pin == 0 || pin == '0' ? 2 : 5);
            i += 5;
        } else if (command == 0x1d && sub == 'P' && i + 3 < stream.size()) {
            motionUnit = byteAt(i + 3);
            i += 4;
        } else if (command == 0x1b && sub == 'J' && i + 2 < stream.size()) {
            if (motionUnit == 0)
                return fail(i, QStringLiteral("ESC J before GS P"));
            const int dots = int(std::lround(double(byteAt(i + 2)) * dotsPerInch / motionUnit));
            for (int k = 0; k < dots; ++k)
                rows.append(QByteArray());
            i += 3;
        } else if (command == 0x1d && sub == 'v' && byteAt(i + 2) == '0' && i + 7 < stream.size()) {
            const int width = byteAt(i + 4) | byteAt(i + 5) << 8;
            const int height = byteAt(i + 6) | byteAt(i + 7) << 8;
            if (byteAt(i + 3) != 0 || height > 255 || width == 0)
                return fail(i, QStringLiteral("GS v 0 mode %1, %2 x %3").arg(byteAt(i + 3)).arg(width).arg(height));
            if (bytesPerRow != 0 && width != bytesPerRow)
                return fail(i, QStringLiteral("GS v 0 width changed"));
            bytesPerRow = width;
            i += 8;
            if (i + qsizetype(width) * height > stream.size())
                return fail(i, QStringLiteral("GS v 0 data cut short"));
            for (int y = 0; y < height; ++y, i += width)
                rows.append(stream.mid(i, width));
        } else if (command == 0x1d && sub == 'V' && i + 3 < stream.size()) {
            current.cut = byteAt(i + 2);
            if (current.cut != 'A' && current.cut != 'B')
                return fail(i, QStringLiteral("GS V %1").arg(current.cut));
            cut = true;
            i += 4;
        } else {
            return fail(i, QStringLiteral("unknown command %1 %2").arg(command, 2, 16).arg(sub, 2, 16));
        }
    }
    finish();
    return decoded;
}
