#include "storage/postgres/ServerAddress.h"

#include <QStringList>
#include <QUrl>

namespace {

// Percent-encodes every byte of the UTF-8 form outside the unreserved set, so '/', ':', '@' and
// '?' inside a part cannot split the URI.
QString encodedPart(const QString& text)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(text));
}

QString decodedPart(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

// Accepts only a whole decimal number from 1 to 65535: "0", "65536", "" and "80a" all give
// nothing.
std::optional<int> portOf(const QString& text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

} // namespace

bool IsSslMode(const QString& mode)
{
    static const QStringList modes = {QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                                      QStringLiteral("require"), QStringLiteral("verify-ca"),
                                      QStringLiteral("verify-full")};
    return modes.contains(mode);
}

QString ServerAddressUri(const ServerAddress& address)
{
    // A socket folder such as "/run/pg" also goes through here and is written as "%2Frun%2Fpg", so
    // its slashes do not start the path.
    QString host = encodedPart(address.host);
    // An IPv6 address keeps its colons inside brackets, as the URI form asks.
    if (address.host.contains(u':') && !address.host.startsWith(u'/'))
        host = u'[' + QString::fromUtf8(QUrl::toPercentEncoding(address.host, ":")) + u']';
    QString uri = QStringLiteral("postgresql://");
    if (!address.user.isEmpty())
        uri += encodedPart(address.user) + u'@';
    uri += host + u':' + QString::number(address.port) + u'/' + encodedPart(address.database);
    QStringList options;
    // A default-constructed address carries sslMode "prefer", so the query is written unless
    // sslMode was set empty.
    if (!address.sslMode.isEmpty())
        options << QStringLiteral("sslmode=") + encodedPart(address.sslMode);
    // Unknown options are written back in the order they were read, after sslmode.
    for (const auto& [key, value] : address.otherOptions)
        options << encodedPart(key) + u'=' + encodedPart(value);
    if (!options.isEmpty())
        uri += u'?' + options.join(u'&');
    return uri;
}

std::optional<ServerAddress> ParseServerAddress(const QString& uri)
{
    const QString text = uri.trimmed();
    QString rest;
    for (const QString& scheme : {QStringLiteral("postgresql://"), QStringLiteral("postgres://")})
        if (text.startsWith(scheme))
            rest = text.mid(scheme.size());
    if (rest.isNull())
        return std::nullopt;

    ServerAddress address;
    QString query;
    // The query is cut off first so that a '/' or '@' inside an option value cannot be taken for
    // the path or the user.
    if (const qsizetype q = rest.indexOf(u'?'); q >= 0) {
        query = rest.mid(q + 1);
        rest.truncate(q);
    }
    QString authority = rest;
    // Everything after the first slash is the database, further slashes included, and it is
    // decoded. Without a slash the database stays empty.
    if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0) {
        authority = rest.left(slash);
        address.database = decodedPart(rest.mid(slash + 1));
    }
    // user[:password]@ : the password is not kept.
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        address.user = decodedPart(authority.left(at).section(u':', 0, 0));
        authority = authority.mid(at + 1);
    }
    // A comma means a list of hosts, which this form does not hold.
    if (authority.contains(u','))
        return std::nullopt;
    QString port;
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        if (close < 0)
            return std::nullopt;
        address.host = decodedPart(authority.mid(1, close - 1));
        const QString after = authority.mid(close + 1);
        // After the bracket only ":port" or nothing may follow: "[::1]:6000" passes and "[::1]x"
        // is refused.
        if (!after.isEmpty() && !after.startsWith(u':'))
            return std::nullopt;
        port = after.mid(1);
    } else {
        const qsizetype colon = authority.indexOf(u':');
        address.host = decodedPart(colon < 0 ? authority : authority.left(colon));
        if (colon >= 0)
            port = authority.mid(colon + 1);
    }
    // "host:" with nothing after the colon keeps the default port 5432.
    if (!port.isEmpty()) {
        const std::optional<int> p = portOf(port);
        if (!p)
            return std::nullopt;
        address.port = *p;
    }
    if (!query.isEmpty()) {
        // Options are applied left to right, so a later host=, port= or dbname= replaces both the
        // authority's value and any earlier option.
        for (const QString& option : query.split(u'&', Qt::SkipEmptyParts)) {
            const QString key = decodedPart(option.section(u'=', 0, 0));
            // Section 1 onward keeps every later '=', so "options=-c a=b" keeps "-c a=b". An
            // option without '=' has an empty value.
            const QString value = decodedPart(option.section(u'=', 1));
            if (key == u"host") {
                if (value.contains(u','))
                    return std::nullopt;
                address.host = value;
            } else if (key == u"port") {
                const std::optional<int> p = portOf(value);
                if (!p)
                    return std::nullopt;
                address.port = *p;
            } else if (key == u"dbname") {
                address.database = value;
            } else if (key == u"user") {
                address.user = value;
            } else if (key == u"sslmode") {
                if (!IsSslMode(value))
                    return std::nullopt;
                address.sslMode = value;
            } else if (key != u"password") {
                address.otherOptions.append({key, value});
            }
        }
    }
    return address;
}
