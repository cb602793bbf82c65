#include "printing/EscPosEncoder.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {

constexpr char ESC = 0x1b;
constexpr char GS = 0x1d;
constexpr char DLE = 0x10;
constexpr char EOT = 0x04;
constexpr int kMaxBandRows = 255;
// Shorter blank runs stay in the band: a feed and a new band header cost
// more than a few empty rows, and long bands print more smoothly.
constexpr int kShortestFeed = 8;
// Without a cutter the receipt is fed out this far to be torn off.
constexpr double kTearOffMillimetres = 15.0;

bool blankRow(const QImage& image, int y, int bytesPerRow)
{
    const uchar* row = image.constScanLine(y);
    return std::all_of(row, row + bytesPerRow, [](uchar b) { return b == 0; });
}

void feed(QByteArray& out, int rows)
{
    for (; rows > 0; rows -= kMaxBandRows) {
        out.append(ESC).append('J').append(char(std::min(rows, kMaxBandRows)));
    }
}

void band(QByteArray& out, const QImage& image, int top, int rows, int bytesPerRow)
{
    for (int first = top; first < top + rows; first += kMaxBandRows) {
        const int count = std::min(kMaxBandRows, top + rows - first);
        out.append(GS).append('v').append('0').append(char(0));
        out.append(char(bytesPerRow & 0xff)).append(char(bytesPerRow >> 8));
        out.append(char(count & 0xff)).append(char(count >> 8));
        for (int y = first; y < first + count; ++y) {
            // The image's last byte may hold bits past its width: cleared.
            QByteArray row(reinterpret_cast<const char*>(image.constScanLine(y)), bytesPerRow);
            if (image.width() % 8)
                row[bytesPerRow - 1] = char(uchar(row[bytesPerRow - 1]) & uchar(0xff << (8 - image.width() % 8)));
            out.append(row);
        }
    }
}

} // namespace

QByteArray EncodeEscPos(const QImage& image, const EscPosJob& job)
{
    const int bytesPerRow = (image.width() + 7) / 8;
    QByteArray out;
    out.reserve(bytesPerRow * image.height() / 2 + 64);
    out.append(ESC).append('@');
    if (job.drawerPin == 2 || job.drawerPin == 5) {
        // Pin, then on and off times in 2 ms steps: 50 ms on, 500 ms off.
        out.append(ESC).append('p').append(char(job.drawerPin == 2 ? 0 : 1)).append(char(25)).append(char(250));
    }
    // One motion unit per dot, so that ESC J feeds dots on every model.
    const int dotsPerInch = std::clamp(int(std::lround(job.dotsPerMm * 25.4)), 1, 255);
    out.append(GS).append('P').append(char(dotsPerInch)).append(char(dotsPerInch));

    const int height = image.height();
    // The end of the run of blank rows from `from`.
    const auto blankUntil = [&](int from) {
        while (from < height && blankRow(image, from, bytesPerRow))
            ++from;
        return from;
    };
    // A run of blank rows worth a feed: long enough, or the last one.
    const auto feedable = [&](int from, int until) { return until > from && (until - from >= kShortestFeed || until == height); };
    int y = 0;
    while (y < height) {
        const int blankEnd = blankUntil(y);
        if (feedable(y, blankEnd)) {
            feed(out, blankEnd - y);
            y = blankEnd;
            continue;
        }
        int stop = y;
        while (stop < height) {
            const int run = blankUntil(stop);
            if (feedable(stop, run))
                break;
            stop = std::max(run, stop + 1);
        }
        band(out, image, y, stop - y, bytesPerRow);
        y = stop;
    }

    switch (job.cut) {
    case PrinterAddress::Cut::None:
        feed(out, int(std::lround(kTearOffMillimetres * job.dotsPerMm)));
        break;
    case PrinterAddress::Cut::Partial:
    case PrinterAddress::Cut::Full:
        // Feeds to the cutter, then cuts.
        out.append(GS).append('V').append(char(job.cut == PrinterAddress::Cut::Full ? 65 : 66)).append(char(0));
        break;
    }
    return out;
}

QByteArray EscPosStatusRequest()
{
    static const char request[] = {DLE, EOT, 1, DLE, EOT, 2, DLE, EOT, 4};
    return QByteArray(request, sizeof request);
}

QString EscPosStatusProblem(const QByteArray& answer)
{
    // Every status byte has bit 1 and 4 set, bit 0 and 7 clear.
    const auto valid = [](char b) { return (uchar(b) & 0x93) == 0x12; };
    if (answer.size() < 3 || !valid(answer[0]) || !valid(answer[1]) || !valid(answer[2]))
        return QStringLiteral("打印机没有应答，请检查打印机是否开机、连线是否接好。");
    const uchar printer = uchar(answer[0]), cause = uchar(answer[1]), paper = uchar(answer[2]);
    if ((paper & 0x60) == 0x60 || (cause & 0x20))
        return QStringLiteral("打印机缺纸，请装好纸卷。");
    if (cause & 0x04)
        return QStringLiteral("打印机盖没有合上，请合上纸仓盖。");
    if (printer & 0x08)
        return QStringLiteral("打印机处于离线状态，请检查打印机。");
    return {};
}
