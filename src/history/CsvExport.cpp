/*
 * Streams the history export as CSV in the Chinese code page. ExportOrders opens a QSaveFile, and
 * ChunkedWriter collects row text and then encodes and writes it in chunks.
 * OrderStore::ReadExportRows passes one row per order line to a callback, which writes an order's
 * header fields only on its first line. After the rows come the browsing label and status texts as
 * a summary. commit() replaces the target only when every write has succeeded. The field helpers
 * quote fields, guard formula-like text and escape customer fields.
 */
#include "history/CsvExport.h"

#include "common/Gbk.h"
#include "storage/OrderStore.h"
#include "storage/Connection.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>

namespace {

const QString kHeaderLine = QStringLiteral(
    "ID,订单编号,票头,店铺名称,时间,减免,减免份数,减免金额,合计,支付方式,已付,实付,桌号,电话,姓名,地址,备注,菜名,数量,单位,小计\r\n");

// Fields of an export row: the 17 of the order's header, then the line's 4.
constexpr int kHeaderFields = 17;
// Indexes of 电话 and 备注, the first and last customer fields, which pass through
// EscapeCustomerField.
constexpr int kTelephone = 13;
constexpr int kNote = 16;

// Encoded text is written once this many characters are waiting.
constexpr qsizetype kChunk = 64 * 1024;

class ChunkedWriter {
public:
    // The extra reserve leaves room for the row that crosses kChunk, so the buffer usually grows
    // without reallocating.
    explicit ChunkedWriter(QSaveFile& file) : m_file(file) { m_text.reserve(kChunk + 4096); }
    QString& text() { return m_text; }
    // Below kChunk characters nothing is written, and the call reports success.
    bool flushIfFull() { return m_text.size() < kChunk || flush(); }
    bool flush()
    {
        // The buffer is cleared and the characters outside GBK are counted even when the write
        // that follows fails.
        const QByteArray bytes = toGbk(m_text);
        m_text.clear();
        m_outsideGbk += CountOutsideGbk(bytes);
        // errno is reset first, so a short write that sets no error leaves 0, which is reported as
        // 原因不明.
        errno = 0;
        if (m_file.write(bytes) == bytes.size())
            return true;
        m_error = errno;
        return false;
    }
    qsizetype outsideGbk() const { return m_outsideGbk; }
    int error() const { return m_error; }

private:
    QSaveFile& m_file;
    QString m_text;
    qsizetype m_outsideGbk = 0;
    int m_error = 0; // errno of the write that failed
};

// An empty field is never guarded.
bool isFormulaStart(const QString& text)
{
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    default:
        return false;
    }
}

bool isPlainNumber(const QString& text)
{
    // Accepts an optional sign, decimals and an exponent: -2.5, +8613800000000, .5 and 1e3 match,
    // while "-", "1.2.3" or "-abc" do not.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

ExportResult cannotWrite(const QString& path, int error)
{
    return {ExportResult::Failed,
            QStringLiteral("无法写入 ") + QDir::toNativeSeparators(path) + u'（' + WriteFailureReason(error) + u'）'};
}

} // namespace

QString EscapeCustomerField(QString text)
{
    // For example, an address "A,B" followed by a line feed and "C" becomes "A，B\nC" on a single
    // line.
    text.replace(u'\n', QStringLiteral("\\n"));
    text.replace(u',', u'，');
    return text;
}

QString CsvField(const QString& text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    // A guarded field is quoted even when it has no special characters: =SUM(A1) becomes
    // "'=SUM(A1)", while -2.5 is a plain number and stays as it is.
    const bool guarded = isFormulaStart(text) && !isPlainNumber(text);
    if (!guarded && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return special.contains(c); }))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return (guarded ? QStringLiteral("\"'") : QStringLiteral("\"")) + quoted + u'"';
}

QString WriteFailureReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足");
    case EFBIG:
        return QStringLiteral("文件超出大小限制");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("没有写入权限");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件被占用");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件夹不存在");
    // A failed write leaves 0 when nothing set errno, because errno is cleared before each write.
    case 0:
        return QStringLiteral("原因不明");
    default:
        return QStringLiteral("系统错误 ") + QString::number(error);
    }
}

