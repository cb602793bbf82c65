#pragma once

#include <QString>

// The first `length` UTF-16 units of the text, one fewer when the cut would
// fall inside a character made of two units (an emoji, a rare Chinese
// character): a stored limit never splits a character.
QString LeftWithoutSplitting(const QString& text, qsizetype length);
