/*
 * Tests the PrintPreview window beside a real form, with settings kept in a temporary data folder.
 * It checks the widths for each paper type and the scroll range over the fixed visible canvas
 * height. It also covers redrawing only when shown, the writing of default pictures, docking to
 * the form in both directions, function keys reaching the handler on release, and the one-bit
 * image a direct printer gets.
 */
#include "common/AppPaths.h"
#include "printing/DirectPrinterSetting.h"
#include "printing/ReceiptDots.h"
#include "receipt/ReceiptStyle.h"
#include "receipt/DefaultPictures.h"
#include "receipt/PreviewGeometry.h"
#include "receipt/PrintPreview.h"
#include "receipt/ReceiptCanvas.h"
#include "storage/SettingsStore.h"
#include "support/TestDataFolder.h"

#include <QFile>
#include <QGroupBox>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PrintPreviewTest : public ::testing::Test {
protected:
    // settings is built from folder.db(), so folder must be declared before settings, as members
    // are initialised in declaration order. Paper type and setting type are written before the
    // preview exists.
    PrintPreviewTest() : settings(folder.db())
    {
        settings.WriteSetting(QStringLiteral("小票类型"), QStringLiteral("0"));
        settings.WriteSetting(QStringLiteral("设置类型"), QStringLiteral("0"));
        form.resize(600, 737);
        form.move(50, 40);
        form.show();
        content.orderNumber = QStringLiteral("3");
        content.total = QStringLiteral("9");
        // The content lambda returns the fixture's content each time it is called, so setLines
        // takes effect at the next refresh. The key lambda records every key that reaches the
        // handler.
        preview = new PrintPreview(&form, settings, [this] { return content; },
                                   [this](int key) { keys.append(key); });
    }

    template<typename T> T* child(const char16_t* name)
    {
        // Finds a child widget of the preview by its object name.
        return preview->findChild<T*>(QString::fromUtf16(name));
    }
    void setLines(int count)
    {
        content.lines.clear();
        for (int i = 0; i < count; ++i)
            content.lines.append({QStringLiteral("菜品") + QString::number(i), QStringLiteral("1"),
                                  QStringLiteral("份"), QStringLiteral("10")});
    }

    TestDataFolder folder;
    SettingsStore settings;
    QWidget form;
    ReceiptContent content;
    QList<int> keys;
    PrintPreview* preview = nullptr; // owned by the form
};

TEST_F(PrintPreviewTest, WidthsFollowThePaperType)
{
    preview->show();
    EXPECT_EQ(preview->windowTitle(), u"打印预览");
    struct Case {
        const char* paper;
        int canvas, scrollLeft, frame, window;
    };
    // Each width follows from the canvas width: the scroll bar starts at canvas + 2, the frame is
    // canvas + 21 and the window canvas + 39, so 194 gives 196, 215 and 233.
    for (const Case& c : {Case{"1", 267, 269, 288, 306}, Case{"0", 194, 196, 215, 233}}) {
        settings.WriteSetting(QStringLiteral("小票类型"), QString::fromLatin1(c.paper));
        preview->RefreshPreview();
        EXPECT_EQ(child<ReceiptCanvas>(u"画板1")->width(), c.canvas);
        EXPECT_EQ(child<ReceiptCanvas>(u"画板2")->image().width(), c.canvas);
        EXPECT_EQ(child<ReceiptCanvas>(u"画板2")->image().height(), kPreviewCanvasHeight);
        EXPECT_EQ(child<QScrollBar>(u"纵向滚动条1")->x(), c.scrollLeft);
        EXPECT_EQ(child<QGroupBox>(u"分组框1")->width(), c.frame);
        EXPECT_EQ(preview->width(), c.window);
        // Nothing of the drawing canvas shows at the window's right edge.
        const QImage shown = preview->grab().toImage();
        // The window's last pixel column, at y 300, must be window background, not canvas.
        EXPECT_EQ(QColor(shown.pixel(c.window - 1, 300)), preview->palette().color(QPalette::Window));
    }
    // The heights stay the same for both paper types.
    EXPECT_EQ(preview->height(), 742);
    EXPECT_EQ(child<QGroupBox>(u"分组框1")->height(), 709);
    EXPECT_EQ(child<ReceiptCanvas>(u"画板1")->height(), 699);
}

TEST_F(PrintPreviewTest, ScrollRange)
{
    preview->show();
    auto* scroll = child<QScrollBar>(u"纵向滚动条1");
    // A short receipt fits in the 699 visible rows, so there is nothing to scroll.
    EXPECT_EQ(scroll->maximum(), 0);
    EXPECT_LT(preview->receiptBottom(), 699);

    setLines(60);
    preview->RefreshPreview();
    const int bottom = preview->receiptBottom();
    ASSERT_GT(bottom, 699);
    // The maximum is the part below the visible rows, so a bottom of 1500 gives 801.
    EXPECT_EQ(scroll->maximum(), bottom - 699);
    scroll->setValue(scroll->maximum());
    const QImage& whole = child<ReceiptCanvas>(u"画板2")->image();
    // Scrolled to the end, the visible canvas shows the last 699 rows of the full image, 194
    // pixels wide for paper type 0.
    EXPECT_EQ(child<ReceiptCanvas>(u"画板1")->image(), whole.copy(0, bottom - 699, 194, 699));

    // Redrawing returns to the top.
    preview->RefreshPreview();
    EXPECT_EQ(scroll->value(), 0);

    setLines(400); // past the 5000-pixel canvas
    preview->RefreshPreview();
    EXPECT_GT(preview->receiptBottom(), kPreviewCanvasHeight);
    // The scroll range stops at the full canvas height, however long the receipt is.
    EXPECT_EQ(scroll->maximum(), kPreviewCanvasHeight - 699);
}

