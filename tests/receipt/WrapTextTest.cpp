/*
 * Tests WrapText, which breaks a string into lines joined by "\r\n" so that each line fits a
 * number of columns. The checks here count a character below 127 as one column and any other
 * character as two. A table of cases covers word breaks, hard cuts of long runs, punctuation that
 * may not begin or end a line, breaks already in the text, and widths of zero or less. A second
 * test wraps one mixed text at widths 2 to 40 and checks that the lines rejoin to the input, fit
 * the width and are never empty.
 */
#include "receipt/WrapText.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// One table row: a label printed on failure, the input text, the column count and the exact
// expected output.
struct WrapCase {
    const char* what;
    const char16_t* text;
    int columns;
    const char16_t* expected;
};

// For "abc defghijk" at 10, "defghijk" would cross column 10, so the break follows the space,
// which stays at the end of the first line. In "一二三四五，六" the comma may not begin a line, so 五
// moves down with it. At widths of 0 or less each character still gets its own line, so wrapping
// always progresses.
const WrapCase kCases[] = {
    {"fits unchanged", u"abc defg", 10, u"abc defg"},
    {"empty text", u"", 10, u""},
    {"word kept whole", u"abc defghijk", 10, u"abc \r\ndefghijk"},
    {"run from line start cut hard", u"abcdefghijklm", 10, u"abcdefghij\r\nklm"},
    {"run before a wide character cut hard", u"ab cdefghi中", 10, u"ab cdefghi\r\n中"},
    {"chinese run at the 10th column", u"一二三四五六七八", 10, u"一二三四五\r\n六七八"},
    {"10th column inside a character", u"a一二三四五六", 10, u"a一二三四\r\n五六"},
    {"comma never begins a line", u"一二三四五，六", 10, u"一二三四\r\n五，六"},
    {"full stop after a letter", u"abcdefghij。x", 10, u"abcdefghi\r\nj。x"},
    {"opening bracket never ends a line", u"一二三四（五六", 10, u"一二三四\r\n（五六"},
    {"own breaks kept, none added", u"ab\r\ncd\r\nefghijklmnop", 10, u"ab\r\ncd\r\nefghijklmn\r\nop"},
    {"short text with own break", u"ab\r\ncd", 10, u"ab\r\ncd"},
    {"full line then own break", u"少放辣，不要香菜\r\n多给两双筷子", 16, u"少放辣，不要香菜\r\n多给两双筷子"},
    {"full word line then own break", u"abc defghij\r\nxy z", 11, u"abc defghij\r\nxy z"},
    {"hard cut then own break", u"abcdefghij\r\nklmnopqrstu", 10, u"abcdefghij\r\nklmnopqrst\r\nu"},
    {"bracket alone before a run still progresses", u"（abcdefghijkl", 10,
     u"（\r\nabcdefghij\r\nkl"},
    {"width 2", u"中a文", 2, u"中\r\na\r\n文"},
    {"width 1 wide characters", u"中文", 1, u"中\r\n文"},
    {"width 1 letters", u"abc", 1, u"a\r\nb\r\nc"},
    {"width 0", u"ab", 0, u"a\r\nb"},
    {"width 0 keeps break whole", u"\r\nab", 0, u"\r\na\r\nb"},
    {"negative width", u"ab", -3, u"a\r\nb"},
};

TEST(WrapTextTest, Cases)
{
    for (const WrapCase& c : kCases) {
        // The literals are null-terminated UTF-16, which fromUtf16 reads without an explicit
        // length.
        EXPECT_EQ(WrapText(QString::fromUtf16(c.text), c.columns), QString::fromUtf16(c.expected))
            << c.what;
    }
}

TEST(WrapTextTest, NoLineWiderThanTheWidth)
{
    const QString text = QStringLiteral("订餐电话:1305526**** 地址：北京市（朝阳区）建国路88号，"
                                        "SOHO现代城A座1808室。welcome to our shop!");
    // Width 1 is left out because a wide character alone already takes two columns.
    for (int columns = 2; columns <= 40; ++columns) {
        const QStringList lines = WrapText(text, columns).split(QStringLiteral("\r\n"));
        // The text has no "\r\n" of its own, so rejoining with nothing must give it back exactly:
        // wrapping may only insert breaks.
        EXPECT_EQ(lines.join(QString()), text) << columns;
        for (const QString& line : lines) {
            int width = 0;
            for (QChar c : line)
                width += c.unicode() < 127 ? 1 : 2;
            EXPECT_LE(width, columns) << line.toStdString();
            EXPECT_FALSE(line.isEmpty()) << columns;
        }
    }
}

} // namespace
