#pragma once

#include "storage/engine/JetTranslator.h"

#include <QHash>
#include <QStringList>

struct sqlite3;

// The columns of each table and their rules, read from the file once and
// kept until the schema changes (forget()).
class TableColumns : public JetColumnTypes {
public:
    void attach(sqlite3* db);
    void forget();

    QStringList columns(const QString& table) const override;
    ColumnRule rule(const QString& table, const QString& column) const override;

private:
    struct Table {
        QStringList names;
        QHash<QString, ColumnRule> rules; // by lower-case column name
    };
    const Table& table(const QString& name) const;

    sqlite3* m_db = nullptr;
    mutable QHash<QString, Table> m_tables; // by lower-case table name
    // The table asked for last, by the name as written: a statement asks for
    // the rule of each of its columns, all of one table.
    mutable QString m_lastName;
    mutable const Table* m_last = nullptr; // into m_tables, reset when it changes
};
