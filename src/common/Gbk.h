#pragma once

#include <QByteArray>
#include <QString>

// Chinese code page 936 text, converted through iconv as GB18030 (its
// superset) so that no character is lost either way.
QString fromGbk(const QByteArray& bytes);
QByteArray toGbk(const QString& text);

// How many characters of GB18030 text lie outside GBK: those written as four
// bytes (emoji and other characters the older code page lacks).
qsizetype CountOutsideGbk(const QByteArray& gb18030);
