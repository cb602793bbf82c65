#pragma once

#include "storage/engine/ColumnRules.h"

#include <QString>
#include <QStringList>
#include <QVector>

// A literal lifted out of a statement; it is bound to its "?N" when the
// statement runs, so statements that differ only in their values share one
// prepared statement.
struct JetParameter {
    enum class Kind { Text, Integer, Real, Date };
    Kind kind = Kind::Text;
    QString text;        // Text and Date (the date text, read when bound)
    qint64 integer = 0;  // Integer
    double real = 0;     // Real
    // When the literal is the whole value of an inserted or updated column:
    // that column and its rule, applied when the value is bound.
    QString column;
    ColumnRule rule;
};

// Column names and rules of the tables, as the engine knows them.
class JetColumnTypes {
public:
    virtual ~JetColumnTypes() = default;
    virtual QStringList columns(const QString& table) const = 0;
    virtual ColumnRule rule(const QString& table, const QString& column) const = 0;
};

// What one statement became: its SQLite text and parameters, or a column
// change, or the reason it was refused.
struct JetTranslation {
    enum class Kind { Sql, AlterColumn, Refused };
    Kind kind = Kind::Sql;
    QString sql;     // Kind::Sql: the SQLite statement
    QString table;   // Kind::AlterColumn: table, column and new Jet type
    QString column;
    QString type;
    QVector<JetParameter> params; // ?1, ?2, ... in order
    bool changesSchema = false;   // CREATE, ALTER or DROP
    QString error;                // Kind::Refused: why
};
