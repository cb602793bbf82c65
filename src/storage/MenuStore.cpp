/*
 * Moves MenuItem values to and from table 菜单 over the shared Connection. The load walks a query
 * cursor row by row, and each write builds one statement from texts quoted by sqlText and a price
 * printed by numberToText. An update finds its row by 菜名 alone, and a delete by 代码 and 菜名
 * together.
 */
#include "storage/MenuStore.h"

#include "common/Numbers.h"
#include "storage/Connection.h"
#include "storage/SqlQuoting.h"

QVector<MenuItem> MenuStore::LoadMenuItems()
{
    QVector<MenuItem> items;
    // A failed open returns the empty vector, so the caller gets the same result as for an empty
    // table.
    if (!m_db.openQuery(QStringLiteral("Select * from 菜单")))
        return items;
    for (; !m_db.atEnd(); m_db.moveNext()) {
        // The braces follow MenuItem's field order (name, then price, then code), not the column
        // order of the table.
        items.push_back({m_db.text(QStringLiteral("菜名")), m_db.single(QStringLiteral("价格")),
                         m_db.text(QStringLiteral("代码")), m_db.text(QStringLiteral("字母")),
                         m_db.text(QStringLiteral("单位")), m_db.text(QStringLiteral("条码"))});
    }
    m_db.closeQuery();
    return items;
}

bool MenuStore::InsertMenuItem(const MenuItem& item)
{
    return m_db.execute(QStringLiteral("insert into 菜单  (代码,字母,菜名,价格,单位,条码) values ('")
                        + sqlText(item.code) + QStringLiteral("','") + sqlText(item.letters)
                        + QStringLiteral("','") + sqlText(item.name) + QStringLiteral("',")
                        + numberToText(item.price) + QStringLiteral(",'") + sqlText(item.unit)
                        + QStringLiteral("','") + sqlText(item.barcode) + QStringLiteral("')"));
}

bool MenuStore::UpdateMenuItem(const MenuItem& item)
{
    // 菜名 is only matched, never set, so an item whose name was changed on the form matches no row.
    return m_db.execute(QStringLiteral("update 菜单 set 代码 = '") + sqlText(item.code)
                        + QStringLiteral("',字母 ='") + sqlText(item.letters)
                        + QStringLiteral("',单位 ='") + sqlText(item.unit)
                        + QStringLiteral("',条码 ='") + sqlText(item.barcode) + QStringLiteral("',价格=")
                        + numberToText(item.price) + QStringLiteral("  where 菜名 = '")
                        + sqlText(item.name) + u'\'');
}

bool MenuStore::DeleteMenuItem(const QString& code, const QString& name)
{
    return m_db.execute(QStringLiteral("Delete * from 菜单 where 代码 ='") + sqlText(code)
                        + QStringLiteral("'and 菜名 = '") + sqlText(name) + u'\'');
}
