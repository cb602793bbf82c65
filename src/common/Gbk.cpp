/*
 * Converts between QString and code page 936 bytes by running iconv over GB18030, with UTF-8 as
 * the Qt side of each conversion, and counts the characters of GB18030 text that lie outside GBK.
 */
#include "common/Gbk.h"

#include <cerrno>
#include <iconv.h>

namespace {

QByteArray convert(const QByteArray& input, const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    // An iconv that cannot open the pair of encodings gives an empty result.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QByteArray();
    QByteArray output;
    // Four output bytes per input byte plus slack usually suffice; the E2BIG branch doubles the
    // buffer when they do not.
    output.resize(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char* out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    while (inLeft > 0) {
        // A call that does not fail has consumed all remaining input, so the loop ends.
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            // The offset is taken before resizing, since resize may move the data and leave `out`
            // pointing at freed memory.
            const qsizetype used = out - output.data();
            output.resize(output.size() * 2);
            out = output.data() + used;
            outLeft = static_cast<size_t>(output.size() - used);
            continue;
        }
        // An invalid or incomplete sequence: keep going past the bad byte.
        ++in;
        --inLeft;
    }
    output.resize(out - output.data());
    iconv_close(cd);
    return output;
}

} // namespace

QString fromGbk(const QByteArray& bytes)
{
    return QString::fromUtf8(convert(bytes, "UTF-8", "GB18030"));
}

QByteArray toGbk(const QString& text) { return convert(text.toUtf8(), "GB18030", "UTF-8"); }

qsizetype CountOutsideGbk(const QByteArray& gb18030)
{
    qsizetype count = 0;
    const qsizetype size = gb18030.size();
    for (qsizetype i = 0; i < size;) {
        const auto lead = static_cast<unsigned char>(gb18030[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // A four-byte sequence has a digit as its second byte; GBK's two-byte
        // characters never do.
        const auto second = i + 1 < size ? static_cast<unsigned char>(gb18030[i + 1]) : 0;
        // Lead 0x81 with second byte 0x30 counts one character and skips four bytes; lead 0xB0
        // with 0xA1 is a GBK pair and skips two.
        if (second >= 0x30 && second <= 0x39) {
            ++count;
            i += 4;
        } else {
            i += 2;
        }
    }
    return count;
}
