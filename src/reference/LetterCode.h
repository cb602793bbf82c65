#pragma once

#include <QByteArray>
#include <QString>

// Letter code of an item name: the first letter of the Mandarin reading of
// each GB2312 Chinese character, in lower case; ASCII bytes stay as typed and
// every other character (full-width symbols, characters beyond GB2312)
// gives nothing.
QString LetterCode(const QString& name);

// The same walk over a name already in GBK bytes.
QByteArray LetterCodeOfGbk(const QByteArray& gbk);
