/*
 * Checks the ESC/POS encoder by round trip: a receipt is laid out onto a RasterReceipt, rendered
 * at the printer's dot width, encoded with EncodeEscPos and read back with decodeEscPos, which
 * must rebuild the same image dot for dot with the cut and drawer pulses asked for. The encoder
 * tests also count bands and the tear-off feed, match raw status answers against message fragments
 * and check that the decoder rejects bad streams. A last test checks DitherPicture on flat grey
 * and on transparent pixels.
 */
#include "printing/EscPosDecoder.h"

#include "receipt/StyleLookup.h"

#include "printing/EscPosEncoder.h"
#include "printing/RasterReceipt.h"
#include "receipt/ReceiptContent.h"
#include "receipt/ReceiptLayout.h"

#include <QLinearGradient>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A photograph-like picture: grey ramps that only dithering keeps readable.
QImage gradientPicture(int width, int height)
{
    // The ramp runs along the diagonal from (0, 0) to (width, height), so one picture holds every
    // grey from black to white.
    QImage picture(width, height, QImage::Format_ARGB32);
    QPainter painter(&picture);
    QLinearGradient ramp(0, 0, width, height);
    ramp.setColorAt(0, Qt::black);
    ramp.setColorAt(1, Qt::white);
    painter.fillRect(picture.rect(), ramp);
    return picture;
}

// Line i costs 30 + i and the total is written as lines * 31, so 5 lines give a total of "155".
// Every other field is fixed, so the cases differ only in line count and notes.
ReceiptContent order(int lines, const QString& notes = {})
{
    ReceiptContent content;
    content.orderNumber = QStringLiteral("12");
    content.header = QStringLiteral("微信点餐");
    content.shopName = QStringLiteral("海鲜批发");
    content.payment = QStringLiteral("现金支付");
    content.orderTime = QStringLiteral("2026-12-13 10:20:30");
    for (int i = 0; i < lines; ++i)
        content.lines.append({QStringLiteral("带鱼段%1").arg(i), QStringLiteral("2"), QStringLiteral("斤"),
                              QString::number(30 + i)});
    content.total = QStringLiteral("%1").arg(lines * 31);
    content.paid = QStringLiteral("100");
    content.name = QStringLiteral("王先生");
    content.telephone = QStringLiteral("13055260000");
    content.address = QStringLiteral("幸福路 8 号");
    content.notes = notes;
    return content;
}

// Counts pixels whose colour index is 1, which is black under the colour table decodeEscPos sets.
// It needs an indexed image, because pixelIndex reads palette indices.
qsizetype blackDots(const QImage& image)
{
    qsizetype black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            black += image.pixelIndex(x, y) == 1;
    return black;
}

// Walks only a's size, so callers must first check that both images have the same size, as the
// stream test does with ASSERT_EQ.
qsizetype differingDots(const QImage& a, const QImage& b)
{
    qsizetype differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixelIndex(x, y) != b.pixelIndex(x, y);
    return differing;
}

// sizes and bold are pipe-separated lists written straight into the settings. dots is the width
// the render must come out at, and pictures switches both gradient pictures on together.
struct StreamCase {
    const char* name;
    int lines;
    int layoutWidth; // 0.1 mm
    int dots;
    const char* sizes;
    const char* bold;
    bool pictures;
    const char* notes;
};

class EscPosStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(EscPosStreamTest, DecodedImageEqualsTheRenderedOneDotForDot)
{
    const StreamCase& c = GetParam();
    // Starts from the first-start settings and overrides only the font-size and bold lists, so
    // styleFrom takes every other style value from the defaults.
    QHash<QString, QString> settings = firstStartSettings();
    settings[QStringLiteral("字体大小")] = QString::fromLatin1(c.sizes);
    settings[QStringLiteral("勾选加粗")] = QString::fromLatin1(c.bold);
    const ReceiptStyle style = styleFrom(settings);
    const QImage top = gradientPicture(430, 189), bottom = gradientPicture(430, 430);

