/*
 * Tests PagedListing against FakeSource, which plays a table of count rows and records how often
 * the count ran and which IDs were shown. Rows reach listed only when ShowPage follows a
 * FetchPage, which must be given the count just returned. It also checks PageCountFor and the SQL
 * text that pageQuery and whereFromFilter build.
 */
#include "history/PagedListing.h"
#include "storage/PageQuery.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// A table of `count` rows with IDs 1..count; records what the listing asked.
struct FakeSource : PagedListing::Source {
    int count = 0;
    // How many times CountRows ran; the invalid-request test expects exactly one more.
    int counts = 0;
    std::vector<int> listed; // IDs in list order
    // IDs gathered by FetchPage in ascending order; ShowPage moves them into listed and leaves
    // this empty.
    std::vector<int> fetched;
    std::optional<int> CountRows() override
    {
        ++counts;
        return count;
    }
    bool FetchPage(int upper, int take, int matching) override
    {
        EXPECT_EQ(matching, count);
        // The nested query returns newest first; each row goes to the top.
        const int top = std::min(upper, count);
        for (int id = top; id > top - take && id >= 1; --id)
            fetched.insert(fetched.begin(), id);
        return true;
    }
    void ShowPage(int) override { listed = std::exchange(fetched, {}); }
};

// One scenario: the table's row count, the action taken after page 1 loads, and the expected page
// label, page-count label, first listed ID, number of listed rows and jump-box text.
struct Case {
    const char* name;
    int count;
    std::function<QString(PagedListing&)> act; // returns the jump box text, if any
    QString current;
    QString pages;
    int firstId; // 0: list empty
    int rows;
    QString box;
};

QString none(PagedListing&) { return {}; }

} // namespace

