#pragma once

#include "common/PageTurn.h"

#include <QString>
#include <optional>

// The paging scheme of the history and customer windows: a count query, a
// page count, and one page fetched with two nested top queries. The current
// page and the page count are kept here and shown by two labels
// (透明标签_当前页位置 and 透明标签_总页数); the navigation commands decide
// exactly as if they compared those label texts.
class PagedListing {
public:
    // The table being paged. The listing asks it for the count and a page and
    // tells it when to show them. A read that fails changes nothing shown:
    // the source says why, once, and the listing stops there.
    class Source {
    public:
        virtual ~Source() = default;
        // Runs the count query (with any totals the window shows) and returns
        // the number of matching rows; nothing when it could not be read.
        virtual std::optional<int> CountRows() = 0;
        // Runs the page query: the `take` rows ending at row `upper` of the
        // `count` matching rows in ascending ID order, kept to be listed
        // oldest first by ShowPage; false when it could not be read.
        virtual bool FetchPage(int upper, int take, int count) = 0;
        // Shows the count and replaces the list by the page fetched last,
        // empty when none was fetched since the last ShowPage.
        virtual void ShowPage(int count) = 0;
    };

    static constexpr int kPageSize = 200;

    explicit PagedListing(Source& source) : m_source(source) {}

    // Page load. `requested` is a page number or -1 for the last page; it is
    // clamped to the page actually shown. A request that is neither -1 nor at
    // least 1 only runs the count query: list, labels and request stay. A
    // failed read leaves list, labels and request as they were.
    void Load(int& requested);

    int currentPage() const { return m_current; }
    int pageCount() const { return m_pages; }
    int rowCount() const { return m_count; }
    // The two label texts: "3" and "/3"; "0" and "/0" when nothing matches.
    QString currentPageText() const { return QString::number(m_current); }
    QString pageCountText() const { return QStringLiteral("/") + QString::number(m_pages); }

    // Navigation. Each returns the page shown afterwards.
    void First();
    void Previous();
    void Next();
    void Last();
    void Refresh();
    // One of the five above, as the page labels and keys ask.
    void Turn(PageTurn turn);
    // "跳到": the integer value of the box text (not a number counts as 0);
    // returns the text the box shows afterwards.
    QString JumpTo(const QString& boxText);

    // P: N / page size rounded up (by the 1e-7 rule).
    static int PageCountFor(int count);

private:
    void LoadPage(int page);

    Source& m_source;
    int m_current = 0;
    int m_pages = 0;
    int m_count = 0;
};
