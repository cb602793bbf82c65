#pragma once

#include "storage/engine/JetTokens.h"
#include "storage/engine/JetTranslation.h"

#include <QList>

// The value expression assigned to one column: tokens [first, last].
struct JetAssignment {
    qsizetype first;
    qsizetype last;
    QString column;
    ColumnRule rule;
};

// The assignments of "insert into T [(cols)] values (...)" and
// "update T set c = v, ...", in the order of their tokens.
QList<JetAssignment> jetAssignments(const JetTokens& tokens, const JetColumnTypes* types);
