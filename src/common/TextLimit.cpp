/*
 * Trims a QString by UTF-16 units, checking only the last kept unit.
 */
#include "common/TextLimit.h"

QString LeftWithoutSplitting(const QString& text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}
