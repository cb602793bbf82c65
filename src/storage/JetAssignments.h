#pragma once

#include "storage/JetTokens.h"
#include "storage/JetTranslator.h"

#include <QHash>

// The value expression assigned to one column: tokens [first, last].
struct JetAssignment {
    qsizetype last;
    QString column;
    ColumnRule rule;
};

// The assignments of "insert into T [(cols)] values (...)" and
// "update T set c = v, ...", keyed by the first token of each value.
QHash<qsizetype, JetAssignment> jetAssignments(const JetTokens& tokens, const JetColumnTypes* types);
