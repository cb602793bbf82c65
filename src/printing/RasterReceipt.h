#pragma once

#include "receipt/ReceiptSurface.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QVector>

#include <memory>

class PainterSurface;

// A receipt job drawn in 0.1 mm and turned into one long one-bit image at a
// printer's resolution: black dots are set bits (colour index 1). Text is
// drawn with the receipt's own fonts and cut at mid grey, so no grey edge is
// left to the printer; pictures are dithered (Floyd-Steinberg) so that
// photographs and logos stay readable. Nothing is cut at a page end.
class RasterReceipt final : public ReceiptSurface {
public:
    explicit RasterReceipt(double dotsPerMm);
    ~RasterReceipt() override;

    void setFont(int size, bool bold) override;
    int textWidth(const QString& text) override;
    int textHeight(const QString& text) override;
    void drawText(int x, int y, const QString& text) override;
    void drawPicture(const QImage& picture, const QRect& target) override;

    // Everything drawn so far, `dotsPerLine` wide and as high as the
    // receipt; what lies right of the line is left out.
    QImage render(int dotsPerLine) const;

    // The dots that `tenthMillimetres` spans at this resolution.
    int dots(int tenthMillimetres) const;

private:
    struct Step {
        enum class Kind { Font, Text, Picture } kind;
        int size = 0;
        bool bold = false;
        QPoint at;
        QString text;
        QImage picture;
        QRect target;
    };

    const double m_dotsPerTenthMm;
    QImage m_probe; // what the fonts are measured on
    QPainter m_probePainter;
    std::unique_ptr<PainterSurface> m_measure;
    QVector<Step> m_steps;
    int m_bottom = 0; // in 0.1 mm
};

// Floyd-Steinberg: a picture, its transparency laid on white paper, as a
// grey image holding only black (0) and white (255).
QImage DitherPicture(const QImage& picture);
