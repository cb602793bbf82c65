#include "receipt/PagedSurface.h"

#include <QRect>

PagedSurface::PagedSurface(ReceiptSurface& page, int pageHeight, std::function<bool()> newPage)
    : m_page(page), m_pageHeight(pageHeight), m_newPage(std::move(newPage))
{
}

void PagedSurface::setFont(int size, bool bold) { m_page.setFont(size, bold); }

int PagedSurface::textWidth(const QString& text) { return m_page.textWidth(text); }

int PagedSurface::textHeight(const QString& text) { return m_page.textHeight(text); }

void PagedSurface::drawText(int x, int y, const QString& text)
{
    m_page.drawText(x, place(y, m_page.textHeight(text)), text);
}

void PagedSurface::drawPicture(const QImage& picture, const QRect& target)
{
    QRect fitted = target;
    // A picture taller than a whole page is shrunk onto one page, centred,
    // rather than cut.
    if (m_pageHeight > 0 && target.height() > m_pageHeight) {
        const int width = int(qint64(target.width()) * m_pageHeight / target.height());
        fitted = QRect(target.x() + (target.width() - width) / 2, target.y(), width, m_pageHeight);
    }
    fitted.moveTop(place(fitted.y(), fitted.height()));
    m_page.drawPicture(picture, fitted);
}

int PagedSurface::place(int y, int height)
{
    // Nothing starts above the page's top, and what is first on a page stays
    // there however tall it is: the next page would be no roomier.
    const bool crossesBottom = y - m_pageTop + height > m_pageHeight;
    if (m_pageHeight > 0 && crossesBottom && y > m_pageTop && m_newPage())
        m_pageTop = y;
    return y - m_pageTop;
}
