#pragma once

#include "history/PagedListing.h"
#include "storage/CustomerStore.h"

class Connection;
class CustomersModel;

// The customer window's pages: PagedListing on table 客户 with the search,
// filling the list model and the count text.
class CustomerListing : public PagedListing::Source {
public:
    // `search` is read at every page load.
    CustomerListing(Connection& db, const CustomerFilter& search, CustomersModel& model);

    PagedListing& paging() { return m_paging; }
    // "共有客户数据:N条" as the last page load wrote it.
    QString countText() const { return m_countText; }
    // Why a read of the last page load failed, taken once; empty when none
    // did. The list, the labels and the count then kept what they showed.
    QString takeReadFailure() { return std::exchange(m_readFailure, {}); }

    std::optional<int> CountRows() override;
    bool FetchPage(int upper, int take, int count) override;
    void ShowPage(int count) override;

private:
    void NoteReadFailure();

    CustomerStore m_store;
    const CustomerFilter& m_search;
    CustomersModel& m_model;
    PagedListing m_paging;
    Connection& m_db;
    QString m_countText;
    QString m_readFailure;
    QVector<CustomerStore::Row> m_page; // fetched, not yet shown
};
