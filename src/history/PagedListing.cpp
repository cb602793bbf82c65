/*
 * Splits a row count into pages and drives the source through a load: the count first, then the
 * fetch, then the display. State changes only once the whole load has succeeded. Load takes the
 * requested page by reference and writes back the page actually shown, so a request beyond the end
 * or of -1 becomes the last page. The turn methods skip a load when already on the target page.
 */
#include "history/PagedListing.h"

#include "common/Numbers.h"

#include <cmath>

int PagedListing::PageCountFor(int count)
{
    const double quotient = double(count) / kPageSize;
    const double whole = std::floor(quotient);
    // The small tolerance counts an exact quotient as whole. With a page size of 20, 41 rows give
    // 2.05, so 3 pages; 40 rows give exactly 2.
    return int(whole) + (quotient - whole > 1e-7 ? 1 : 0);
}

void PagedListing::Load(int& requested)
{
    const std::optional<int> counted = m_source.CountRows();
    if (!counted)
        return;
    const int count = *counted;
    // An empty result clears the display here. pages and page then become 0, upper is 0, the fetch
    // is skipped and ShowPage(0) runs once more.
    if (count == 0)
        m_source.ShowPage(0);
    const int pages = PageCountFor(count);
    // A request of 0 or below, other than -1, changes nothing; JumpTo then echoes that number
    // back.
    if (requested != -1 && requested < 1)
        return;
    const int page = requested == -1 || requested > pages ? pages : requested;

    const int upper = page * kPageSize;
    // Only the last page can be partial. With a page size of 20 and 45 rows, page 3 gives upper 60
    // and take 20-(60-45)=5.
    const int take = count < upper ? kPageSize - (upper - count) : kPageSize;
    // With nothing to show the page query would ask for no rows.
    if (upper > 0 && take > 0 && !m_source.FetchPage(upper, take, count))
        return;
    // Written only after the fetch succeeded, so a failed read keeps the previous page and counts.
    requested = page;
    m_count = count;
    m_pages = pages;
    m_current = page;
    m_source.ShowPage(count);
}

void PagedListing::LoadPage(int page) { Load(page); }

void PagedListing::First()
{
    if (m_current != 1)
        LoadPage(1);
}

void PagedListing::Previous()
{
    if (m_current != 1)
        LoadPage(m_current - 1);
}

void PagedListing::Next()
{
    if (m_current != m_pages)
        LoadPage(m_current + 1);
}

void PagedListing::Last()
{
    if (m_current != m_pages)
        LoadPage(-1);
}

void PagedListing::Refresh() { LoadPage(m_current); }

void PagedListing::Turn(PageTurn turn)
{
    switch (turn) {
    case PageTurn::First: First(); break;
    case PageTurn::Previous: Previous(); break;
    case PageTurn::Next: Next(); break;
    case PageTurn::Last: Last(); break;
    case PageTurn::Refresh: Refresh(); break;
    }
}

QString PagedListing::JumpTo(const QString& boxText)
{
    // Text that textToInt turns into a page below 1 loads nothing.
    int page = textToInt(boxText);
    Load(page);
    return QString::number(page);
}
