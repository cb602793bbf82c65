// Receipt pictures are files anyone may replace: any bytes decode to a
// picture within the size limit or to none.
#include "FuzzCheck.h"
#include "receipt/PngImage.h"

#include <zlib.h>

namespace {

// libpng refuses a chunk whose checksum is wrong, and it is not built with
// coverage counters, so the fuzzer could not learn to mend them: every
// chunk's checksum is made right, and the mutated content reaches the decoder.
void mendChecksums(QByteArray& bytes)
{
    qsizetype at = 8; // after the signature
    while (at + 12 <= bytes.size()) {
        const auto byte = [&](qsizetype i) { return quint32(quint8(bytes[i])); };
        const quint32 length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        if (length > quint32(bytes.size() - at - 12))
            return;
        const qsizetype end = at + 8 + qsizetype(length);
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.constData() + at + 4), uInt(length + 4));
        for (int i = 0; i < 4; ++i)
            bytes[end + i] = char(crc >> (24 - 8 * i));
        at = end + 4;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = fuzzBytes(data, size);
    for (const bool mended : {false, true}) {
        if (mended)
            mendChecksums(bytes);
        const QImage image = loadPngFromBytes(bytes);
        if (!image.isNull())
            FUZZ_CHECK(image.width() <= kLargestPictureSide && image.height() <= kLargestPictureSide);
    }
    return 0;
}
