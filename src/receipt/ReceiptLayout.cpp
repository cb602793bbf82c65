/*
 * Lays out a receipt from top to bottom on a ReceiptSurface in 0.1 mm units and returns the y
 * where it ends. ReceiptLayout calls the line kinds of Drawer in receipt order: top picture,
 * header, shop name, extra lines, payment, order time, items, discount, total, paid, delivery
 * details, a closing header and the bottom picture. Drawer keeps the running y, and each line
 * advances it by its height plus a fixed gap. The fonts come per section from ReceiptStyle, and
 * ReceiptTarget changes only how the separators are drawn.
 */
#include "receipt/ReceiptLayout.h"

#include "common/Numbers.h"
#include "receipt/ReceiptContent.h"
#include "receipt/ReceiptStyle.h"
#include "receipt/ReceiptSurface.h"
#include "receipt/WrapText.h"

#include <QImage>
#include <QRect>
#include <QStringList>
#include <algorithm>

namespace {

// Lines that are centred or aligned right end this far short of the full width.
constexpr int kRightMargin = 10;
constexpr int kLineGap = 6;
constexpr int kPreviewSeparatorInset = 5;

// Runs the line kinds with a running y on one surface.
class Drawer {
public:
    Drawer(ReceiptSurface& surface, int width, ReceiptTarget target, int y)
        : m_surface(surface), m_width(width), m_target(target), m_y(y)
    {
    }

    int y() const { return m_y; }

    // The fill is repeated equally on both sides of the text. With width 480 the usable width is
    // 470; a text 200 wide leaves diff 270, and a fill 10 wide gives n = 13. The padding then
    // spans 0–130 and 340–470, with the text drawn from 135.
    void centredLine(const QString& text, const QString& fill, const SectionFont& font)
    {
        m_surface.setFont(font.size, font.bold);
        const int usable = m_width - kRightMargin;
        const double diff = usable - m_surface.textWidth(text);
        const int fillWidth = m_surface.textWidth(fill);
        const int n = fillWidth > 0 ? truncToInt(diff / fillWidth / 2) : 0;
        const QString padding = n > 0 ? fill.repeated(n) : QString();
        m_surface.drawText(0, m_y, padding);
        m_surface.drawText(truncToInt(diff / 2), m_y, text);
        m_surface.drawText(usable - m_surface.textWidth(padding), m_y, padding);
        // The '1' gives an empty or blank text the height of a normal line.
        advance(m_surface.textHeight(text + u'1'));
    }

    void rightAlignedLine(const QString& text, const SectionFont& font)
    {
        m_surface.setFont(font.size, font.bold);
        m_surface.drawText(m_width - kRightMargin - m_surface.textWidth(text), m_y, text);
        advance(m_surface.textHeight(text));
    }

    // Always drawn in a 9-point regular font. On the printer the run of dashes covers the whole
    // width and starts a third of a dash in; in the preview it is 5 shorter and starts at 0. A
    // dash width of 0 draws an empty run.
    void separator()
    {
        m_surface.setFont(9, false);
        const int dash = m_surface.textWidth(QStringLiteral("-"));
        QString run;
        int x = 0;
        if (dash > 0) {
            if (m_target == ReceiptTarget::Printer) {
                run = QString(std::max(0, m_width / dash), u'-');
                x = dash / 3;
            } else {
                run = QString(std::max(0, (m_width - kPreviewSeparatorInset) / dash), u'-');
            }
        }
        m_surface.drawText(x, m_y, run);
        advance(m_surface.textHeight(run + u'1'));
    }

    void itemRow(const QString& name, const QString& quantity, const QString& amount,
                 const SectionFont& font)
    {
        m_surface.setFont(font.size, font.bold);
        m_surface.drawText(0, m_y, name);
        const int usable = m_width - kRightMargin;
        // The quantity ends at three quarters of the usable width and the amount at its right
        // edge. With usable 470 (quarter 117), a name wider than 234 pushes both down one line.
        const int quarter = usable / 4;
        const int nameHeight = m_surface.textHeight(name);
        if (m_surface.textWidth(name) - 2 * quarter > 0)
            advance(nameHeight);
        m_surface.drawText(3 * quarter - m_surface.textWidth(quantity), m_y, quantity);
        m_surface.drawText(usable - m_surface.textWidth(amount), m_y, amount);
        advance(nameHeight);
    }

    void wrappedBlock(const QString& text, const QString& fill, const SectionFont& font)
    {
        if (text.isEmpty())
            return;
        m_surface.setFont(font.size, font.bold);
        const int letter = m_surface.textWidth(QStringLiteral("d"));
        // The column count is how many 'd' glyphs fit the width. WrapText returns lines joined by
        // CRLF.
        const int columns = letter > 0 ? m_width / letter : 0;
        const QStringList lines = WrapText(text, columns).split(QStringLiteral("\r\n"));
        // A text that fits on one line and has a fill is centred. Longer text is drawn
        // left-aligned, and every line uses the first line's height.
        if (lines.size() == 1 && !fill.isEmpty()) {
            centredLine(lines.first(), fill, font);
            return;
        }
        const int height = m_surface.textHeight(lines.first());
        for (const QString& line : lines) {
            m_surface.drawText(0, m_y, line);
            advance(height);
        }
    }

