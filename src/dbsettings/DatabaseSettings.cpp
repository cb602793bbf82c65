/*
 * Reads and writes the database entries of the configuration file and turns the settings window's
 * typed fields into DatabaseSettings. Reading decides between the file and a server from the 数据库
 * entry. A server entry is parsed into ServerAddress, and text that does not parse is kept as
 * otherText. SettingsFromFields checks the fields in a fixed order and changes the address only
 * after every check passes. WriteDatabaseSettings writes back the kept otherText, or else the URI
 * built from the address.
 */
#include "dbsettings/DatabaseSettings.h"

#include "storage/ConfigFile.h"
#include "storage/DatabaseChoice.h"

namespace {

// The entries and ranges start-up reads, so what is saved here is used as saved.
const QString kDatabase = QString::fromUtf16(kDatabaseEntry);
const QString kConnect = QString::fromUtf16(kConnectTimeoutEntry);
const QString kStatement = QString::fromUtf16(kStatementTimeoutEntry);

// Example with the range 1 to 65535: " 5432 " gives 5432, while "0" and "54a" give nullopt.
std::optional<int> wholeNumber(const QString& text, int low, int high)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

DatabaseSettings ReadDatabaseSettings(const QString& iniPath)
{
    DatabaseSettings settings;
    const QString database = ReadConfigEntry(iniPath, kDatabase, QString(), false).trimmed();
    // Any entry that NamesTheFile rejects counts as a server, including one ParseServerAddress
    // cannot read.
    settings.server = !NamesTheFile(database);
    if (settings.server) {
        if (const std::optional<ServerAddress> address = ParseServerAddress(database))
            settings.address = *address;
        else
            settings.otherText = database;
    }
    const PgTimeLimits limits = ReadTimeLimits(iniPath);
    settings.connectSeconds = limits.connect;
    settings.statementSeconds = limits.statement;
    return settings;
}

bool WriteDatabaseSettings(const QString& iniPath, const DatabaseSettings& settings)
{
    QString database;
    if (settings.server)
        database = settings.otherText.isEmpty() ? ServerAddressUri(settings.address) : settings.otherText;
    // The && chain stops at the first failed write, so the later entries are left as they were and
    // the result is false.
    return WriteConfigEntry(iniPath, kDatabase, database)
        && WriteConfigEntry(iniPath, kConnect, QString::number(settings.connectSeconds))
        && WriteConfigEntry(iniPath, kStatement, QString::number(settings.statementSeconds));
}

std::optional<DatabaseFieldProblem> SettingsFromFields(const DatabaseFields& fields, DatabaseSettings* settings)
{
    // settings->server is set before any check, so it holds the choice even when a problem is
    // returned.
    settings->server = fields.server;
    if (!fields.server) {
        // The file choice checks no field; the address and the time limits keep their earlier
        // values.
        settings->otherText.clear();
        return std::nullopt;
    }
    // Starting from the stored address keeps its port, and any member the fields do not set.
    ServerAddress address = settings->address;
    address.host = fields.host.trimmed();
    address.database = fields.database.trimmed();
    address.user = fields.user.trimmed();
    address.sslMode = fields.sslMode;
    // A server named otherwise (a service name) stays so while no field names another.
    const bool keepOther = !settings->otherText.isEmpty() && address.host.isEmpty() && address.database.isEmpty()
        && address.user.isEmpty();
    if (!keepOther) {
        if (address.host.isEmpty())
            return DatabaseFieldProblem{DatabaseField::Host, QStringLiteral("请填写数据库服务器的主机名或地址。")};
        const std::optional<int> port = wholeNumber(fields.port, 1, 65535);
        if (!port)
            return DatabaseFieldProblem{DatabaseField::Port, QStringLiteral("端口应为 1 到 65535 之间的整数。")};
        address.port = *port;
        if (address.database.isEmpty())
            return DatabaseFieldProblem{DatabaseField::Database, QStringLiteral("请填写数据库名。")};
        if (address.user.isEmpty())
            return DatabaseFieldProblem{DatabaseField::User, QStringLiteral("请填写用户名。")};
    }
    // The time limits are checked on either path, with their upper bounds shared with start-up.
    const std::optional<int> connect = wholeNumber(fields.connectSeconds, 1, kMaxConnectTimeout);
    if (!connect)
        return DatabaseFieldProblem{DatabaseField::ConnectSeconds,
                                    QStringLiteral("连接超时应为 1 到 %1 之间的整数（秒）。").arg(kMaxConnectTimeout)};
    const std::optional<int> statement = wholeNumber(fields.statementSeconds, 1, kMaxStatementTimeout);
    if (!statement)
        return DatabaseFieldProblem{DatabaseField::StatementSeconds,
                                    QStringLiteral("语句超时应为 1 到 %1 之间的整数（秒）。").arg(kMaxStatementTimeout)};
    // Only reached after every check passed, so a bad field never leaves a half-filled address.
    if (!keepOther) {
        settings->address = address;
        settings->otherText.clear();
    }
    settings->connectSeconds = *connect;
    settings->statementSeconds = *statement;
    return std::nullopt;
}
