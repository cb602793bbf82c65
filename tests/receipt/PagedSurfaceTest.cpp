/*
 * Tests PagedSurface, which passes drawing on to an inner surface in pages of a fixed height and
 * calls a callback at each page break. runPaged records, at every break, how many texts and
 * pictures the inner RecordingSurface already holds. pageOfText and pageOfPicture then find an
 * item's page by binary search over those counts. The tests compare a paged long receipt with the
 * same receipt drawn unpaged, and check a one-page receipt, the shrinking of a picture taller than
 * a page, and breaks that fail or cannot happen.
 */
#include "RecordingSurface.h"
#include "StyleLookup.h"

#include "receipt/PagedSurface.h"
#include "receipt/ReceiptContent.h"
#include "receipt/ReceiptLayout.h"

#include <QImage>
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 480;      // printer, 58 mm
constexpr int kPageHeight = 600; // 60 mm of printable height

// Line i costs i, so for 60 lines the lines add up to 1830, and the fixed total "1825" equals that
// less the discount of 5.
ReceiptContent longOrder(int lines)
{
    ReceiptContent c;
    c.orderNumber = QStringLiteral("12");
    c.shopName = QStringLiteral("白云快餐");
    c.orderTime = QStringLiteral("2024-03-05 12:00");
    for (int i = 1; i <= lines; ++i)
        c.lines.append({QStringLiteral("菜品") + QString::number(i), QStringLiteral("1"), QStringLiteral("份"),
                        QString::number(i)});
    c.discountName = QStringLiteral("会员");
    c.discountAmount = QStringLiteral("5");
    c.total = QStringLiteral("1825");
    c.notes = QStringLiteral("少放辣");
    return c;
}

// The receipt drawn through a PagedSurface, with the index of the first text
// and picture of each page after the first.
struct PagedRun {
    RecordingSurface surface;
    QVector<qsizetype> textBreaks, pictureBreaks;
    qsizetype pageOfText(qsizetype index) const
    {
        // upper_bound counts the breaks recorded at or before index, which is the page number.
        // With textBreaks {10, 25}, index 9 is on page 0, index 10 on page 1 and index 30 on page
        // 2.
        return std::upper_bound(textBreaks.begin(), textBreaks.end(), index) - textBreaks.begin();
    }
    qsizetype pageOfPicture(qsizetype index) const
    {
        return std::upper_bound(pictureBreaks.begin(), pictureBreaks.end(), index) - pictureBreaks.begin();
    }
};

void runPaged(PagedRun& run, const ReceiptContent& content, const QImage* top, const QImage* bottom,
              int pageHeight = kPageHeight)
{
    // Each break records the current counts, which are the indices of the first text and picture
    // drawn after it. Returning true lets the break go ahead.
    PagedSurface paged(run.surface, pageHeight, [&] {
        run.textBreaks.append(run.surface.texts.size());
        run.pictureBreaks.append(run.surface.pictures.size());
        return true;
    });
    ReceiptLayout(paged, kWidth, styleFrom(firstStartSettings()), content, top, bottom,
                  ReceiptTarget::Printer);
}