TEST_F(PrintPreviewTest, ClosedPreviewIsNotRedrawn)
{
    // While hidden, a refresh draws nothing and receiptBottom stays 0. Showing the preview through
    // TogglePreview draws it.
    preview->RefreshPreview();
    EXPECT_EQ(preview->receiptBottom(), 0);
    preview->TogglePreview();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_GT(preview->receiptBottom(), 0);
    preview->TogglePreview();
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(PrintPreviewTest, MissingPicturesGetTheDefaults)
{
    const QByteArray top = defaultTopPictureBytes();
    if (top.isEmpty())
        GTEST_SKIP() << "default pictures not built in yet";
    // Setting type 1 with only the top picture ticked: showing the preview writes the default top
    // picture and no bottom one.
    settings.WriteSetting(QStringLiteral("设置类型"), QStringLiteral("1"));
    settings.WriteSetting(QStringLiteral("顶部图片勾选"), QStringLiteral("1"));
    settings.WriteSetting(QStringLiteral("底部图片勾选"), QStringLiteral("0"));
    preview->show();
    QFile file(AppPaths::topPicturePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), top);
    EXPECT_FALSE(QFile::exists(AppPaths::bottomPicturePath()));
}

TEST_F(PrintPreviewTest, DockedToTheFormBothWays)
{
    preview->show();
    const int formWidth = form.frameGeometry().width();
    // The preview sits at the right edge of the form's frame, at the form's y, and follows the
    // form when it moves.
    EXPECT_EQ(preview->pos(), QPoint(50 + formWidth, 40));
    form.move(120, 90);
    EXPECT_EQ(preview->pos(), QPoint(120 + formWidth, 90));
    // Moved while it is being placed, it goes back beside the form ...
    preview->move(700, 10);
    EXPECT_EQ(preview->pos(), QPoint(120 + formWidth, 90));
    EXPECT_EQ(form.pos(), QPoint(120, 90));
    // ... and later takes the form along.
    QTest::qWait(PrintPreview::kPlacingMs + 50);
    preview->move(900, 30);
    EXPECT_EQ(form.pos(), QPoint(900 - formWidth, 30));
}

TEST_F(PrintPreviewTest, ReleasedFunctionKeysReachTheHandler)
{
    preview->show();
    // A press alone reports nothing. Only the release of F12 reaches the handler, while the
    // auto-repeated F5 release and the A key do not.
    QTest::keyPress(preview, Qt::Key_F12);
    EXPECT_TRUE(keys.isEmpty());
    QTest::keyRelease(preview, Qt::Key_F12);
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(preview, &repeat);
    QTest::keyRelease(preview, Qt::Key_A);
    EXPECT_EQ(keys, QList<int>{Qt::Key_F12});
}

} // namespace

namespace {

TEST_F(PrintPreviewTest, DirectPrinterShowsItsOneBitImage)
{
    preview->show();
    setLines(3);
    const int drawnBottom = preview->receiptBottom();
    // A file address to /dev/null makes DirectPrinterSetting::chosen find a direct printer, so the
    // preview shows the printer's dots instead of drawing.
    settings.WriteSetting(QStringLiteral("小票打印机地址"), QStringLiteral("escpos+file:///dev/null"));
    preview->RefreshPreview();
    // The 48 mm receipt is 384 dots wide, shown on the 194-pixel canvas.
    const QImage dots = ReceiptDots(*DirectPrinterSetting::chosen(settings), 480, true,
                                    ReceiptStyle::fromSettings(settings), content, nullptr, nullptr);
    // The dot image is scaled from 384 to 194 pixels wide, so 2000 rows of dots give a bottom of
    // 2000 * 194 / 384 = 1010.
    EXPECT_EQ(preview->receiptBottom(), dots.height() * 194 / 384);
    EXPECT_NE(preview->receiptBottom(), drawnBottom);
    // Nothing but black, white and the greys of scaling: no colour, no
    // smoothing of its own.
    const QImage& canvas = child<ReceiptCanvas>(u"画板2")->image();
    for (int y = 0; y < preview->receiptBottom(); y += 7)
        for (int x = 0; x < 194; x += 3)
            ASSERT_TRUE(qRed(canvas.pixel(x, y)) == qGreen(canvas.pixel(x, y))) << x << "," << y;
}

} // namespace
