#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Receipt pictures are read only from regular files of at most 16 MB and
// decoded only up to 4096 by 4096 pixels; anything else counts as missing.
constexpr qint64 kLargestPictureFileBytes = 16 * 1024 * 1024;
constexpr int kLargestPictureSide = 4096;

// A picture file as the receipt sees it.
struct PngFile {
    enum class Status { Usable, Missing, TooLarge, NotPng };
    Status status = Status::Missing;
    QByteArray bytes; // the file's content when usable
    QImage image;     // the decoded picture when usable
};

// PNG pictures decoded with libpng. A damaged, oversized or non-PNG picture
// gives a null image, which the receipt treats as a missing picture.
PngFile readPngFile(const QString& path);
QImage loadPng(const QString& path);
QImage loadPngFromBytes(const QByteArray& bytes);
