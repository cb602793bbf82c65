/*
 * Serves four one-column name tables through one code path: NameListTableOf maps a kind to its
 * table and column, and the read, insert and delete build their statements from that pair. The
 * pairs are function-local statics, built on first use and returned by reference.
 */
#include "storage/NameListStore.h"

#include "storage/Connection.h"
#include "storage/SqlQuoting.h"

const NameListTable& NameListTableOf(NameListKind kind)
{
    static const NameListTable receiptHeaders{QStringLiteral("票头设置"), QStringLiteral("票头")};
    static const NameListTable shopNames{QStringLiteral("店名"), QStringLiteral("店铺名称")};
    static const NameListTable discounts{QStringLiteral("减免"), QStringLiteral("减免名称")};
    static const NameListTable units{QStringLiteral("单位"), QStringLiteral("单位名称")};
    switch (kind) {
    case NameListKind::ReceiptHeaders: return receiptHeaders;
    case NameListKind::ShopNames: return shopNames;
    case NameListKind::Discounts: return discounts;
    // Units breaks out to the final return, which also answers any value outside the enum.
    case NameListKind::Units: break;
    }
    return units;
}

std::optional<QStringList> NameListStore::ReadNames(NameListKind kind)
{
    const NameListTable& t = NameListTableOf(kind);
    // A failed open gives nullopt, while an empty table gives an empty list.
    if (!m_db.openQuery(QStringLiteral("Select * from ") + t.table))
        return std::nullopt;
    QStringList names;
    // Each row adds its name in cursor order, duplicates included.
    for (; !m_db.atEnd(); m_db.moveNext())
        names << m_db.text(t.column);
    m_db.closeQuery();
    return names;
}

bool NameListStore::InsertName(NameListKind kind, const QString& name)
{
    const NameListTable& t = NameListTableOf(kind);
    return m_db.execute(QStringLiteral("insert into ") + t.table + QStringLiteral(" (") + t.column
                        + QStringLiteral(") values ('") + sqlText(name) + QStringLiteral("')"));
}

bool NameListStore::DeleteName(NameListKind kind, const QString& name)
{
    const NameListTable& t = NameListTableOf(kind);
    return m_db.execute(QStringLiteral("delete * from ") + t.table + QStringLiteral(" where ")
                        + t.column + QStringLiteral(" = '") + sqlText(name) + QStringLiteral("'"));
}
