/*
 * Reads and writes customer rows through Connection, building Jet statements with the quoted
 * telephone, name and address. Each read opens one query, takes its fields and closes it before
 * returning, because the connection holds one query at a time. Failures come back as false or an
 * empty optional rather than as errors. CountOrder relies on lockUntilCommit, which works inside a
 * transaction, so it belongs inside the settle's transaction. ReadRows serves both the page reads
 * and the whole-table read.
 */
#include "storage/CustomerStore.h"

#include "storage/Connection.h"
#include "storage/FilterConditions.h"
#include "storage/PageQuery.h"
#include "storage/SqlQuoting.h"

#include <algorithm>

namespace {

// 订餐次数 is a 16-bit column: a regular customer's count stops at its top.
constexpr int kMaxOrderCount = 32767;

} // namespace

// With no matching row, the field reads give empty texts, and those are returned; "order by ID"
// takes the lowest ID when a telephone is stored twice.
std::optional<CustomerStore::NameAndAddress> CustomerStore::FindByTelephone(const QString& telephone)
{
    // Asks for the matching row rather than walking every customer.
    if (!m_db.openQuery(QStringLiteral("Select 姓名,地址 from 客户 where 电话='") + sqlText(telephone)
                        + QStringLiteral("' order by ID")))
        return std::nullopt;
    NameAndAddress found{m_db.text(QStringLiteral("姓名")), m_db.text(QStringLiteral("地址"))};
    m_db.closeQuery();
    return found;
}

bool CustomerStore::SaveCustomerIfNew(const QString& telephone, const QString& name,
                                      const QString& address)
{
    bool known = false;
    if (!m_db.openQuery(QStringLiteral("Select ID from 客户 where 电话='") + sqlText(telephone)
                        + u'\''))
        return false;
    // A query that opens but has no row means the telephone is unknown, and only then is the
    // insert run.
    known = !m_db.atEnd();
    m_db.closeQuery();
    if (known)
        return true;
    return m_db.execute(QStringLiteral("insert into 客户 (电话,姓名,地址) values ('") + sqlText(telephone)
                        + QStringLiteral("','") + sqlText(name) + QStringLiteral("','")
                        + sqlText(address) + QStringLiteral("')"));
}

bool CustomerStore::CountOrder(const QString& telephone, const QString& name,
                               const QString& address, const QString& time)
{
    // Two tills settling the same new telephone at once add one customer.
    if (!m_db.lockUntilCommit(QStringLiteral("客户电话:") + telephone)
        || !m_db.openQuery(QStringLiteral("Select * from 客户 where 电话=") + sqlLiteral(telephone)))
        return false;
    // No row reads as empty text, so a telephone such as "123" that is not stored compares unequal
    // and takes the insert with a count of 1.
    const QString storedTelephone = m_db.text(QStringLiteral("电话"));
    m_db.closeQuery();
    if (storedTelephone != telephone) {
        return m_db.execute(
            QStringLiteral("insert into 客户 (电话,姓名,地址,最近订餐日期,订餐次数) values (")
            + sqlLiteral(telephone) + u',' + sqlLiteral(name) + u',' + sqlLiteral(address) + u','
            + sqlLiteral(time) + QStringLiteral(",1)"));
    }
    // Counted in the one statement, never read and written back, so a count
    // another till adds at the same moment is kept.
    const QString top = QString::number(kMaxOrderCount);
    // The case keeps the count at its top: 32766 becomes 32767, and 32767 stays 32767.
    return m_db.execute(QStringLiteral("update 客户 set 最近订餐日期 = ") + sqlLiteral(time)
                        + QStringLiteral(",订餐次数 = case when 订餐次数 < ") + top
                        + QStringLiteral(" then 订餐次数 + 1 else ") + top + QStringLiteral(" end where 电话 = ")
                        + sqlLiteral(telephone));
}

std::optional<int> CustomerStore::CountCustomers(const CustomerFilter& filter)
{
    // integer(0) reads the count from the one column of the single row.
    if (!m_db.openQuery(QStringLiteral("select count(*) from 客户") + whereFromFilter(customerCondition(filter))))
        return std::nullopt;
    const int count = m_db.integer(0);
    m_db.closeQuery();
    return count;
}

std::optional<QVector<CustomerStore::Row>> CustomerStore::ReadCustomerPage(const CustomerFilter& filter, int upper,
                                                                          int take, int count)
{
    const PageStatement page = pageQuery(QStringLiteral("客户"), customerCondition(filter), upper, take, count);
    std::optional<QVector<Row>> rows = ReadRows(page.jet);
    // When pageQuery's statement returns oldest first, the rows are reversed so the page always
    // comes newest first: rows read 3, 4, 5 are returned 5, 4, 3.
    if (rows && !page.newestFirst)
        std::reverse(rows->begin(), rows->end());
    return rows;
}

QVector<CustomerStore::Row> CustomerStore::ReadAllCustomers()
{
    // A failed query gives the same empty list as an empty table.
    return ReadRows(QStringLiteral("Select * from 客户")).value_or(QVector<Row>());
}

std::optional<QVector<CustomerStore::Row>> CustomerStore::ReadRows(const QString& query)
{
    if (!m_db.openQuery(query))
        return std::nullopt;
    QVector<Row> rows;
    // The ID is read as text, as the row keeps it.
    for (; !m_db.atEnd(); m_db.moveNext()) {
        rows.push_back({m_db.text(QStringLiteral("ID")), m_db.text(QStringLiteral("电话")),
                        m_db.text(QStringLiteral("姓名")), m_db.text(QStringLiteral("地址"))});
    }
    m_db.closeQuery();
    return rows;
}

std::optional<CustomerStore::NameAndAddress> CustomerStore::LookUpCustomer(const QString& telephone)
{
    // Asks for the matching row rather than walking every customer.
    if (!m_db.openQuery(QStringLiteral("Select 姓名,地址 from 客户 where 电话='") + sqlText(telephone)
                        + QStringLiteral("' order by ID")))
        return std::nullopt;
    std::optional<NameAndAddress> found;
    // The atEnd check is what turns "no such telephone" into nothing; a failed query gives nothing
    // too.
    if (!m_db.atEnd())
        found = NameAndAddress{m_db.text(QStringLiteral("姓名")), m_db.text(QStringLiteral("地址"))};
    m_db.closeQuery();
    return found;
}

bool CustomerStore::InsertCustomer(const QString& telephone, const QString& name, const QString& address)
{
    return m_db.execute(QStringLiteral("insert into 客户  (电话,姓名,地址) values ('") + sqlText(telephone)
                        + QStringLiteral("','") + sqlText(name) + QStringLiteral("','") + sqlText(address)
                        + QStringLiteral("')"));
}

bool CustomerStore::UpdateCustomer(const QString& telephone, const QString& name, const QString& address)
{
    // Every row with this telephone gets the same name and address.
    return m_db.execute(QStringLiteral("update 客户 set 姓名 = '") + sqlText(name)
                        + QStringLiteral("',地址 ='") + sqlText(address)
                        + QStringLiteral("' where 电话 = '") + sqlText(telephone) + u'\'');
}

bool CustomerStore::DeleteCustomer(const QString& telephone)
{
    // Removes every row holding the telephone, not only the first.
    return m_db.execute(QStringLiteral("Delete * from 客户 where 电话 ='") + sqlText(telephone) + u'\'');
}
