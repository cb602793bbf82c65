#pragma once

#include <QString>
#include <QVariant>

// Jet's rules for the value a column accepts, applied by the engine when it
// binds a value to an inserted or updated column: numbers are rounded or cut
// to the column's kind and refused when outside its range, date texts become
// the stored form 2016-05-03 09:30:05, yes/no becomes 1 or 0, and a text longer
// than its column is refused, never cut.
enum class ColumnKind { Any, Text, Byte, Short, Integer, Decimal, Single, Double, DateTime, Bit };

struct ColumnRule {
    ColumnKind kind = ColumnKind::Any;
    int maxLength = 0; // Text: characters allowed, 0 for no limit
};

// The rule of a declared column type (SHORT, INTEGER, DECIMAL(18,0), SINGLE,
// DOUBLE, DATETIME, BIT, VARCHAR(n), ...); ColumnKind::Any when none applies.
ColumnRule columnRuleOf(const QString& declaredType);

// Applies the rule to a value (null, qint64, double or QString). On refusal
// returns false and says why in *error; `column` names the column there.
bool applyColumnRule(const ColumnRule& rule, QVariant& value, const QString& column, QString* error);

// "TRUE"/"yes"/"on" or a non-zero number; *ok is false for other texts.
bool textIsTrue(const QString& text, bool* ok);
