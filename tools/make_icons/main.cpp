// Draws the toolbar icons of the order form, 32 x 32 with transparency, from
// shapes only (no fonts), so every run gives the same files:
//   history.png (a clock), income.png (a coin), sales.png (a bar chart),
//   customers.png (two people), items.png (a crate), settings.png (a gear),
//   help.png (a question mark in a circle).
// Usage: make_icons <output folder>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

// Each icon is drawn on a kSize square, and every coordinate below assumes 32 pixels with the
// centre at (16,16).
constexpr int kSize = 32;
const QColor kInk(0x2b, 0x57, 0x9a);
const QColor kFill(0xd6, 0xe4, 0xf5);
const QColor kAccent(0xe0, 0x8a, 0x1e);

// Round caps and joins give rounded line ends and corners at this small size.
QPen ink(double width) { return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void history(QPainter& p)
{
    p.setPen(ink(2.5));
    p.setBrush(kFill);
    // A radius of 13 plus half of the 2.5 pen reaches 30.25, so the face stays inside the 32
    // square; the hands go up to (16,8) and out to (22,19).
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.drawLine(QPointF(16, 16), QPointF(16, 8));
    p.drawLine(QPointF(16, 16), QPointF(22, 19));
}

void income(QPainter& p)
{
    p.setPen(ink(2));
    // lighter(150) makes the accent 50% brighter; the other icons use it as their highlight fill.
    p.setBrush(kAccent.lighter(150));
    p.drawEllipse(QPointF(16, 16), 13, 13);
    // The yuan sign: a V on two bars and a stem.
    p.setPen(ink(2.5));
    p.drawLine(QPointF(10.5, 8), QPointF(16, 15));
    p.drawLine(QPointF(21.5, 8), QPointF(16, 15));
    p.drawLine(QPointF(16, 15), QPointF(16, 25));
    p.drawLine(QPointF(11, 17), QPointF(21, 17));
    p.drawLine(QPointF(11, 21), QPointF(21, 21));
}

void sales(QPainter& p)
{
    p.setPen(ink(2));
    p.drawLine(QPointF(4, 4), QPointF(4, 28));
    p.drawLine(QPointF(4, 28), QPointF(29, 28));
    p.setBrush(kFill);
    // Every bar ends on the baseline y=28: 18+10, 10+18 and 14+14.
    p.drawRect(QRectF(8, 18, 5, 10));
    p.setBrush(kAccent.lighter(150));
    p.drawRect(QRectF(15, 10, 5, 18));
    p.setBrush(kFill);
    p.drawRect(QRectF(22, 14, 5, 14));
}

void person(QPainter& p, double x, double scale)
{
    // The scale shrinks the head and the body's width, but the base stays at y=29, so both figures
    // stand on one line. For scale 0.9 the head centre is at y=11 with radius 4.05.
    p.drawEllipse(QPointF(x, 10 * scale + 2), 4.5 * scale, 4.5 * scale);
    QPainterPath body;
    body.moveTo(x - 8 * scale, 29);
    body.cubicTo(x - 8 * scale, 18 * scale + 2, x + 8 * scale, 18 * scale + 2, x + 8 * scale, 29);
    body.closeSubpath();
    p.drawPath(body);
}

void customers(QPainter& p)
{
    p.setPen(ink(2));
    p.setBrush(kFill);
    // The back figure is drawn first so that the front one, at x=12, overlaps it.
    person(p, 21, 0.9);
    p.setBrush(kAccent.lighter(150));
    person(p, 12, 1.0);
}

void items(QPainter& p)
{
    p.setPen(ink(2));
    p.setBrush(kAccent.lighter(160));
    // The three faces share the vertex (16,16), which gives a cube seen from above.
    QPolygonF top({QPointF(4, 10), QPointF(16, 4), QPointF(28, 10), QPointF(16, 16)});
    QPolygonF left({QPointF(4, 10), QPointF(16, 16), QPointF(16, 29), QPointF(4, 23)});
    QPolygonF right({QPointF(16, 16), QPointF(28, 10), QPointF(28, 23), QPointF(16, 29)});
    p.drawPolygon(top);
    p.setBrush(kFill);
    p.drawPolygon(left);
    p.drawPolygon(right);
}

void settings(QPainter& p)
{
    QPainterPath gear;
    // There are 16 steps, alternating between radius 14 (a tooth) and 10.5 (a gap). Each step adds
    // points at (i+0.05)·π/8 and (i+0.95)·π/8, so for i=0 it adds points at about 0.02 and 0.37
    // radians on radius 14. The jumps between steps form the slanted flanks.
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const double radius = i % 2 == 0 ? 14 : 10.5;
        for (int k = 0; k < 2; ++k) {
            const double angle = (i + k * 0.9 + 0.05) * M_PI / teeth;
            const QPointF point(16 + radius * qCos(angle), 16 + radius * qSin(angle));
            if (i == 0 && k == 0)
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    // The default odd-even fill rule leaves this inner circle as a hole.
    gear.addEllipse(QPointF(16, 16), 4.5, 4.5);
    p.setPen(ink(1.8));
    p.setBrush(kFill);
    p.drawPath(gear);
}

void help(QPainter& p)
{
    p.setPen(ink(2));
    p.setBrush(kFill);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    QPainterPath mark;
    mark.moveTo(11.5, 12.5);
    mark.cubicTo(11.5, 6.5, 21, 6.5, 20.5, 12.5);
    mark.cubicTo(20.2, 16, 16, 16, 16, 20);
    p.setPen(ink(2.8));
    // With no brush, the hook is drawn as a stroke only; the dot below is filled with no outline.
    p.setBrush(Qt::NoBrush);
    p.drawPath(mark);
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(16, 24.5), 1.8, 1.8);
}

bool drawIcon(const QString& folder, const char* name, const std::function<void(QPainter&)>& draw)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    // Format_ARGB32 does not clear its pixels, so the image is made transparent first.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    const QString path = folder + u'/' + QString::fromLatin1(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Exit codes are 2 for wrong usage, 1 when a file cannot be written and 0 on success.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The && chain stops at the first icon that fails, so the icons after it are not written.
    const bool ok = drawIcon(folder, "history.png", history) && drawIcon(folder, "income.png", income)
        && drawIcon(folder, "sales.png", sales) && drawIcon(folder, "customers.png", customers)
        && drawIcon(folder, "items.png", items) && drawIcon(folder, "settings.png", settings)
        && drawIcon(folder, "help.png", help);
    return ok ? 0 : 1;
}
