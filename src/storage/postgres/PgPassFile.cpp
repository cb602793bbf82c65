/*
 * Finds the user's libpq password file and writes one line into it. Each field is escaped as libpq
 * reads it. An existing file is read within a size limit, and its line for the same host, port,
 * database and user is dropped. The new line goes first, and every other line follows unchanged.
 */
#include "storage/postgres/PgPassFile.h"

#include "common/FileBytes.h"
#include "storage/postgres/ServerAddress.h"

#include <QDir>
#include <QList>
#include <QFileInfo>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

namespace {

// Larger than any password file a person keeps: not read, not replaced.
constexpr qint64 maxPassFileBytes = 1024 * 1024;

QString homeFolder()
{
    // HOME first, then the password database's entry for the real user, then Qt's own guess.
    const QByteArray home = qgetenv("HOME");
    if (!home.isEmpty())
        return QFile::decodeName(home);
    const passwd* entry = ::getpwuid(::getuid());
    return entry ? QFile::decodeName(entry->pw_dir) : QDir::homePath();
}

// The first four fields of a line, unescaped; fewer when the line has fewer.
QStringList leadingFields(const QString& line)
{
    QStringList fields;
    QString field;
    // Collects at most four fields, each ending at an unescaped ':', so the password and anything
    // after it are never gathered. A last field with no ':' after it is not kept.
    for (qsizetype i = 0; i < line.size() && fields.size() < 4; ++i) {
        if (line[i] == u'\\' && i + 1 < line.size()) {
            field += line[++i];
        } else if (line[i] == u':') {
            fields << field;
            field.clear();
        } else {
            field += line[i];
        }
    }
    return fields;
}

} // namespace

QString PgPassFilePath()
{
    const QByteArray named = qgetenv("PGPASSFILE");
    if (!named.isEmpty())
        return QFile::decodeName(named);
    return homeFolder() + QStringLiteral("/.pgpass");
}

QString PgPassField(const QString& text)
{
    // A field of a lone '*' matches anything: the literal one is escaped.
    if (text == u"*")
        return QStringLiteral("\\*");
    QString escaped;
    for (const QChar c : text) {
        // Example: the host a:b is written a\:b.
        if (c == u':' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

bool StorePgPassword(const QString& path, const ServerAddress& address, const QString& password, QString* error)
{
    // A line break would split the stored line in two.
    if (password.contains(u'\n') || password.contains(u'\r')) {
        *error = QStringLiteral("密码不能包含换行符。");
        return false;
    }
    QByteArray bytes;
    // A missing file starts out empty. A file that exists but whose read status is anything but
    // Read stops here, before anything is written.
    if (QFileInfo::exists(path)) {
        const LimitedFile file = ReadLimitedFile(path, maxPassFileBytes);
        if (file.status != LimitedFile::Status::Read) {
            *error = QStringLiteral("无法读取密码文件 %1。").arg(path);
            return false;
        }
        bytes = file.bytes;
    }
    // Kept unescaped, as leadingFields returns them, so a line matches by value whatever escaping
    // it used.
    const QStringList ours = {address.host, QString::number(address.port), address.database, address.user};
    QStringList fields;
    for (const QString& field : ours)
        fields << PgPassField(field);
    fields << PgPassField(password);
    QByteArray written = fields.join(u':').toUtf8() + '\n';
    // Other lines are kept byte for byte, whatever their encoding and line ends.
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // split gives an empty last piece when the file ends in a newline; skipping it keeps a
        // blank line from being added on each store.
        if (i == lines.size() - 1 && line.isEmpty())
            break; // after the last line's end
        // A line ending in \r still matches, and a kept line is written with its \r.
        const QByteArray bare = line.endsWith('\r') ? line.chopped(1) : line;
        // Comment lines are always kept, even one that reads like ours.
        if (!bare.startsWith('#') && leadingFields(QString::fromUtf8(bare)) == ours)
            continue;
        written += line + '\n';
    }
    // Owner read and write only, since libpq ignores a password file with looser permissions.
    if (!WriteFileBytes(path, written, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *error = QStringLiteral("无法写入密码文件 %1。").arg(path);
        return false;
    }
    return true;
}
