/*
 * Keeps the customer search fragment in a function-local static that lasts for the whole run.
 * SearchCustomers builds the fragment, ClearCustomerSearch empties it, and CustomerSearchFragment
 * returns a copy.
 */
#include "customers/CustomerSearch.h"

#include "storage/SqlQuoting.h"

namespace {

QString& fragment()
{
    static QString text;
    return text;
}

} // namespace

QString CustomerSearchFragment() { return fragment(); }

void SearchCustomers(const QString& text)
{
    // The same typed text is compared with both 姓名 and 电话, and each copy is passed through
    // sqlText.
    fragment() = QStringLiteral(" and 姓名='") + sqlText(text) + QStringLiteral("' or 电话='")
        + sqlText(text) + u'\'';
}

void ClearCustomerSearch() { fragment().clear(); }
