/*
 * Records the layout's drawing calls as steps while measuring text on a 1×1 probe painter.
 * render() then replays the steps at dot resolution into a grey image and cuts it to one bit. All
 * drawing must come before render(), and m_bottom, the lowest drawn edge in 0.1 mm, sets the
 * image's height.
 */
#include "printing/RasterReceipt.h"

#include "receipt/PainterSurface.h"

#include <algorithm>
#include <cmath>

namespace {

// Grey values below 128 become black, both when dithering and in the final one-bit cut.
constexpr int kMidGrey = 128;

// Set bits are black, as the printer reads them.
QImage blankMono(int width, int height)
{
    QImage image(width, height, QImage::Format_Mono);
    // Colour index 0 is white and 1 is black, so fill(0) gives blank paper.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    return image;
}

} // namespace

QImage DitherPicture(const QImage& picture)
{
    // The picture is painted on white, so transparent pixels become paper instead of black.
    QImage onWhite(picture.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    {
        QPainter painter(&onWhite);
        painter.drawImage(0, 0, picture);
    }
    QImage grey = onWhite.convertToFormat(QImage::Format_Grayscale8);
    const int width = grey.width();
    const int height = grey.height();
    // Errors carried to this row and the next, one slot of margin each side.
    std::vector<int> current(size_t(width) + 2, 0), next(size_t(width) + 2, 0);
    for (int y = 0; y < height; ++y) {
        uchar* row = grey.scanLine(y);
        std::fill(next.begin(), next.end(), 0);
        for (int x = 0; x < width; ++x) {
            // Errors are stored ×16 and divided only when read, spreading 7/16 to the right and
            // 3/16, 5/16 and 1/16 below-left, below and below-right. Slot x+1 holds column x. For
            // example, a grey of 100 shows as 0; its error of 100 adds 700 to the right neighbour,
            // which reads it as 43. Integer division truncates toward zero for negative errors as
            // well.
            const int wanted = row[x] + current[size_t(x) + 1] / 16;
            const int shown = wanted < kMidGrey ? 0 : 255;
            const int error = wanted - shown;
            row[x] = uchar(shown);
            current[size_t(x) + 2] += error * 7;
            next[size_t(x)] += error * 3;
            next[size_t(x) + 1] += error * 5;
            next[size_t(x) + 2] += error * 1;
        }
        // The next row's errors become current; the old buffer is cleared at the top of the
        // following row.
        std::swap(current, next);
    }
    return grey;
}

RasterReceipt::RasterReceipt(double dotsPerMm)
    : m_dotsPerTenthMm(dotsPerMm / 10.0), m_probe(1, 1, QImage::Format_Grayscale8)
{
    // The probe painter stays active for the object's whole life so that text can be measured
    // without a page. The destructor releases m_measure before end() because the surface uses the
    // painter.
    m_probePainter.begin(&m_probe);
    m_measure = std::make_unique<PainterSurface>(m_probePainter, PainterSurface::kTenthMillimetresPerPoint);
}

RasterReceipt::~RasterReceipt()
{
    m_measure.reset();
    m_probePainter.end();
}

void RasterReceipt::setFont(int size, bool bold)
{
    m_measure->setFont(size, bold);
    // Font changes are recorded as steps so that render() applies them in the same order as the
    // text.
    m_steps.push_back({Step::Kind::Font, size, bold, {}, {}, {}, {}});
}

int RasterReceipt::textWidth(const QString& text) { return m_measure->textWidth(text); }

int RasterReceipt::textHeight(const QString& text) { return m_measure->textHeight(text); }

void RasterReceipt::drawText(int x, int y, const QString& text)
{
    // The receipt's height grows by the text's measured height on the probe.
    m_bottom = std::max(m_bottom, y + textHeight(text));
    m_steps.push_back({Step::Kind::Text, 0, false, {x, y}, text, {}, {}});
}

void RasterReceipt::drawPicture(const QImage& picture, const QRect& target)
{
    // A null picture or an empty target is neither recorded nor counted toward the height.
    if (picture.isNull() || target.isEmpty())
        return;
    m_bottom = std::max(m_bottom, target.y() + target.height());
    m_steps.push_back({Step::Kind::Picture, 0, false, {}, {}, picture, target});
}

int RasterReceipt::dots(int tenthMillimetres) const
{
    // At 8 dots per mm there are 0.8 dots per 0.1 mm, so 25 (2.5 mm) gives 20 dots; lround()
    // rounds halves away from zero.
    return int(std::lround(tenthMillimetres * m_dotsPerTenthMm));
}

QImage RasterReceipt::render(int dotsPerLine) const
{
    // The height is at least 1 so that an empty receipt still yields a valid image.
    const int height = std::max(1, dots(m_bottom));
    QImage grey(dotsPerLine, height, QImage::Format_Grayscale8);
    grey.fill(255);
    {
        QPainter painter(&grey);
        // The scale maps 0.1 mm coordinates to dots, so text lands where the layout placed it.
        painter.scale(m_dotsPerTenthMm, m_dotsPerTenthMm);
        PainterSurface surface(painter, PainterSurface::kTenthMillimetresPerPoint);
        for (const Step& step : m_steps) {
            switch (step.kind) {
            case Step::Kind::Font:
                surface.setFont(step.size, step.bold);
                break;
            case Step::Kind::Text:
                surface.drawText(step.at.x(), step.at.y(), step.text);
                break;
            case Step::Kind::Picture: {
                // Scaled to its dots first, then dithered dot for dot.
                const QRect place(QPoint(dots(step.target.x()), dots(step.target.y())),
                                  QSize(std::max(1, dots(step.target.width())), std::max(1, dots(step.target.height()))));
                const QImage scaled = step.picture.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                painter.save();
                // With the transform reset, the dithered dots land one-to-one instead of being
                // scaled again; restore() brings the scale back for later text.
                painter.resetTransform();
                painter.drawImage(place.topLeft(), DitherPicture(scaled));
                painter.restore();
                break;
            }
            }
        }
    }
    QImage mono = blankMono(dotsPerLine, height);
    for (int y = 0; y < height; ++y) {
        const uchar* from = grey.constScanLine(y);
        uchar* to = mono.scanLine(y);
        // Bits are filled most significant first: x = 10 sets bit 0x20 of byte 1. Anything drawn
        // beyond dotsPerLine falls outside the image and is lost.
        for (int x = 0; x < dotsPerLine; ++x)
            if (from[x] < kMidGrey)
                to[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    return mono;
}
