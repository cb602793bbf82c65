/*
 * Tests PNG decoding from bytes and from files, the writing of a default picture file only when
 * none exists, PictureFileCache keeping up with changes to the file, and the built-in default
 * pictures. readPngFile's sorting of paths into Usable, Missing, TooLarge and NotPng is checked
 * too, and loadPng must agree with it.
 */
#include "receipt/DefaultPictures.h"
#include "receipt/PictureFileCache.h"
#include "receipt/PngImage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Encodes to PNG in memory through a QBuffer. The result of save is not checked, so a failed save
// gives empty bytes.
QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(PngImageTest, DecodesPixels)
{
    QImage source(5, 3, QImage::Format_ARGB32);
    source.fill(QColor(10, 200, 30, 255));
    // A half-transparent pixel must come back with alpha 128 and its red intact, while the rest of
    // the image stays opaque.
    source.setPixelColor(4, 2, QColor(255, 0, 0, 128));
    const QImage image = loadPngFromBytes(pngBytes(source));
    ASSERT_EQ(image.size(), QSize(5, 3));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(10, 200, 30, 255));
    EXPECT_EQ(image.pixelColor(4, 2), QColor(255, 0, 0, 128));
}

TEST(PngImageTest, DamagedOrMissingIsNull)
{
    const QByteArray good = pngBytes(QImage(40, 40, QImage::Format_RGB32));
    // A PNG cut in half must give a null image, not a partly filled one.
    EXPECT_TRUE(loadPngFromBytes(good.left(good.size() / 2)).isNull());
    EXPECT_TRUE(loadPngFromBytes(QByteArray("GIF89a not a png")).isNull());
    EXPECT_TRUE(loadPngFromBytes(QByteArray()).isNull());
    QByteArray badData = good;
    // The first 60 bytes and the last 12 stay as they were, so only the bytes between them are
    // overwritten.
    for (qsizetype i = 60; i < badData.size() - 12; ++i)
        badData[i] = char(0x5a);
    EXPECT_TRUE(loadPngFromBytes(badData).isNull());
    EXPECT_TRUE(loadPng(QStringLiteral("/nonexistent/stp.png")).isNull());
}

TEST(PngImageTest, DefaultPictureWrittenOnlyWhenMissing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stp.png"));
    // Empty bytes write nothing and return false.
    EXPECT_FALSE(ensurePictureFile(path, QByteArray()));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(ensurePictureFile(path, QByteArray("first")));
    // A second call returns true but leaves the first content in place.
    EXPECT_TRUE(ensurePictureFile(path, QByteArray("second")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("first"));
}

TEST(PngImageTest, CacheFollowsTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("xtp.png"));
    PictureFileCache cache;
    // The same cache follows the file through each change at the same path: no file gives a null
    // image, a file gives its size, a replaced file gives the new size, and a removed file gives a
    // null image again.
    EXPECT_TRUE(cache.load(path).isNull());
    ASSERT_TRUE(QImage(30, 20, QImage::Format_RGB32).save(path, "PNG"));
    EXPECT_EQ(cache.load(path).size(), QSize(30, 20));
    ASSERT_TRUE(QImage(64, 64, QImage::Format_RGB32).save(path, "PNG"));
    EXPECT_EQ(cache.load(path).size(), QSize(64, 64));
    QFile::remove(path);
    EXPECT_TRUE(cache.load(path).isNull());
}

TEST(PngImageTest, BuiltInDefaultPictures)
{
    const QByteArray top = defaultTopPictureBytes();
    const QByteArray bottom = defaultBottomPictureBytes();
    // Skips rather than fails while the built-in bytes are empty.
    if (top.isEmpty() || bottom.isEmpty())
        GTEST_SKIP() << "default pictures not built in yet";
    EXPECT_EQ(loadPngFromBytes(top).size(), QSize(430, 189));
    EXPECT_EQ(loadPngFromBytes(bottom).size(), QSize(430, 430));
}

TEST(PngImageTest, OnlyRegularFilesWithinTheLimitsAreRead)
{
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const auto save = [&](const char* name, int width, int height) {
        QImage image(width, height, QImage::Format_Mono);
        image.fill(0);
        return image.save(path(name), "PNG");
    };
    ASSERT_TRUE(save("wide.png", 4096, 1));
    ASSERT_TRUE(save("tall.png", 1, 4096));
    ASSERT_TRUE(save("wider.png", 4097, 1));
    ASSERT_TRUE(save("huge.png", 8192, 8192)); // a few KB of file, 256 MB decoded
    // A FIFO, a symlink to /dev/zero, a directory and a file one byte over
    // kLargestPictureFileBytes are each given a .png name. A file that starts with JPEG bytes is
    // made as well.
    ASSERT_EQ(::mkfifo(path("fifo.png").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.png")));
    ASSERT_TRUE(QDir().mkdir(path("folder.png")));
    QFile big(path("big.png"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(kLargestPictureFileBytes + 1));
    big.close();
    QFile text(path("text.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("\xff\xd8\xff\xe0 JFIF") > 0);
    text.close();

    struct Case {
        const char* name;
        PngFile::Status status;
    };
    // 4096 dots on either side is accepted, while 4097, or 8192 x 8192 in a small file, is too
    // large. Anything that is not a regular file, or is absent, counts as Missing.
    const Case cases[] = {{"wide.png", PngFile::Status::Usable},    {"tall.png", PngFile::Status::Usable},
                          {"wider.png", PngFile::Status::TooLarge}, {"huge.png", PngFile::Status::TooLarge},
                          {"big.png", PngFile::Status::TooLarge},   {"fifo.png", PngFile::Status::Missing},
                          {"zero.png", PngFile::Status::Missing},   {"folder.png", PngFile::Status::Missing},
                          {"none.png", PngFile::Status::Missing},   {"text.png", PngFile::Status::NotPng}};
    for (const Case& c : cases) {
        const PngFile file = readPngFile(path(c.name));
        EXPECT_EQ(file.status, c.status) << c.name;
        // The image is null exactly when the status is not Usable, and loadPng agrees on every
        // case.
        EXPECT_EQ(file.image.isNull(), c.status != PngFile::Status::Usable) << c.name;
        EXPECT_EQ(loadPng(path(c.name)).isNull(), c.status != PngFile::Status::Usable) << c.name;
    }
    EXPECT_EQ(readPngFile(path("wide.png")).image.size(), QSize(4096, 1));
}

} // namespace
