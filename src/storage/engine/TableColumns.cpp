#include "storage/engine/TableColumns.h"

#include "storage/SqlQuoting.h"
#include "storage/engine/Statement.h"

#include <sqlite3.h>

void TableColumns::attach(sqlite3* db)
{
    m_db = db;
    forget();
}

void TableColumns::forget()
{
    m_last = nullptr;
    m_tables.clear();
}

const TableColumns::Table& TableColumns::table(const QString& name) const
{
    // The shortcut compares the exact name given, so a lookup in other case goes on to the hash.
    if (m_last && name == m_lastName)
        return *m_last;
    const QString key = name.toLower();
    const auto found = m_tables.constFind(key);
    if (found != m_tables.cend()) {
        m_lastName = name;
        m_last = &*found;
        return *found;
    }
    Table table;
    Statement info(m_db);
    // A table that does not exist, or no connection, gives an empty entry that is cached too and
    // stays until forget().
    if (m_db && info.prepare(QStringLiteral("PRAGMA table_info(") + sqlName(name) + u')')) {
        while (info.step() == SQLITE_ROW) {
            const QString column = info.columnText(1);
            table.names << column;
            // The row identity is the engine's; it takes what it is given.
            if (sqlite3_column_int(info.handle(), 5) == 0)
                table.rules.insert(column.toLower(), columnRuleOf(info.columnText(2)));
        }
    }
    m_lastName = name;
    m_last = &*m_tables.insert(key, table);
    return *m_last;
}

QStringList TableColumns::columns(const QString& name) const { return table(name).names; }

ColumnRule TableColumns::rule(const QString& name, const QString& column) const
{
    // A column with no entry, such as a key column or an unknown name, yields a
    // default-constructed ColumnRule.
    return table(name).rules.value(column.toLower());
}
