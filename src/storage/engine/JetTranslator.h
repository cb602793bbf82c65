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

// Jet (Access) SQL to SQLite SQL, one statement at a time. A pure function:
// nothing inside a string literal is changed, literals of statements that
// read or write rows become parameters, and constructs that SQLite would run
// with another meaning are refused.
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

// With `types`, a value expression assigned to a column that is not a plain
// literal is wrapped in jet_coerce(value, kind, length), so it obeys the same
// rules as a bound literal.
JetTranslation translateJet(const QString& jetStatement, const JetColumnTypes* types = nullptr);

// The declared SQLite column type for a Jet type name: double → DOUBLE,
// single → SINGLE, short → SHORT, integer/long → INTEGER, datetime → DATETIME,
// bit/yesno → BIT, text(n)/varchar(n) → VARCHAR(n); others upper-cased.
QString jetDeclaredType(const QString& jetType);