    // 8 dots per mm here, in the encoder options and in decodeEscPos's default, so ESC J feed
    // lengths turn back into exactly the number of blank rows that were sent.
    RasterReceipt receipt(8.0);
    // The layout is built as a temporary and not kept; only what it draws into receipt is used
    // afterwards.
    ReceiptLayout(receipt, c.layoutWidth, style, order(c.lines, QString::fromUtf8(c.notes)),
                  c.pictures ? &top : nullptr, c.pictures ? &bottom : nullptr, ReceiptTarget::Printer);
    const QImage rendered = receipt.render(c.dots);
    ASSERT_EQ(rendered.width(), c.dots);
    // The receipt is there: a few percent of its dots are black.
    EXPECT_GT(blackDots(rendered), qsizetype(rendered.width()) * rendered.height() / 50);

    // Partial cut and drawer pin 0, so the decoded receipt must carry cut 'B' and no drawer
    // pulses.
    const QByteArray stream = EncodeEscPos(rendered, {PrinterAddress::Cut::Partial, 0, 8.0});
    const DecodedStream decoded = decodeEscPos(stream);
    ASSERT_TRUE(decoded.error.isEmpty()) << qPrintable(decoded.error);
    ASSERT_EQ(decoded.receipts.size(), 1);
    const QImage& image = decoded.receipts[0].image;
    // Heights match only if every feed rounds back to the same row count, because the decoder
    // rebuilds blank rows from ESC J units.
    ASSERT_EQ(image.size(), rendered.size());
    EXPECT_EQ(differingDots(image, rendered), 0);
    EXPECT_EQ(decoded.receipts[0].cut, 'B');
    EXPECT_TRUE(decoded.receipts[0].drawerPins.isEmpty());
    // Blank rows go as feeds: a receipt of text is well under its raw image.
    if (!c.pictures) {
        // The raw image is height * dots / 8 bytes. For 1000 rows at 384 dots that is 48,000
        // bytes, so the stream must stay under 32,000.
        EXPECT_LT(stream.size(), qsizetype(rendered.height()) * c.dots / 8 * 2 / 3) << stream.size();
    }
}

