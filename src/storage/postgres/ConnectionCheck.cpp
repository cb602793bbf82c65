/*
 * Checks whether a PostgreSQL server can be reached with a given address, and explains any failure
 * to the operator. CheckServerConnection builds libpq's keyword and value arrays from the address,
 * drives a non-blocking connect with poll() against one deadline for the whole attempt, and always
 * closes the connection. A failure's libpq message goes to ClassifyConnectionFailure, which looks
 * for a server SQLSTATE first and then for known libpq texts. ConnectionProblemText turns the
 * resulting kind into operator text, and falls back to the message's first line.
 */
#include "storage/postgres/ConnectionCheck.h"

#include "storage/postgres/ServerAddress.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>

#include <libpq-fe.h>

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace {

// libpq's own messages (not the server's) and their kinds, in the order they
// are looked for; each with its zh_CN translation where libpq has one.
struct KnownText {
    const char* text;
    ConnectionProblem problem;
};
// Lookup stops at the first entry the message contains, so the broad Unreachable texts sit last: a
// message holding both a specific text and one of them gets the specific kind.
const KnownText knownTexts[] = {
    {"fe_sendauth: no password supplied", ConnectionProblem::PasswordMissing},
    {"server does not support SSL, but SSL was required", ConnectionProblem::TlsUnavailable},
    {"服务器不支持 SSL, 但是要求使用 SSL", ConnectionProblem::TlsUnavailable},
    {"root certificate file", ConnectionProblem::TlsCertificate},
    {"根认证文件", ConnectionProblem::TlsCertificate},
    {"无法读取根证书文件", ConnectionProblem::TlsCertificate},
    {"does not match host name", ConnectionProblem::TlsCertificate},
    {"的服务器证书与主机名不匹配", ConnectionProblem::TlsCertificate},
    {"certificate verify failed", ConnectionProblem::TlsCertificate},
    {"could not translate host name", ConnectionProblem::HostUnknown},
    {"无法解释主机名", ConnectionProblem::HostUnknown},
    {"timeout expired", ConnectionProblem::TimedOut},
    {"超时满", ConnectionProblem::TimedOut},
    // Whatever else failed on the way to the server: refused, no route, no socket.
    {"connection to server", ConnectionProblem::Unreachable},
    {"上的服务器", ConnectionProblem::Unreachable},
};

QString firstLine(const QString& message)
{
    // Only the first non-empty line is kept, e.g. "FATAL: x\nDETAIL: y" gives "FATAL: x"; an empty
    // message gives an empty string.
    return message.trimmed().section(u'\n', 0, 0).trimmed();
}

QString quoted(const QString& text)
{
    return QStringLiteral("“") + text + QStringLiteral("”");
}

} // namespace

ConnectionProblem ClassifyConnectionFailure(const QString& message)
{
    // A verbose server error reads "SEVERITY:  SQLSTATE: text".
    static const QRegularExpression sqlState(QStringLiteral(":  ([0-9A-Z]{5}): "));
    // Two spaces, then five digits or capitals, then ": ". Any such match settles the kind, so a
    // server error with an unlisted state is Other and is never checked against the text table.
    if (const QRegularExpressionMatch m = sqlState.match(message); m.hasMatch()) {
        const QString state = m.captured(1);
        if (state == u"28P01")
            return ConnectionProblem::AuthenticationFailed;
        // 28000 is the rejection by pg_hba.conf; only the "no encryption" wording tells apart a
        // rule that admits encrypted connections alone.
        if (state == u"28000")
            return message.contains(QLatin1String("no encryption")) ? ConnectionProblem::TlsRequired
                                                                     : ConnectionProblem::NotAllowed;
        if (state == u"3D000")
            return ConnectionProblem::DatabaseMissing;
        return ConnectionProblem::Other;
    }
    // Plain substring tests, so the English and the translated text of one libpq message both
    // match.
    for (const KnownText& known : knownTexts)
        if (message.contains(QString::fromUtf8(known.text)))
            return known.problem;
    return ConnectionProblem::Other;
}