TEST(PagedListingTest, PagesLabelsAndNavigation)
{
    // 401 rows make pages of 200, 200 and 1, and the last page holds only ID 401. Next past the
    // last page and Previous on an empty listing change nothing; an invalid jump returns 0 and
    // keeps the page.
    const std::vector<Case> cases = {
        {"401 rows, page 1", 401, none, "1", "/3", 1, 200, ""},
        {"401 rows, last page holds the newest", 401, [](PagedListing& l) { l.Last(); return QString(); }, "3", "/3", 401, 1, ""},
        {"401 rows, next twice", 401, [](PagedListing& l) { l.Next(); l.Next(); return QString(); }, "3", "/3", 401, 1, ""},
        {"400 rows, next on page 2 stays", 400, [](PagedListing& l) { l.Last(); l.Next(); return QString(); }, "2", "/2", 201, 200, ""},
        {"no rows", 0, none, "0", "/0", 0, 0, ""},
        {"jump 99 clamps", 401, [](PagedListing& l) { return l.JumpTo("99"); }, "3", "/3", 401, 1, "3"},
        {"jump -1 is the last page", 401, [](PagedListing& l) { return l.JumpTo("-1"); }, "3", "/3", 401, 1, "3"},
        {"jump abc keeps the page", 401, [](PagedListing& l) { l.Next(); return l.JumpTo("abc"); }, "2", "/3", 201, 200, "0"},
        {"jump 0 keeps the page", 401, [](PagedListing& l) { l.Next(); return l.JumpTo("0"); }, "2", "/3", 201, 200, "0"},
        {"previous on page 0 asks for the last page", 0, [](PagedListing& l) { l.Previous(); return QString(); }, "0", "/0", 0, 0, ""},
        {"previous and first", 401, [](PagedListing& l) { l.Last(); l.Previous(); return QString(); }, "2", "/3", 201, 200, ""},
        {"first from page 3", 401, [](PagedListing& l) { l.Last(); l.First(); return QString(); }, "1", "/3", 1, 200, ""},
        {"one row", 1, none, "1", "/1", 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSource source;
        source.count = c.count;
        PagedListing listing(source);
        // Load takes the page by reference and writes back the page reached, so it needs a
        // variable.
        int page = 1;
        listing.Load(page);
        const QString box = c.act(listing);
        EXPECT_EQ(listing.currentPageText(), c.current);
        EXPECT_EQ(listing.pageCountText(), c.pages);
        EXPECT_EQ(int(source.listed.size()), c.rows);
        if (c.firstId != 0 && !source.listed.empty()) {
            EXPECT_EQ(source.listed.front(), c.firstId);
            EXPECT_TRUE(std::is_sorted(source.listed.begin(), source.listed.end()));
        }
        EXPECT_EQ(box, c.box);
    }
}

// -1 gives the last page, 3, and 7 clamps to 3. After the count drops to 200, page -2 cannot be
// met: Load only reruns the count, leaves page at -2 and keeps showing page 3 with its one row.
// Refresh then clamps to the single page left.
TEST(PagedListingTest, LoadReportsTheClampedPageAndInvalidRequestsOnlyCount)
{
    FakeSource source;
    source.count = 401;
    PagedListing listing(source);
    int page = -1;
    listing.Load(page);
    EXPECT_EQ(page, 3);
    page = 7;
    listing.Load(page);
    EXPECT_EQ(page, 3);

    // A row vanished meanwhile: the count is rerun, nothing else changes.
    source.count = 200;
    page = -2;
    const int countsBefore = source.counts;
    listing.Load(page);
    EXPECT_EQ(source.counts, countsBefore + 1);
    EXPECT_EQ(page, -2);
    EXPECT_EQ(listing.currentPageText(), "3");
    EXPECT_EQ(source.listed.size(), 1u);

    // Refresh on the vanished last page clamps to the new last page.
    listing.Refresh();
    EXPECT_EQ(listing.currentPageText(), "1");
    EXPECT_EQ(listing.pageCountText(), "/1");
}

// Each expected count equals the rows divided by 200, rounded up.
TEST(PagedListingTest, PageCountRoundsUpBeyondTheTolerance)
{
    EXPECT_EQ(PagedListing::PageCountFor(0), 0);
    EXPECT_EQ(PagedListing::PageCountFor(1), 1);
    EXPECT_EQ(PagedListing::PageCountFor(200), 1);
    EXPECT_EQ(PagedListing::PageCountFor(201), 2);
    EXPECT_EQ(PagedListing::PageCountFor(400), 2);
    EXPECT_EQ(PagedListing::PageCountFor(401), 3);
}

// Near the start, an inner ascending top-upper query is cut by an outer descending top-take, so
// rows come newest first. Nearer the end, the inner query counts from the newest: for upper 400,
// take 200, count 401 it takes 401 - 400 + 200 = 201 rows in descending order, and the outer query
// keeps 200 of them in ascending order.
TEST(PagedListingTest, PageQueryNestsTwoTopQueriesFromTheNearerEnd)
{
    struct {
        int upper, take, count;
        const char* filter;
        const char* jet;
        bool newestFirst;
    } const cases[] = {
        {600, 1, 1201, "", "select top 1 * from (select top 600 * from 存单 order by [id])order by [id] desc", true},
        {200, 200, 401, " and 地址 <> ''",
         "select top 200 * from (select top 200 * from 存单 where 地址 <> '' order by [id])order by [id] desc", true},
        // nearer the end: the first rows of the last ones, oldest first
        {400, 200, 401, "", "select top 200 * from (select top 201 * from 存单 order by [id] desc) order by [id]", false},
        {600, 1, 401, "", "select top 1 * from (select top 1 * from 存单 order by [id] desc) order by [id]", false},
    };
    for (const auto& c : cases) {
        const PageStatement page = pageQuery("存单", c.filter, c.upper, c.take, c.count);
        EXPECT_EQ(page.jet, c.jet) << c.upper << ' ' << c.count;
        EXPECT_EQ(page.newestFirst, c.newestFirst) << c.upper << ' ' << c.count;
    }
    EXPECT_EQ(whereFromFilter(""), "");
    EXPECT_EQ(whereFromFilter(" and 电话 = '1'"), " where 电话 = '1'");
}