QString SummaryLabel(QString label)
{
    // For example, "正在浏览：今日订单" becomes "今日订单".
    label.remove(QStringLiteral("正在浏览"));
    label.remove(u'：');
    return label;
}

QString SummaryStatus(const QString& text)
{
    QString half = text;
    for (QChar& c : half) {
        // Full-width forms U+FF01 to U+FF5E move down by 0xFEE0 to U+0021 to U+007E, so "："
        // (U+FF1A) becomes ":". The ideographic space becomes a plain space.
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
            c = QChar(c.unicode() - 0xFEE0);
        else if (c.unicode() == 0x3000)
            c = u' ';
    }
    // Colons change after the width conversion, so "合计：12.5" ends up as "合计,12.5", with the label
    // and the value in separate cells.
    half.replace(u':', u',');
    return half;
}

ExportResult ExportOrders(Connection& db, const HistoryFilter& filter, const QString& label,
                          const QStringList& statusTexts, const QString& path,
                          const std::function<bool(int orders)>& progress)
{
    QSaveFile file(path);
    // Cleared so that a failed open which sets no errno reports 原因不明 rather than an old code.
    errno = 0;
    // Unbuffered, so every write reaches the disk at once and one that falls
    // short is seen: a buffered rest would fail only inside commit(), which
    // then puts the cut-off file in place all the same.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return cannotWrite(path, errno);

    ChunkedWriter out(file);
    out.text() += kHeaderLine;
    QString previousId;
    int orders = 0;
    bool writeFailed = false;
    bool cancelled = false;
    const bool read = OrderStore(db).ReadExportRows(filter, [&](const OrderStore::ExportRow& row) {
        QString& text = out.text();
        // A further line of the same order reads only its own four fields.
        const QString id = row.field(0);
        // Comparing with the previous ID finds each order's first line, provided ReadExportRows
        // delivers an order's lines one after another.
        const bool newOrder = id != previousId;
        if (newOrder) {
            previousId = id;
            for (int i = 0; i < kHeaderFields; ++i) {
                const QString field = i == 0 ? id : row.field(i);
                text += CsvField(i >= kTelephone && i <= kNote ? EscapeCustomerField(field) : field);
                text += u',';
            }
        } else {
            // Seventeen commas stand for the empty header fields, so the line's own four fields
            // stay in their columns.
            text += QStringLiteral(",,,,,,,,,,,,,,,,,");
        }
        for (int i = kHeaderFields; i < OrderStore::kExportColumns; ++i) {
            text += CsvField(row.field(i));
            text += i + 1 < OrderStore::kExportColumns ? QStringLiteral(",") : QStringLiteral("\r\n");
        }
        // Returning false stops ReadExportRows, and writeFailed tells this stop apart from a
        // failed read.
        if (!out.flushIfFull()) {
            writeFailed = true;
            return false;
        }
        // Progress counts orders, not lines, and is called only on every 1000th new order: 2500
        // orders call it at 1000 and 2000. A false answer cancels the export.
        if (newOrder && ++orders % 1000 == 0 && progress && !progress(orders)) {
            cancelled = true;
            return false;
        }
        return true;
    });
    if (cancelled)
        return {ExportResult::Cancelled, QString()};
    // read is also false when the callback stopped the reading, so it counts as a database error
    // only when no write failed.
    if (!writeFailed && !read)
        return {ExportResult::Failed, db.lastError()};

    QString& text = out.text();
    // The last row already ends in CRLF, so this extra CRLF leaves a blank line before the
    // summary.
    text += QStringLiteral("\r\n") + SummaryLabel(label);
    for (const QString& status : statusTexts)
        text += QStringLiteral("\r\n") + SummaryStatus(status);
    // After a failed chunk write the final flush is skipped, and the writer's saved errno gives
    // the cause.
    if (writeFailed || !out.flush())
        return cannotWrite(path, out.error());
    errno = 0;
    // Only commit() replaces the target; every earlier return leaves the uncommitted QSaveFile to
    // be discarded.
    if (!file.commit())
        return cannotWrite(path, errno);
    return {ExportResult::Done, QString(), out.outsideGbk()};
}
