#pragma once

#include "storage/engine/ColumnRules.h"
#include "storage/engine/JetTranslation.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// One field of a row as an engine read it, and how Jet renders it: the
// value (null, qint64, double or QString) with the kind of its column (Any
// for an expression). Every engine reads its rows into these, so a field
// reads the same whichever database holds it.
struct JetField {
    QVariant value;
    ColumnKind kind = ColumnKind::Any;
};

// No value gives empty text or zero.
QString jetFieldText(const JetField& field);
double jetFieldNumber(const JetField& field);
int jetFieldInteger(const JetField& field);
QDateTime jetFieldDateTime(const JetField& field);

// The column of a row named `column` (a [bracketed] name, or table.column),
// case ignored; -1 when there is none.
int jetColumnIndex(const QStringList& columns, const QString& column);

// The value a translated statement binds for `parameter`, under its
// column's rule; false, with the reason, when the rule refuses it.
bool jetParameterValue(const JetParameter& parameter, QVariant* value, QString* error);
