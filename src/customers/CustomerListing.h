#pragma once

#include "history/PagedListing.h"
#include "storage/CustomerStore.h"

class CustomersModel;

// The customer window's pages: PagedListing on table 客户 with the search
// fragment, filling the list model and the count text.
class CustomerListing : public PagedListing::Source {
public:
    CustomerListing(Database& db, CustomersModel& model);

    PagedListing& paging() { return m_paging; }
    // "共有客户数据:N条" as the last page load wrote it.
    QString countText() const { return m_countText; }

    std::optional<int> CountRows() override;
    bool FetchPage(int upper, int take, int count) override;
    void ShowPage(int count) override;

private:
    CustomerStore m_store;
    CustomersModel& m_model;
    PagedListing m_paging;
    QString m_countText;
    QVector<CustomerStore::Row> m_page; // fetched, not yet shown
};
