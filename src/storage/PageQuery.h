#pragma once

#include <QString>

// Statements of the paged lists (history on 存单, customers on 客户). A
// filter is empty or a fragment beginning with " and"; in a where clause its
// first four characters are dropped.

// " where" + the fragment without " and", or empty for an empty fragment.
QString whereFromFilter(const QString& filter);
// The ranks, counted from 1 in ascending [id] order, of the page of `take`
// rows ending at row `upper` of `count` rows; first > last when it is empty.
struct PageRanks {
    int first;
    int last;
};
PageRanks pageRanks(int upper, int take, int count);
// The page of `take` rows ending at row `upper` of the `count` rows in
// ascending [id] order, fetched with two nested top queries from whichever
// end of the rows lies nearer.
struct PageStatement {
    QString jet;
    bool newestFirst = true; // else the rows come oldest first
};
PageStatement pageQuery(const QString& table, const QString& filter, int upper, int take, int count);
