#pragma once

#include <QString>

// The customer window's search: empty, or a fragment beginning with " and"
// that matches a name or a telephone exactly. It lives for the whole run of
// the program, so reopening the window lists the last search's result.
QString CustomerSearchFragment();
// "查找" with the search text as typed (not trimmed).
void SearchCustomers(const QString& text);
// "浏览所有客户".
void ClearCustomerSearch();
