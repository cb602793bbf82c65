/*
 * Streams whole files through zstd using buffers of the sizes the library recommends. Each chunk
 * read is compressed or decompressed into output chunks that are written immediately. Files holds
 * both open files and turns any failure to read or write into a message for the operator. Both
 * directions end in Files::finish, so the output is flushed to the disk before success is
 * returned.
 */
#include "backup/Zstd.h"

#include "backup/FileFlush.h"

#include <QFile>
#include <zstd.h>

#include <vector>

namespace {

// On generated orders level 9 saves a quarter of the size for five times
// the time; a backup must stay short beside a shift.
constexpr int kLevel = 3;

// Both QFiles close when the struct is destroyed, on failure paths as well.
struct Files {
    QFile in;
    QFile out;
    bool open(const QString& from, const QString& to, QString* error)
    {
        in.setFileName(from);
        out.setFileName(to);
        if (!in.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("无法读取 ") + from + QStringLiteral("：") + in.errorString();
            return false;
        }
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *error = QStringLiteral("无法写入 ") + to + QStringLiteral("：") + out.errorString();
            return false;
        }
        return true;
    }
    bool write(const char* data, size_t size, QString* error)
    {
        // A zero-length chunk is skipped. A short write counts as a failure.
        if (size == 0 || out.write(data, static_cast<qint64>(size)) == static_cast<qint64>(size))
            return true;
        *error = QStringLiteral("无法写入 ") + out.fileName() + QStringLiteral("：") + out.errorString();
        return false;
    }
    bool finish(QString* error)
    {
        // The order matters: Qt's buffer goes to the system first, then fsync sends it to the
        // disk. Syncing first would leave out the bytes Qt still held.
        if (!out.flush() || !FlushFile(out.handle())) {
            *error = QStringLiteral("无法写入 ") + out.fileName() + QStringLiteral("：") + out.errorString();
            return false;
        }
        return true;
    }
};

} // namespace

bool CompressFile(const QString& from, const QString& to, QString* error)
{
    QString ignored;
    // A null error is pointed at a local string, so the code below can always write *error.
    error = error ? error : &ignored;
    Files files;
    if (!files.open(from, to, error))
        return false;
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, kLevel);
    // The frame carries a checksum, so decompressing a damaged backup reports an error instead of
    // producing wrong bytes.
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_checksumFlag, 1);
    // The size is promised up front. zstd reports an error if the file yields a different number
    // of bytes.
    ZSTD_CCtx_setPledgedSrcSize(cctx, static_cast<unsigned long long>(files.in.size()));
    std::vector<char> input(ZSTD_CStreamInSize());
    std::vector<char> output(ZSTD_CStreamOutSize());
    bool ok = true;
    for (bool last = false; ok && !last;) {
        const qint64 read = files.in.read(input.data(), static_cast<qint64>(input.size()));
        if (read < 0) {
            *error = QStringLiteral("无法读取 ") + from;
            ok = false;
            break;
        }
        // An empty source reads 0 bytes and ends at once with ZSTD_e_end, which still writes a
        // complete empty frame.
        last = files.in.atEnd() || read == 0;
        ZSTD_inBuffer in{input.data(), static_cast<size_t>(read), 0};
        const ZSTD_EndDirective mode = last ? ZSTD_e_end : ZSTD_e_continue;
        for (bool done = false; ok && !done;) {
            ZSTD_outBuffer out{output.data(), output.size(), 0};
            const size_t left = ZSTD_compressStream2(cctx, &out, &in, mode);
            if (ZSTD_isError(left)) {
                *error = QString::fromUtf8(ZSTD_getErrorName(left));
                ok = false;
                break;
            }
            ok = files.write(output.data(), out.pos, error);
            // When ending, the loop repeats until zstd reports 0 bytes left to flush, so a full
            // output buffer just means another round. Otherwise it repeats until this chunk's
            // input is used up.
            done = last ? left == 0 : in.pos == in.size;
        }
    }
    ZSTD_freeCCtx(cctx);
    return ok && files.finish(error);
}

bool DecompressFile(const QString& from, const QString& to, QString* error)
{
    QString ignored;
    error = error ? error : &ignored;
    Files files;
    if (!files.open(from, to, error))
        return false;
    ZSTD_DCtx* dctx = ZSTD_createDCtx();
    std::vector<char> input(ZSTD_DStreamInSize());
    std::vector<char> output(ZSTD_DStreamOutSize());
    bool ok = true;
    // Starting at 1 makes an empty or unreadable input count as incomplete: the loop breaks at
    // once and the check below refuses it.
    size_t pending = 1; // 0 once a frame ended exactly at the end of what was read
    while (ok) {
        const qint64 read = files.in.read(input.data(), static_cast<qint64>(input.size()));
        if (read <= 0)
            break;
        ZSTD_inBuffer in{input.data(), static_cast<size_t>(read), 0};
        while (ok && in.pos < in.size) {
            ZSTD_outBuffer out{output.data(), output.size(), 0};
            // Any non-zero value means the current frame is not finished, so a file cut short ends
            // with pending above 0.
            pending = ZSTD_decompressStream(dctx, &out, &in);
            if (ZSTD_isError(pending)) {
                *error = QStringLiteral("压缩数据已损坏：") + QString::fromUtf8(ZSTD_getErrorName(pending));
                ok = false;
                break;
            }
            ok = files.write(output.data(), out.pos, error);
        }
    }
    ZSTD_freeDCtx(dctx);
    if (ok && pending != 0) {
        *error = QStringLiteral("压缩数据不完整");
        ok = false;
    }
    return ok && files.finish(error);
}

bool IsZstdFile(const QString& path)
{
    QFile file(path);
    // A file shorter than four bytes reads fewer bytes than the constant and does not match.
    static const QByteArray kMagic("\x28\xB5\x2F\xFD", 4);
    return file.open(QIODevice::ReadOnly) && file.read(4) == kMagic;
}
