/*
 * Builds SQL text pieces: literals with doubled apostrophes, and identifiers in double quotes or
 * Jet brackets.
 */
#include "storage/SqlQuoting.h"

QString sqlText(const QString& text)
{
    QString quoted = text;
    // O'Brien becomes O''Brien.
    quoted.replace(u'\'', QStringLiteral("''"));
    quoted.replace(u'\t', u' ');
    return quoted;
}

QString sqlLiteral(const QString& text) { return u'\'' + sqlText(text) + u'\''; }

QString sqlName(const QString& name)
{
    QString inner = name;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString jetName(const QString& name) { return u'[' + name + u']'; }
