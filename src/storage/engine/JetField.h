#pragma once

#include "storage/engine/ColumnRules.h"

#include <QDateTime>
#include <QString>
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
