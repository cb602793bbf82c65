/*
 * Reads connection text with libpq's own parser, both to judge it and to name its server. Parsing
 * goes through the same bare-name-to-service conversion that open() hands to libpq, so what is
 * checked and shown is what libpq gets. Neither function repeats the text itself or the value of
 * any password option.
 */
#include "storage/postgres/PgConnectionText.h"

#include <libpq-fe.h>

#include <QHash>

namespace {

// The options the text sets, by keyword; false when libpq cannot read it.
bool parsedOptions(const QString& database, QHash<QString, QString>* options)
{
    char* error = nullptr;
    // PgConnectionText comes first, so a bare name is parsed as service=NAME, just as it will be
    // connected.
    PQconninfoOption* parsed = PQconninfoParse(PgConnectionText(database).toUtf8().constData(), &error);
    // libpq's message may quote the text, password and all: never passed on.
    PQfreemem(error);
    if (!parsed)
        return false;
    // libpq's option array ends at a null keyword. Options left unset or empty are skipped, so
    // contains() below means the text gave a non-empty value.
    for (const PQconninfoOption* o = parsed; o->keyword; ++o)
        if (o->val && *o->val)
            options->insert(QString::fromUtf8(o->keyword), QString::fromUtf8(o->val));
    PQconninfoFree(parsed);
    return true;
}

} // namespace

QString PgConnectionText(const QString& database)
{
    const QString d = database.trimmed();
    // Any '=' marks key=value text, so "dbname=shop" is returned as written, while "shop" becomes
    // "service=shop".
    if (d.contains(QLatin1String("://")) || d.contains(u'='))
        return d;
    return QStringLiteral("service=") + d;
}

QString PgConnectionTextFault(const QString& database)
{
    QHash<QString, QString> options;
    if (!parsedOptions(database, &options))
        return QStringLiteral("数据库连接的写法不正确：应为 postgresql:// 地址、key=value 写法或 libpq 服务名。");
    // sslpassword counts too: either one puts a secret into the settings.
    if (options.contains(QStringLiteral("password")) || options.contains(QStringLiteral("sslpassword")))
        return QStringLiteral("数据库连接中不能写密码。请把密码写入 libpq 的密码文件（~/.pgpass）或服务文件。");
    return {};
}

QString PgServerName(const QString& database)
{
    QHash<QString, QString> options;
    if (!parsedOptions(database, &options))
        return QStringLiteral("（写法不正确的数据库连接）");
    // host wins over hostaddr; with neither, the service name or else the local machine stands for
    // the server. Example: "host=db user=till port=5433 dbname=shop" gives till@db:5433/shop.
    QString host = options.value(QStringLiteral("host"), options.value(QStringLiteral("hostaddr")));
    if (host.isEmpty())
        host = options.contains(QStringLiteral("service"))
            ? QStringLiteral("服务 ") + options.value(QStringLiteral("service"))
            : QStringLiteral("本机");
    QString name = host;
    if (options.contains(QStringLiteral("user")))
        name.prepend(options.value(QStringLiteral("user")) + u'@');
    if (options.contains(QStringLiteral("port")))
        name += u':' + options.value(QStringLiteral("port"));
    if (options.contains(QStringLiteral("dbname")))
        name += u'/' + options.value(QStringLiteral("dbname"));
    return name;
}
