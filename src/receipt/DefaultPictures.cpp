/*
 * Supplies the built-in receipt pictures and writes one out when its file is absent.
 */
#include "receipt/DefaultPictures.h"

#include "common/FileBytes.h"
#include "resources/CarriedResources.h"

#include <QFile>

QByteArray defaultTopPictureBytes() { return CarriedBytes(QStringLiteral(":/pictures/default_top.png")); }

QByteArray defaultBottomPictureBytes()
{
    return CarriedBytes(QStringLiteral(":/pictures/default_bottom.png"));
}

bool ensurePictureFile(const QString& path, const QByteArray& defaultBytes)
{
    if (QFile::exists(path))
        return true;
    // With no bytes to write, a missing file stays missing: false.
    if (defaultBytes.isEmpty())
        return false;
    return WriteFileBytes(path, defaultBytes);
}
