/*
 * Decodes PNG data with libpng's simplified API into RGBA QImages, capping both file size and
 * picture size. decodePng does the work and tells success, oversized and failed apart; readPngFile
 * reads a capped file and maps those outcomes onto PngFile's statuses. loadPngFromBytes and
 * loadPng keep only the image, which is null on any failure.
 */
#include "receipt/PngImage.h"

#include "common/FileBytes.h"

#include <png.h>

namespace {

enum class Decoded { Ok, TooLarge, Failed };

// Decodes into `out`; the header is checked before any pixel memory is
// taken, so a small file claiming a huge picture costs nothing.
Decoded decodePng(const QByteArray& bytes, QImage& out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (bytes.isEmpty() || !png_image_begin_read_from_memory(&image, bytes.constData(), size_t(bytes.size())))
        return Decoded::Failed;
    // Judged from the header alone, so neither side above 4096 reaches the allocation.
    if (image.width > png_uint_32(kLargestPictureSide) || image.height > png_uint_32(kLargestPictureSide)) {
        png_image_free(&image);
        return Decoded::TooLarge;
    }
    image.format = PNG_FORMAT_RGBA;
    QImage result(int(image.width), int(image.height), QImage::Format_RGBA8888);
    // A zero side or a failed allocation fails too; each exit after a successful begin must free
    // the libpng image.
    if (image.width == 0 || image.height == 0 || result.isNull()) {
        png_image_free(&image);
        return Decoded::Failed;
    }
    // Passing QImage's own row stride lets libpng fill its possibly padded lines.
    const png_int_32 stride = png_int_32(result.bytesPerLine());
    if (!png_image_finish_read(&image, nullptr, result.bits(), stride, nullptr)) {
        png_image_free(&image);
        return Decoded::Failed;
    }
    out = result;
    return Decoded::Ok;
}

} // namespace

QImage loadPngFromBytes(const QByteArray& bytes)
{
    QImage image;
    decodePng(bytes, image);
    return image;
}

PngFile readPngFile(const QString& path)
{
    LimitedFile file = ReadLimitedFile(path, kLargestPictureFileBytes);
    // A missing file gives the default PngFile, status Missing.
    if (file.status == LimitedFile::Status::Missing)
        return {};
    if (file.status == LimitedFile::Status::TooLarge)
        return {PngFile::Status::TooLarge, {}, {}};
    QImage image;
    switch (decodePng(file.bytes, image)) {
    case Decoded::Ok:
        return {PngFile::Status::Usable, std::move(file.bytes), image};
    case Decoded::TooLarge:
        return {PngFile::Status::TooLarge, {}, {}};
    // Bytes that do not decode report NotPng.
    case Decoded::Failed:
        break;
    }
    return {PngFile::Status::NotPng, {}, {}};
}

QImage loadPng(const QString& path) { return readPngFile(path).image; }
