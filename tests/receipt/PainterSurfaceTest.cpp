#include "receipt/PainterSurface.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <gtest/gtest.h>

namespace {

// The face that really draws Chinese text in the painter's current font.
QRawFont chineseFace(const QPainter& painter)
{
    return QRawFont::fromFont(painter.font(), QFontDatabase::SimplifiedChinese);
}

TEST(PainterSurfaceTest, ChineseIsDrawnInTheCjkFamilyWithARealBoldFace)
{
    QImage canvas(200, 100, QImage::Format_RGB32);
    QPainter painter(&canvas);
    PainterSurface surface(painter, PainterSurface::kScreenUnitsPerPoint);

    surface.setFont(12, false);
    const QRawFont regular = chineseFace(painter);
    surface.setFont(12, true);
    const QRawFont bold = chineseFace(painter);

    for (const QRawFont* face : {&regular, &bold})
        EXPECT_EQ(face->familyName(), QString::fromLatin1(PainterSurface::kTypeface));
    EXPECT_EQ(regular.styleName(), u"Regular");
    // A family without a bold face would hand back its regular face here and
    // Qt would fake the weight by drawing it twice.
    EXPECT_EQ(bold.styleName(), u"Bold");
    EXPECT_GE(bold.weight(), int(QFont::Bold));
    EXPECT_EQ(surface.textHeight(QStringLiteral("合计")), painter.fontMetrics().height());
}

} // namespace
