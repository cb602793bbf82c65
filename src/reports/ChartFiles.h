#pragma once

#include <QByteArray>
#include <QString>

// Where the chart files live and how they are written.

// <directory>/图表/piedata.xml: each data folder keeps its own, where no other
// user or copy of the program writes.
QString PieChartFilePath(const QString& directory);
// <directory>/xml/line-chart.xml
QString LineChartFilePath(const QString& directory);

// Writes the bytes atomically: a reader never sees half a file, and a file or
// symbolic link already at the path is replaced, never written through.
// Creates the folder when missing. False when the file could not be written.
bool WriteChartFile(const QString& path, const QByteArray& bytes);

// Texts inserted into a chart file, escaped so a name such as "A&B <大>"
// cannot break the XML.
QString EscapeChartText(const QString& text);

// The UTF-8 byte-order mark both chart files begin with.
inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
