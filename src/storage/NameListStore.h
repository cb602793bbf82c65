#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Connection;

// The four one-column name tables the order form offers in its combo boxes.
enum class NameListKind { ReceiptHeaders, ShopNames, Discounts, Units };

// The table and name column of one name list.
struct NameListTable {
    QString table;
    QString column;
};
const NameListTable& NameListTableOf(NameListKind kind);

// Reads and writes the name tables 票头设置, 店名, 减免 and 单位.
class NameListStore {
public:
    explicit NameListStore(Connection& db) : m_db(db) {}

    // Every name in the order the database returns them; nothing when the query fails.
    std::optional<QStringList> ReadNames(NameListKind kind);
    bool InsertName(NameListKind kind, const QString& name);
    // Removes every row of that name, duplicates included.
    bool DeleteName(NameListKind kind, const QString& name);

private:
    Connection& m_db;
};
