#pragma once

#include <QString>

// Whole files through zstd. Both write `to` (replacing it) and flush it to
// the disk before they return true; on failure `to` may hold part of the
// output and `error` says why.
bool CompressFile(const QString& from, const QString& to, QString* error);
bool DecompressFile(const QString& from, const QString& to, QString* error);

// Whether the file starts like a zstd frame.
bool IsZstdFile(const QString& path);
