#pragma once

#include <QStringList>
#include <optional>

class Connection;

// The order form's in-memory copy of 桌号: code and name per row, in table order.
struct TableList {
    QStringList codes;
    QStringList names;
};

// Reads table 桌号.
class TableStore {
public:
    explicit TableStore(Connection& db) : m_db(db) {}

    // Every row's code and name; an empty list when the query fails.
    TableList LoadTableList();
    // The table names alone; nothing when the query fails.
    std::optional<QStringList> ReadTableNames();

private:
    Connection& m_db;
};
