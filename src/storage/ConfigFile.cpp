#include "storage/ConfigFile.h"

#include "common/FileBytes.h"
#include "common/Gbk.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace {

// Larger files are not a configuration file of ours: read as missing.
constexpr qint64 maxConfigBytes = 1024 * 1024;

enum class Encoding { Gbk, Utf8, Utf8WithMark };

const QByteArray utf8Mark("\xEF\xBB\xBF");

// The program writes the system's code page; an editor may have saved the
// file as UTF-8, with or without a byte-order mark.
Encoding encodingOf(const QByteArray& bytes)
{
    if (bytes.startsWith(utf8Mark))
        return Encoding::Utf8WithMark;
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return Encoding::Gbk;
    // Stateless: a file cut inside a character is not UTF-8 either.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    [[maybe_unused]] const QString decoded = utf8.decode(bytes);
    return utf8.hasError() ? Encoding::Gbk : Encoding::Utf8;
}

QString decoded(const QByteArray& bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Gbk: return fromGbk(bytes);
    case Encoding::Utf8: return QString::fromUtf8(bytes);
    case Encoding::Utf8WithMark: break;
    }
    return QString::fromUtf8(bytes.mid(utf8Mark.size()));
}

QByteArray encoded(const QString& text, Encoding encoding)
{
    return encoding == Encoding::Gbk ? toGbk(text) : text.toUtf8();
}

// Where an entry's value lies in the decoded text: from `start` up to its
// closing brace `end` (-1 when there is none). Nothing when the key is absent.
struct EntrySpan {
    qsizetype start = 0;
    qsizetype end = -1;
};

std::optional<EntrySpan> findEntry(const QString& text, const QString& key)
{
    const QString opening = key + QStringLiteral(" = {");
    const qsizetype at = text.indexOf(opening, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + opening.size();
    return EntrySpan{start, text.indexOf(u'}', start)};
}

// The bytes to add at the end of a file for a new entry.
QByteArray appendedEntry(const QByteArray& bytes, Encoding encoding, const QString& key, const QString& value)
{
    const QString entry = key + QStringLiteral(" = {") + value + QStringLiteral("}\r\n");
    QByteArray appended = encoded(entry, encoding);
    // A file that ends inside a character would take the entry's first
    // bytes into it, and the entry would be added again at every read.
    if (!decoded(bytes + appended, encoding).endsWith(entry))
        appended = encoded(QStringLiteral("\r\n") + entry, encoding);
    return appended;
}

} // namespace

QString ReadConfigEntry(const QString& iniPath, const QString& key, const QString& defaultValue, bool append)
{
    const LimitedFile file = ReadLimitedFile(iniPath, maxConfigBytes);
    const QByteArray bytes = file.status == LimitedFile::Status::Read ? file.bytes : QByteArray();
    const Encoding encoding = encodingOf(bytes);
    const QString text = decoded(bytes, encoding);
    if (const std::optional<EntrySpan> entry = findEntry(text, key))
        return entry->end < 0 ? QString() : text.mid(entry->start, entry->end - entry->start);
    // A file too large, or something that is not a regular file, is never written to.
    const bool absent = file.status == LimitedFile::Status::Missing && !QFileInfo::exists(iniPath);
    if (append && (absent || file.status == LimitedFile::Status::Read)) {
        // Appending the bytes keeps everything already in the file exactly as
        // it was, in the file's own encoding.
        QFile out(iniPath);
        if (out.open(QIODevice::WriteOnly | QIODevice::Append))
            out.write(appendedEntry(bytes, encoding, key, defaultValue));
    }
    return defaultValue;
}

bool WriteConfigEntry(const QString& iniPath, const QString& key, const QString& value)
{
    if (value.contains(u'}') || value.contains(u'\n') || value.contains(u'\r'))
        return false;
    const LimitedFile file = ReadLimitedFile(iniPath, maxConfigBytes);
    const bool absent = file.status == LimitedFile::Status::Missing && !QFileInfo::exists(iniPath);
    if (!absent && file.status != LimitedFile::Status::Read)
        return false;
    const QByteArray bytes = file.bytes;
    const Encoding encoding = encodingOf(bytes);
    const QString text = decoded(bytes, encoding);
    const std::optional<EntrySpan> entry = findEntry(text, key);
    if (!entry)
        return WriteFileBytes(iniPath, bytes + appendedEntry(bytes, encoding, key, value));

    // The bytes before and after the old value are taken from the file as
    // they are, found by the length of their text encoded again; text that
    // does not encode back to the same bytes is not rewritten.
    // An entry without its closing brace gets one; what followed is kept.
    const qsizetype tail = entry->end < 0 ? entry->start : entry->end;
    const QString closing = entry->end < 0 ? QStringLiteral("}") : QString();
    const QByteArray mark = encoding == Encoding::Utf8WithMark ? utf8Mark : QByteArray();
    const QByteArray before = mark + encoded(text.left(entry->start), encoding);
    const QByteArray after = encoded(text.mid(tail), encoding);
    if (!bytes.startsWith(before) || !bytes.endsWith(after) || before.size() + after.size() > bytes.size())
        return false;
    return WriteFileBytes(iniPath, before + encoded(value + closing, encoding) + after);
}
