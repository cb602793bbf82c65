/*
 * Reads and writes the one-line printer address. parse() trims the text, checks a written TCP port
 * with its own pattern before QUrl judges the text, and picks the kind by scheme. It then reads
 * each query option with a range check, stopping at the first problem and putting a message for
 * the operator in `error` when one is given. toText() writes an address back in the form parse()
 * reads, keeping only options that differ from a default-constructed address, and serial options
 * only for serial links.
 */
#include "printing/PrinterAddress.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <array>

namespace {

// Each array index is the enum's value: parse() casts with Cut(i) and Flow(i), and toText()
// indexes back by int(cut) and int(flow). The order must therefore match the declarations in
// PrinterAddress (None, Partial, Full; None, Hardware, Software).
constexpr const char* kCutNames[] = {"none", "partial", "full"};
constexpr const char* kFlowNames[] = {"none", "rtscts", "xonxoff"};

// The value of `name` among `names`, or -1.
template <std::size_t N>
int indexOf(const char* const (&names)[N], const QString& value)
{
    // The comparison is exact and case-sensitive, so "Full" is not matched.
    for (std::size_t i = 0; i < N; ++i)
        if (value == QLatin1String(names[i]))
            return int(i);
    return -1;
}

// Accepts only an integer within [low, high], both ends included; on failure `*out` is left as it
// was.
bool readInt(const QString& text, int low, int high, int* out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return false;
    *out = value;
    return true;
}

} // namespace

std::optional<PrinterAddress> PrinterAddress::parse(const QString& text, QString* error)
{
    // The message is stored only when the caller passed a place for it, so `error` may be null.
    const auto refuse = [error](const QString& why) -> std::optional<PrinterAddress> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return refuse(QStringLiteral("打印机地址是空的。"));
    // StrictMode makes QUrl mark malformed text as invalid instead of repairing it.
    const QUrl url(trimmed, QUrl::StrictMode);
    // QUrl refuses a port past 65535 without saying so; the operator should hear which part is wrong.
    static const QRegularExpression portPattern(QStringLiteral("^escpos\\+tcp://[^/?]*:(\\d+)(?:[/?]|$)"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch port = portPattern.match(trimmed); port.hasMatch()
        && (port.captured(1).size() > 5 || port.captured(1).toInt() > 65535))
        return refuse(QStringLiteral("端口号必须在 1 到 65535 之间。"));
    if (!url.isValid())
        return refuse(QStringLiteral("打印机地址写法不对：") + trimmed);

    PrinterAddress address;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"escpos+tcp") {
        address.kind = Kind::Network;
        address.host = url.host();
        if (address.host.isEmpty())
            return refuse(QStringLiteral("网络打印机地址缺少主机名或 IP 地址。"));
        // With no port written the port is 9100; a written ":0" gives 0 and is refused below.
        address.port = url.port(9100);
        if (address.port < 1 || address.port > 65535)
            return refuse(QStringLiteral("端口号必须在 1 到 65535 之间。"));
    } else if (scheme == u"escpos+file" || scheme == u"escpos+serial") {
        address.kind = scheme == u"escpos+file" ? Kind::DeviceFile : Kind::Serial;
        if (!url.host().isEmpty())
            return refuse(QStringLiteral("设备路径要以 / 开头，例如 ") + scheme + QStringLiteral(":///dev/usb/lp0。"));
        address.path = url.path(QUrl::FullyDecoded);
        // The path must be absolute and longer than "/" alone.
        if (!address.path.startsWith(u'/') || address.path.size() < 2)
            return refuse(QStringLiteral("打印机地址缺少设备路径，例如 /dev/usb/lp0。"));
    } else if (scheme == u"escpos+cups") {
        address.kind = Kind::PrintQueue;
        address.path = url.host(QUrl::FullyDecoded);
        if (address.path.isEmpty())
            address.path = url.path(QUrl::FullyDecoded).mid(url.path().startsWith(u'/') ? 1 : 0);
        if (address.path.isEmpty() || address.path.contains(u'/'))
            return refuse(QStringLiteral("打印队列地址缺少队列名称，例如 escpos+cups://receipt。"));
    } else {
        return refuse(QStringLiteral("不认识的打印机种类“") + url.scheme()
                      + QStringLiteral("”：应为 escpos+tcp、escpos+file、escpos+serial 或 escpos+cups。"));
    }

    // Options are read in order, and the first bad one ends the parse. A repeated option keeps its
    // last value. Options that do not belong to the kind, such as baud on a network address, are
    // accepted and stored.
    const QList<std::pair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto& [name, value] : items) {
        if (name == u"dots") {
            if (!readInt(value, 8, 4096, &address.dotsPerLine))
                return refuse(QStringLiteral("每行点数必须是 8 到 4096 之间的整数：") + value);
        } else if (name == u"dpmm") {
            bool ok = false;
            // Fractions are allowed; the range 1 to 48 includes both ends.
            address.dotsPerMm = value.toDouble(&ok);
            if (!ok || address.dotsPerMm < 1 || address.dotsPerMm > 48)
                return refuse(QStringLiteral("每毫米点数必须在 1 到 48 之间：") + value);
        } else if (name == u"cut") {
            const int cut = indexOf(kCutNames, value);
            if (cut < 0)
                return refuse(QStringLiteral("切纸方式应为 none、partial 或 full：") + value);
            address.cut = Cut(cut);
        } else if (name == u"drawer") {
            // Only the exact texts "0", "2" and "5" are accepted, so "02" is refused.
            if (value != u"0" && value != u"2" && value != u"5")
                return refuse(QStringLiteral("钱箱引脚应为 0（不接钱箱）、2 或 5：") + value);
            address.drawerPin = value.toInt();
        } else if (name == u"baud") {
            static const std::array<int, 5> rates = {9600, 19200, 38400, 57600, 115200};
            // The range check refuses text that is not a number; the list then refuses in-range
            // values such as 4800.
            if (!readInt(value, 0, 115200, &address.baud)
                || std::find(rates.begin(), rates.end(), address.baud) == rates.end())
                return refuse(QStringLiteral("波特率应为 9600、19200、38400、57600 或 115200：") + value);
        } else if (name == u"flow") {
            const int flow = indexOf(kFlowNames, value);
            if (flow < 0)
                return refuse(QStringLiteral("流控应为 none、rtscts 或 xonxoff：") + value);
            address.flow = Flow(flow);
        } else if (name == u"connect") {
            if (!readInt(value, 1, 60, &address.connectSeconds))
                return refuse(QStringLiteral("连接时限必须是 1 到 60 秒：") + value);
        } else if (name == u"write") {
            if (!readInt(value, 1, 600, &address.writeSeconds))
                return refuse(QStringLiteral("发送时限必须是 1 到 600 秒：") + value);
        } else {
            return refuse(QStringLiteral("打印机地址中有不认识的选项“") + name + QStringLiteral("”。"));
        }
    }
    return address;
}