    void picture(const QImage& image)
    {
        // Scaled by W / picture width, worked in integers so the picture
        // spans exactly W instead of W - 1 after a rounding error.
        const int w = m_width;
        // qint64 keeps height × width from overflowing. A 200×100 picture on width 480 becomes
        // 480×240. No line gap follows a picture.
        const int h = int(qint64(image.height()) * m_width / image.width());
        m_surface.drawPicture(image, QRect(0, m_y, w, h));
        m_y += h;
    }

private:
    void advance(int lineHeight) { m_y += lineHeight + kLineGap; }

    ReceiptSurface& m_surface;
    const int m_width;
    const ReceiptTarget m_target;
    int m_y;
};

// Blank or non-numeric text counts as zero only as far as textToNumber and isZero make it so.
bool isNonZero(const QString& text) { return !isZero(textToNumber(text)); }

QString headerText(const ReceiptContent& content)
{
    QString text = QStringLiteral(" #") + content.orderNumber + u' ';
    if (!content.header.isEmpty())
        text += content.header + u' ';
    return text;
}

bool hasPicture(const ReceiptStyle& style, ReceiptOptionIndex option, const QImage* image)
{
    return style.option(option).enabled && image && !image->isNull();
}

} // namespace

int ReceiptLayout(ReceiptSurface& surface, int width, const ReceiptStyle& style,
                  const ReceiptContent& content, const QImage* top, const QImage* bottom,
                  ReceiptTarget target, int y)
{
    Drawer draw(surface, width, target, y);
    const auto font = [&](ReceiptSection section) { return style.font(section); };
    const QString header = headerText(content);

    if (hasPicture(style, ReceiptOptionIndex::TopPicture, top))
        draw.picture(*top);

    draw.centredLine(header, QStringLiteral("*"), font(ReceiptSection::Header));
    draw.centredLine(content.shopName, QStringLiteral(" "), font(ReceiptSection::ShopName));

    // The extra lines use a fixed size of 9 and take only the bold flag from the shop name font.
    const SectionFont extraFont{9, font(ReceiptSection::ShopName).bold};
    for (ReceiptOptionIndex extra : {ReceiptOptionIndex::ExtraInfo1, ReceiptOptionIndex::ExtraInfo2}) {
        if (style.option(extra).enabled)
            draw.wrappedBlock(style.option(extra).text, QStringLiteral(" "), extraFont);
    }

    const QString payment = content.payment.trimmed();
    // An empty payment, or exactly 无, gives a plain separator instead of a titled one.
    if (payment.isEmpty() || content.payment == u"无")
        draw.separator();
    else
        draw.centredLine(content.payment, QStringLiteral("-"), font(ReceiptSection::Payment));

    draw.wrappedBlock(QStringLiteral("[下单时间] ") + content.orderTime, QString(),
                      font(ReceiptSection::OrderTime));
    draw.separator();

    draw.itemRow(QStringLiteral("品名"), QStringLiteral("数量"), QStringLiteral("小计"),
                 font(ReceiptSection::ItemHeading));
    draw.separator();

    for (const OrderLine& line : content.lines) {
        if (!line.name.isEmpty())
            draw.itemRow(line.name, line.quantity + line.unit, line.amount,
                         font(ReceiptSection::ItemRow));
    }

    const QString discountCount =
        isNonZero(content.discountCount) ? content.discountCount + u'份' : QString();
    const QString discountAmount = isNonZero(content.discountAmount) ? content.discountAmount : QString();
    // The discount block appears only with a name and a nonzero amount. A zero count leaves the
    // quantity blank; otherwise 份 is appended.
    if (!content.discountName.isEmpty() && !discountAmount.isEmpty()) {
        draw.centredLine(QStringLiteral("折扣 减免"), QStringLiteral("-"),
                         font(ReceiptSection::DiscountTitle));
        draw.itemRow(content.discountName, discountCount, discountAmount,
                     font(ReceiptSection::DiscountRow));
    }
    draw.separator();

    draw.rightAlignedLine(QStringLiteral("合计 ￥") + content.total, font(ReceiptSection::Total));
    draw.separator();

    // A paid font size of 0 hides the paid line even when an amount was paid.
    if (font(ReceiptSection::Paid).size > 0 && isNonZero(content.paid)) {
        draw.rightAlignedLine(QStringLiteral("已支付 ￥") + content.paid, font(ReceiptSection::Paid));
        draw.separator();
    }

    const SectionFont delivery = font(ReceiptSection::Delivery);
    draw.wrappedBlock(content.table, QString(), delivery);
    const QString name = content.name.trimmed();
    const QString telephone = content.telephone.trimmed();
    // Without a name only the telephone is shown. When both are empty, wrappedBlock draws nothing.
    draw.wrappedBlock(name.isEmpty() ? telephone : name + QStringLiteral("  ") + telephone,
                      QString(), delivery);
    draw.wrappedBlock(content.address, QString(), delivery);
    if (!content.notes.isEmpty())
        draw.wrappedBlock(QStringLiteral(" \r\n") + content.notes, QString(), delivery);

    // A blank centred line in the shop name font adds space before the closing header.
    draw.centredLine(QStringLiteral("     "), QStringLiteral(" "), font(ReceiptSection::ShopName));
    draw.centredLine(header, QStringLiteral("*"), font(ReceiptSection::Header));

    if (hasPicture(style, ReceiptOptionIndex::BottomPicture, bottom))
        draw.picture(*bottom);
    // The y where the receipt ends, measured from the same origin as the starting y.
    return draw.y();
}