TEST(PagedSurfaceTest, LongReceiptRunsOnBetweenLinesWithNothingLost)
{
    const QImage top(430, 189, QImage::Format_RGB32);
    const QImage bottom(430, 430, QImage::Format_RGB32);
    const ReceiptContent content = longOrder(60);
    PagedRun run;
    runPaged(run, content, &top, &bottom);

    RecordingSurface whole;
    ReceiptLayout(whole, kWidth, styleFrom(firstStartSettings()), content, &top, &bottom,
                  ReceiptTarget::Printer);
    // Paging must drop, add or reorder no text compared with the unpaged layout.
    ASSERT_EQ(run.surface.texts.size(), whole.texts.size());
    for (qsizetype i = 0; i < whole.texts.size(); ++i)
        EXPECT_EQ(run.surface.texts[i].text, whole.texts[i].text);
    // At least three breaks means at least four pages. Even so, " #12 " appears exactly twice, so
    // the breaks repeat no text that holds the order number.
    EXPECT_GE(run.textBreaks.size(), 3);
    EXPECT_NE(run.surface.find(QStringLiteral("合计 ￥1825")), nullptr);
    EXPECT_EQ(run.surface.count(QStringLiteral(" #12 ")), 2);

    // Every line lies wholly inside its page, and each page starts at its top.
    for (const RecordingSurface::Text& t : run.surface.texts) {
        EXPECT_GE(t.y, 0) << t.text.toStdString();
        // The check allows each text 2 * size units below its y within the page.
        EXPECT_LE(t.y + 2 * t.size, kPageHeight) << t.text.toStdString();
    }
    // Pages run from 0 to textBreaks.size() inclusive. A page with nothing on it would leave top
    // at INT_MAX and fail the check.
    for (qsizetype page = 0; page <= run.textBreaks.size(); ++page) {
        int top = INT_MAX;
        for (qsizetype i = 0; i < run.surface.texts.size(); ++i)
            if (run.pageOfText(i) == page)
                top = std::min(top, run.surface.texts[i].y);
        for (qsizetype i = 0; i < run.surface.pictures.size(); ++i)
            if (run.pageOfPicture(i) == page)
                top = std::min(top, run.surface.pictures[i].target.y());
        EXPECT_EQ(top, 0) << "page " << page;
    }
    // An item row's name and amount, drawn at one y, share a page.
    const qsizetype name = run.surface.indexOf(QStringLiteral("菜品37"));
    const qsizetype amount = run.surface.indexOf(QStringLiteral("37"));
    EXPECT_EQ(run.pageOfText(name), run.pageOfText(amount));
    EXPECT_EQ(run.surface.texts[name].y, run.surface.texts[amount].y);

    // Both pictures whole, the bottom one on the last page.
    ASSERT_EQ(run.surface.pictures.size(), 2);
    for (const RecordingSurface::Picture& p : run.surface.pictures) {
        EXPECT_EQ(p.target.width(), kWidth);
        EXPECT_GE(p.target.top(), 0);
        EXPECT_LE(p.target.bottom() + 1, kPageHeight);
    }
    // The last break was recorded after one picture, so the second picture, at index 1, is on the
    // last page.
    EXPECT_EQ(run.pictureBreaks.last(), 1);
}

TEST(PagedSurfaceTest, ShortReceiptStaysOnOnePage)
{
    PagedRun run;
    runPaged(run, longOrder(2), nullptr, nullptr);
    // With no breaks the first text is drawn at y 0, on the one page.
    EXPECT_TRUE(run.textBreaks.isEmpty());
    EXPECT_EQ(run.surface.texts.first().y, 0);
}

TEST(PagedSurfaceTest, PictureTallerThanAPageIsShrunkOntoOne)
{
    RecordingSurface page;
    int pages = 1;
    // Each break the callback allows adds 1 to pages.
    PagedSurface paged(page, 300, [&] { return ++pages, true; });
    const QImage tall(100, 400, QImage::Format_RGB32);
    paged.setFont(9, false);
    paged.drawText(0, 0, QStringLiteral("top"));
    // The 480 x 1920 target cannot fit below "top" on a 300-high page, so one break follows. The
    // picture is scaled to the page height while keeping its 1:4 shape, 300 * 480 / 1920 = 75
    // wide, and centred at (480 - 75) / 2 = 202.
    paged.drawPicture(tall, QRect(0, 24, 480, 1920));
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(page.pictures[0].target, QRect(202, 0, 75, 300));
}

TEST(PagedSurfaceTest, FailedOrImpossiblePageBreakKeepsDrawing)
{
    // With a callback that refuses, at height 100, and with height 0, where no page can hold
    // anything, the text at y 500 must keep its y.
    for (int pageHeight : {100, 0}) {
        RecordingSurface page;
        PagedSurface paged(page, pageHeight, [] { return false; });
        paged.setFont(9, false);
        paged.drawText(0, 0, QStringLiteral("a"));
        paged.drawText(0, 500, QStringLiteral("b"));
        EXPECT_EQ(page.texts[1].y, 500) << pageHeight;
    }
}

} // namespace
