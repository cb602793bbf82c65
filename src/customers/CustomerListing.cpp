#include "customers/CustomerListing.h"

#include "customers/CustomerSearch.h"
#include "customers/CustomersModel.h"

CustomerListing::CustomerListing(Database& db, CustomersModel& model)
    : m_store(db), m_model(model), m_paging(*this)
{
}

std::optional<int> CustomerListing::CountRows() { return m_store.CountCustomers(CustomerSearchFragment()).value_or(0); }

bool CustomerListing::FetchPage(int upper, int take, int count)
{
    m_page = m_store.ReadCustomerPage(CustomerSearchFragment(), upper, take, count);
    return true;
}

void CustomerListing::ShowPage(int count)
{
    m_countText = QStringLiteral("共有客户数据:") + QString::number(count) + QStringLiteral("条");
    m_model.ShowPage(std::exchange(m_page, {}));
}