// Cases cover both widths, 384 dots for layout width 480 and 576 for 700, plus long notes,
// pictures and the extreme font settings. The lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Orders, EscPosStreamTest,
    ::testing::Values(
        StreamCase{"Short58", 1, 480, 384, "9|9|9|9|9|9|12|9|9|12|12", "0|0|0|0|0|0|1|0|0|1|1", false, ""},
        StreamCase{"SixtyLines80", 60, 700, 576, "9|9|9|9|9|9|12|9|9|12|12", "0|0|0|0|0|0|1|0|0|1|1", false, ""},
        StreamCase{"LongNote58", 3, 480, 384, "9|9|9|9|9|9|12|9|9|12|12", "0|0|0|0|0|0|1|0|0|1|1", false,
                   "请在下午三点前送到，门口有狗，请先打电话。发票抬头：幸福路海鲜批发有限公司，税号 91330000000000000X。"},
        StreamCase{"BothPictures80", 5, 700, 576, "9|9|9|9|9|9|12|9|9|12|12", "0|0|0|0|0|0|1|0|0|1|1", true, ""},
        StreamCase{"SmallestFonts58", 5, 480, 384, "7|7|7|7|7|7|7|7|7|7|7", "0|0|0|0|0|0|0|0|0|0|0", false, "备注"},
        StreamCase{"LargestBoldFonts80", 5, 700, 576, "30|30|30|30|30|30|30|30|30|30|30", "1|1|1|1|1|1|1|1|1|1|1",
                   true, "备注"}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST(EscPosEncoderTest, CutDrawerAndBandsInTheStream)
{
    // 600 printed rows: three bands (255, 255, 90), no blank row to feed.
    QImage image(64, 600, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Every dot is black, so no row is blank and nothing can be sent as a feed. The 600 rows must
    // go as GS v 0 bands, each at most 255 rows high, which is the decoder's limit.
    image.fill(1);
    struct Case {
        PrinterAddress::Cut cut;
        int drawerPin;
        int expectedCut;
    } cases[] = {{PrinterAddress::Cut::Full, 2, 'A'}, {PrinterAddress::Cut::Partial, 5, 'B'}, {PrinterAddress::Cut::None, 0, 0}};
    for (const Case& c : cases) {
        // A drawer pin of 0 asks for no pulse. Together with Cut::None this tests the feed that
        // replaces the cut.
        const QByteArray stream = EncodeEscPos(image, {c.cut, c.drawerPin, 8.0});
        const DecodedStream decoded = decodeEscPos(stream);
        ASSERT_TRUE(decoded.error.isEmpty()) << qPrintable(decoded.error);
        ASSERT_EQ(decoded.receipts.size(), 1);
        EXPECT_EQ(decoded.receipts[0].cut, c.expectedCut);
        // The decoder maps the ESC p pin byte 0 to 2 and 1 to 5, so this also checks that the
        // encoder chooses the byte from the pin number.
        EXPECT_EQ(decoded.receipts[0].drawerPins, c.drawerPin ? QVector<int>{c.drawerPin} : QVector<int>{});
        EXPECT_EQ(stream.count(QByteArray("\x1dv0", 3)), 3);
        // Without a cutter the receipt is fed out to be torn off.
        EXPECT_EQ(decoded.receipts[0].image.height(), c.cut == PrinterAddress::Cut::None ? 600 + 120 : 600);
    }
}

TEST(EscPosEncoderTest, StatusAnswers)
{
    struct Case {
        QByteArray answer;
        const char* problem; // part of the message, "" for ready
    } cases[] = {{QByteArray("\x12\x12\x12"), ""},
                 {QByteArray("\x12\x12\x72"), "缺纸"},
                 {QByteArray("\x12\x32\x12"), "缺纸"},
                 {QByteArray("\x12\x16\x12"), "盖"},
                 {QByteArray("\x1a\x12\x12"), "离线"},
                 {QByteArray("\x12\x12"), "没有应答"},
                 {QByteArray("\xff\xff\xff"), "没有应答"}};
    for (const Case& c : cases) {
        // An empty message means the printer is ready. Otherwise the message must contain the
        // fragment, and both the short two-byte answer and the answer of all 0xff bytes count as
        // no answer.
        const QString problem = EscPosStatusProblem(c.answer);
        if (*c.problem == 0)
            EXPECT_TRUE(problem.isEmpty()) << qPrintable(problem);
        else
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problem))) << qPrintable(problem);
    }
}

TEST(EscPosEncoderTest, DecoderRefusesUnknownCommands)
{
    // The first stream opens with ESC @ but then sends ESC !, which the decoder does not know. The
    // second starts with ESC J while no receipt is open, so it fails at byte 0 before any motion
    // unit is checked.
    EXPECT_FALSE(decodeEscPos(QByteArray("\x1b@\x1b!\x08", 5)).error.isEmpty());
    EXPECT_FALSE(decodeEscPos(QByteArray("\x1bJ\x10", 3)).error.isEmpty()); // before ESC @
}

TEST(RasterReceiptTest, PicturesAreDitheredTextIsSharp)
{
    // A mid grey picture becomes about half black dots, not all or none.
    QImage grey(100, 100, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    // Only pure black counts, qGray 0, and the tolerance allows 4,500 to 5,500 black dots out of
    // 10,000.
    const QImage dithered = DitherPicture(grey);
    qsizetype black = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            black += qGray(dithered.pixel(x, y)) == 0;
    EXPECT_NEAR(double(black) / 10000, 0.5, 0.05);

    // Transparent parts of a picture are white paper.
    QImage clear(10, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // The centre pixel of a fully transparent picture must come out white, 255.
    EXPECT_EQ(qGray(DitherPicture(clear).pixel(5, 5)), 255);
}

} // namespace