QString ConnectionProblemText(ConnectionProblem problem, const ServerAddress& address, int connectSeconds,
                              const QString& message)
{
    switch (problem) {
    case ConnectionProblem::None:
        return QStringLiteral("连接成功。");
    case ConnectionProblem::HostUnknown:
        return QStringLiteral("找不到主机%1，请检查主机名。").arg(quoted(address.host));
    case ConnectionProblem::Unreachable:
        return QStringLiteral("无法连接到服务器%1的端口 %2，请检查主机和端口，并确认数据库服务器已经启动。")
            .arg(quoted(address.host))
            .arg(address.port);
    case ConnectionProblem::PasswordMissing:
        return QStringLiteral("服务器要求密码，请在“密码”框中输入密码。");
    case ConnectionProblem::AuthenticationFailed:
        return QStringLiteral("用户名或密码错误，服务器拒绝登录。");
    case ConnectionProblem::NotAllowed:
        // The two-argument arg() fills %1 and %2 in one pass, so a user or database name
        // containing "%2" is not substituted again.
        return QStringLiteral("服务器不允许用户%1从这台电脑连接数据库%2，请检查服务器的 pg_hba.conf。")
            .arg(quoted(address.user), quoted(address.database));
    case ConnectionProblem::DatabaseMissing:
        return QStringLiteral("服务器上没有数据库%1，请检查数据库名。").arg(quoted(address.database));
    case ConnectionProblem::TlsRequired:
        return QStringLiteral("服务器只接受加密连接，请把“加密连接”改为“要求加密”。");
    case ConnectionProblem::TlsUnavailable:
        return QStringLiteral("服务器不支持加密连接，请把“加密连接”改为“优先加密”或“不加密”。");
    case ConnectionProblem::TlsCertificate:
        return QStringLiteral("无法验证服务器的证书，请检查证书，或把“加密连接”改为“要求加密”。");
    case ConnectionProblem::TimedOut:
        return QStringLiteral("连接超时：服务器在 %1 秒内没有应答。").arg(connectSeconds);
    // Other, and any value not listed, reaches the generic text below.
    case ConnectionProblem::Other:
        break;
    }
    return QStringLiteral("连接失败：") + firstLine(message);
}

ConnectionCheck CheckServerConnection(const ServerAddress& address, const QString& password, int connectSeconds)
{
    // keys and values are parallel: entry i of one pairs with entry i of the other.
    QVector<QByteArray> keys = {"host", "port", "dbname", "user", "sslmode", "application_name", "client_encoding"};
    QVector<QByteArray> values = {address.host.toUtf8(),   QByteArray::number(address.port), address.database.toUtf8(),
                                  address.user.toUtf8(),   address.sslMode.toUtf8(),         "marovell",
                                  "UTF8"};
    for (const auto& [key, value] : address.otherOptions) {
        keys << key.toUtf8();
        values << value.toUtf8();
    }
    // With no password key, libpq looks for one itself.
    if (!password.isEmpty()) {
        keys << "password";
        values << password.toUtf8();
    }
    // The pointers refer into the byte arrays of keys and values, which must stay unchanged until
    // the connect ends; both lists end in nullptr as libpq expects.
    QVector<const char*> keyPointers;
    QVector<const char*> valuePointers;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        keyPointers << keys[i].constData();
        valuePointers << values[i].constData();
    }
    keyPointers << nullptr;
    valuePointers << nullptr;

    // Driven step by step rather than by libpq's connect_timeout, which
    // counts per address tried: the limit here is the whole attempt's.
    const QDeadlineTimer deadline(std::chrono::seconds(std::max(1, connectSeconds)));
    // With expand_dbname 0, the database name is taken as a name, never parsed as a connection
    // string.
    PGconn* conn = PQconnectStartParams(keyPointers.constData(), valuePointers.constData(), 0);
    if (!conn)
        return {ConnectionProblem::Other, QStringLiteral("out of memory")};
    // The server's errors then carry their SQLSTATE.
    PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
    ConnectionCheck result;
    // Before the first PQconnectPoll, libpq's connect sequence starts by waiting until the socket
    // is writable.
    PostgresPollingStatusType step = PQstatus(conn) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
    while (step != PGRES_POLLING_OK && step != PGRES_POLLING_FAILED) {
        // The last poll result picks the direction: READING waits for input, anything else for
        // output.
        pollfd ready{PQsocket(conn), short(step == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const qint64 left = deadline.remainingTime();
        // The remaining milliseconds become poll's timeout; once the deadline has passed, poll is
        // skipped and the case counts as a timeout.
        const int answered = left <= 0 ? 0 : ::poll(&ready, 1, int(left));
        if (answered == 0) {
            // This message is the English libpq text the table above also maps to TimedOut.
            result = {ConnectionProblem::TimedOut, QStringLiteral("timeout expired")};
            break;
        }
        // EINTR goes round again with the same step and a freshly computed remaining time.
        if (answered < 0 && errno != EINTR) {
            step = PGRES_POLLING_FAILED;
            break;
        }
        if (answered > 0)
            step = PQconnectPoll(conn);
    }
    // A timeout leaves step unfailed, so its result stands; success keeps the default None with an
    // empty message.
    if (step == PGRES_POLLING_FAILED) {
        const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        result = {ClassifyConnectionFailure(message), message};
    }
    PQfinish(conn);
    return result;
}
