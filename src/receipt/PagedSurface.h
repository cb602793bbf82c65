#pragma once

#include "receipt/ReceiptSurface.h"

#include <functional>

// Lays a receipt of any length onto pages of a fixed printable height. The
// receipt is drawn with its own running y; whatever would cross the bottom
// of the page starts the next page, so pages break between lines and a
// picture is never split. Everything drawn at one y belongs to one line and
// lands on the same page.
class PagedSurface final : public ReceiptSurface {
public:
    // `newPage` finishes the current page and opens the next; false when the
    // printer could not, and drawing then goes on where it is.
    PagedSurface(ReceiptSurface& page, int pageHeight, std::function<bool()> newPage);

    void setFont(int size, bool bold) override;
    int textWidth(const QString& text) override;
    int textHeight(const QString& text) override;
    void drawText(int x, int y, const QString& text) override;
    void drawPicture(const QImage& picture, const QRect& target) override;

private:
    // The page-relative y of something `height` high at receipt position y.
    int place(int y, int height);

    ReceiptSurface& m_page;
    const int m_pageHeight;
    std::function<bool()> m_newPage;
    int m_pageTop = 0; // receipt y at the top of the current page
};