QString PrinterAddress::toText() const
{
    QString text;
    switch (kind) {
    case Kind::Network:
        text = QStringLiteral("escpos+tcp://") + (host.contains(u':') ? u'[' + host + u']' : host)
            + u':' + QString::number(port);
        break;
    case Kind::DeviceFile:
        // '/' is left unencoded so "/dev/usb/lp0" stays readable; with the scheme's "//" that
        // gives the three slashes parse() expects.
        text = QStringLiteral("escpos+file://") + QString::fromUtf8(QUrl::toPercentEncoding(path, "/"));
        break;
    case Kind::Serial:
        text = QStringLiteral("escpos+serial://") + QString::fromUtf8(QUrl::toPercentEncoding(path, "/"));
        break;
    case Kind::PrintQueue:
        // A plain name is written as the host; any other as the path, which keeps
        // every character (a host is read back in lower case, one of digits as
        // an IP address, and one may be at most 63 characters long).
        static const QRegularExpression plainName(QStringLiteral("^[a-z]([a-z0-9_-]{0,61}[a-z0-9])?$"));
        text = plainName.match(path).hasMatch() ? QStringLiteral("escpos+cups://") + path
                                                : QStringLiteral("escpos+cups:///") + QString::fromUtf8(QUrl::toPercentEncoding(path));
        break;
    }
    // Options are compared against a default-constructed address, so changing a default in the
    // header changes which options are left out.
    const PrinterAddress defaults;
    QStringList options;
    // dots is written whenever it is set, because 0 already means "by paper type".
    if (dotsPerLine > 0)
        options << QStringLiteral("dots=") + QString::number(dotsPerLine);
    if (dotsPerMm != defaults.dotsPerMm)
        options << QStringLiteral("dpmm=") + QString::number(dotsPerMm);
    if (cut != defaults.cut)
        options << QStringLiteral("cut=") + QLatin1String(kCutNames[int(cut)]);
    if (drawerPin != 0)
        options << QStringLiteral("drawer=") + QString::number(drawerPin);
    // baud and flow are written only for serial links, although parse() stores them for any kind.
    if (kind == Kind::Serial && baud != defaults.baud)
        options << QStringLiteral("baud=") + QString::number(baud);
    if (kind == Kind::Serial && flow != defaults.flow)
        options << QStringLiteral("flow=") + QLatin1String(kFlowNames[int(flow)]);
    if (connectSeconds != defaults.connectSeconds)
        options << QStringLiteral("connect=") + QString::number(connectSeconds);
    if (writeSeconds != defaults.writeSeconds)
        options << QStringLiteral("write=") + QString::number(writeSeconds);
    return options.isEmpty() ? text : text + u'?' + options.join(u'&');
}
