/*
 * Feeds PagedListing with customer counts and pages from CustomerStore under the current search,
 * and hands the pages to CustomersModel. A page fetched by FetchPage waits in m_page until
 * ShowPage moves it into the model, which also sets the count text. A failed count or fetch leaves
 * the model and the count text as they were and records the reason for takeReadFailure.
 */
#include "customers/CustomerListing.h"

#include "common/LogCategories.h"
#include "customers/CustomersModel.h"
#include "storage/Connection.h"

CustomerListing::CustomerListing(Connection& db, const CustomerFilter& search, CustomersModel& model)
    : m_store(db), m_search(search), m_model(model), m_paging(*this), m_db(db)
{
}

void CustomerListing::NoteReadFailure()
{
    qCWarning(lcCustomers) << "customers not read:" << m_db.lastError();
    const QString why = StorageFailureText(m_db.lastFailure(), m_db.location());
    // Falls back to a general read-failure message when StorageFailureText gives nothing more
    // specific.
    m_readFailure = why.isEmpty() ? QStringLiteral("客户资料读取失败。") : why;
}

std::optional<int> CustomerListing::CountRows()
{
    const std::optional<int> count = m_store.CountCustomers(m_search);
    if (!count)
        NoteReadFailure();
    return count;
}

bool CustomerListing::FetchPage(int upper, int take, int count)
{
    std::optional<QVector<CustomerStore::Row>> page = m_store.ReadCustomerPage(m_search, upper, take, count);
    if (!page) {
        NoteReadFailure();
        return false;
    }
    m_page = std::move(*page);
    return true;
}

void CustomerListing::ShowPage(int count)
{
    m_countText = QStringLiteral("共有客户数据:") + QString::number(count) + QStringLiteral("条");
    // std::exchange leaves m_page empty, so each fetched page is handed to the model only once.
    m_model.ShowPage(std::exchange(m_page, {}));
}
