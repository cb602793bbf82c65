#include "storage/ConfigFile.h"

#include "common/FileBytes.h"
#include "common/Gbk.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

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

} // namespace

QString ReadConfigEntry(const QString& iniPath, const QString& key, const QString& defaultValue, bool append)
{
    const LimitedFile file = ReadLimitedFile(iniPath, maxConfigBytes);
    const QByteArray bytes = file.status == LimitedFile::Status::Read ? file.bytes : QByteArray();
    const Encoding encoding = encodingOf(bytes);
    const QString text = decoded(bytes, encoding);
    const QString opening = key + QStringLiteral(" = {");
    const qsizetype at = text.indexOf(opening, 0, Qt::CaseInsensitive);
    if (at >= 0) {
        const qsizetype start = at + opening.size();
        const qsizetype end = text.indexOf(u'}', start);
        return end < 0 ? QString() : text.mid(start, end - start);
    }
    // A file too large, or something that is not a regular file, is never written to.
    const bool absent = file.status == LimitedFile::Status::Missing && !QFileInfo::exists(iniPath);
    if (append && (absent || file.status == LimitedFile::Status::Read)) {
        // Appending the bytes keeps everything already in the file exactly as
        // it was, in the file's own encoding.
        const QString entry = key + QStringLiteral(" = {") + defaultValue + QStringLiteral("}\r\n");
        QByteArray appended = encoded(entry, encoding);
        // A file that ends inside a character would take the entry's first
        // bytes into it, and the entry would be added again at every read.
        if (!decoded(bytes + appended, encoding).endsWith(entry))
            appended = encoded(QStringLiteral("\r\n") + entry, encoding);
        QFile out(iniPath);
        if (out.open(QIODevice::WriteOnly | QIODevice::Append))
            out.write(appended);
    }
    return defaultValue;
}
