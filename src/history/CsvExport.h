#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Database;

// Writing the orders the history window shows, with all their lines, into a
// comma-separated file in the Chinese code page (GB18030).

// 电话, 姓名, 地址 and 备注: a line feed becomes backslash n and a comma "，".
QString EscapeCustomerField(QString text);
// A field that holds a comma, a double quote, CR or LF goes between double
// quotes with its quotes doubled, so no row shifts its fields.
QString CsvField(const QString& text);
// The browsing label without "正在浏览" and full-width colons.
QString SummaryLabel(QString label);
// A status pane text in half-width characters with every ":" made a ",".
QString SummaryStatus(const QString& text);

struct ExportResult {
    enum Kind { Done, Cancelled, Failed };
    Kind kind = Done;
    QString reason; // why it failed
};

// Streams the export into `path` and replaces it only when everything was
// written. `progress` is told the orders written so far, now and then, and
// cancels the export by returning false; it may be empty.
ExportResult ExportOrders(Database& db, const QString& filter, const QString& label,
                          const QStringList& statusTexts, const QString& path,
                          const std::function<bool(int orders)>& progress);
