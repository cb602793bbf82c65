/*
 * Decides whether a start uses the data file or a PostgreSQL server, from the command line or else
 * the ini. With a server it also reads the connect and statement time limits; a missing or bad
 * entry keeps its default, and a bad one adds a warning.
 */
#include "storage/DatabaseChoice.h"

#include "storage/ConfigFile.h"
#include "storage/postgres/PgConnectionText.h"

namespace {

// A limit from the ini: empty or absent keeps the default quietly, anything
// but a whole number from 1 to `most` keeps it with a warning.
int limitFrom(const QString& iniPath, const char16_t* entry, int fallback, int most, QStringList* warnings)
{
    const QString key = QString::fromUtf16(entry);
    const QString text = ReadConfigEntry(iniPath, key, QString(), false).trimmed();
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int seconds = text.toInt(&ok);
    // For example, 0 or 5s fail here, and 700 parses but is over both maximums, so each keeps the
    // default.
    if (ok && seconds >= 1 && seconds <= most)
        return seconds;
    if (warnings)
        *warnings << QStringLiteral("配置文件.ini: %1 = {%2} is not a number of seconds from 1 to %3; %4 is used")
                     .arg(key, text)
                     .arg(most)
                     .arg(fallback);
    return fallback;
}

} // namespace

bool NamesTheFile(const QString& database)
{
    const QString named = database.trimmed();
    // Blanks are trimmed and case is ignored, so " SQLite " also names the file.
    return named.isEmpty() || named.compare(QString::fromUtf16(kFileDatabaseWord), Qt::CaseInsensitive) == 0;
}

DatabaseChoice ChooseDatabase(const std::optional<QString>& commandLine, const QString& iniPath)
{
    DatabaseChoice choice;
    choice.fromCommandLine = commandLine.has_value();
    // A command-line value wins even when empty; the empty value then picks the file, and the ini
    // is never read.
    const QString named = commandLine ? *commandLine
                                      : ReadConfigEntry(iniPath, QString::fromUtf16(kDatabaseEntry), QString(), false);
    // For the file, server stays empty and no limits are read, so no warnings arise.
    if (NamesTheFile(named))
        return choice;
    choice.server = named.trimmed();
    choice.refused = PgConnectionTextFault(choice.server);
    choice.limits = ReadTimeLimits(iniPath, &choice.warnings);
    return choice;
}

PgTimeLimits ReadTimeLimits(const QString& iniPath, QStringList* warnings)
{
    const PgTimeLimits defaults;
    PgTimeLimits limits;
    limits.connect = limitFrom(iniPath, kConnectTimeoutEntry, defaults.connect, kMaxConnectTimeout, warnings);
    limits.statement = limitFrom(iniPath, kStatementTimeoutEntry, defaults.statement, kMaxStatementTimeout, warnings);
    return limits;
}
