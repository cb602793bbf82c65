#pragma once

#include "storage/HistoryFilter.h"

#include <QString>
#include <QStringList>
#include <functional>

class Connection;

// Writing the orders the history window shows, with all their lines, into a
// comma-separated file in the Chinese code page (GB18030).

// 电话, 姓名, 地址 and 备注: a line feed becomes backslash n and a comma "，".
QString EscapeCustomerField(QString text);
// One field of a row. A field a spreadsheet would take for a formula (=, +,
// -, @, a tab or CR first) gets an apostrophe in front, unless it is a plain
// number such as -2.5 or +8613800000000. A field that holds a comma, a double
// quote, CR or LF, or got the apostrophe, goes between double quotes with its
// quotes doubled, so no row shifts its fields.
QString CsvField(const QString& text);
// The browsing label without "正在浏览" and full-width colons.
QString SummaryLabel(QString label);
// A status pane text in half-width characters with every ":" made a ",".
QString SummaryStatus(const QString& text);

struct ExportResult {
    enum Kind { Done, Cancelled, Failed };
    Kind kind = Done;
    QString reason;           // why it failed
    qsizetype outsideGbk = 0; // characters written that GBK lacks
};

// The cause of a failed write (an errno value) in the operator's words:
// 磁盘空间不足, 没有写入权限, 文件被占用 and so on.
QString WriteFailureReason(int error);

// Streams the export into `path` and replaces it only when everything was
// written; a file that was there stays as it was otherwise. A failed write is
// reported as "无法写入 " + the file + "（" + the cause + "）". `progress` is
// told the orders written so far, now and then, and cancels the export by
// returning false; it may be empty.
ExportResult ExportOrders(Connection& db, const HistoryFilter& filter, const QString& label,
                          const QStringList& statusTexts, const QString& path,
                          const std::function<bool(int orders)>& progress);
