/*
 * Reads the rows of 桌号: LoadTableList fills codes and names as parallel lists in query order.
 */
#include "storage/TableStore.h"

#include "storage/Connection.h"

TableList TableStore::LoadTableList()
{
    TableList tables;
    if (!m_db.openQuery(QStringLiteral("Select * from 桌号")))
        return tables;
    for (; !m_db.atEnd(); m_db.moveNext()) {
        tables.codes << m_db.text(QStringLiteral("代号"));
        tables.names << m_db.text(QStringLiteral("桌号名称"));
    }
    m_db.closeQuery();
    return tables;
}

std::optional<QStringList> TableStore::ReadTableNames()
{
    // A failed query gives nullopt, so a caller can tell it apart from a table with no rows.
    if (!m_db.openQuery(QStringLiteral("Select * from 桌号")))
        return std::nullopt;
    QStringList names;
    for (; !m_db.atEnd(); m_db.moveNext())
        names << m_db.text(QStringLiteral("桌号名称"));
    m_db.closeQuery();
    return names;
}
