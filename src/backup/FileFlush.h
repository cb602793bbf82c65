#pragma once

#include <QString>

// What the system holds of a file or of a folder's entries, written to the
// disk: a rename lasts a power cut only once both are.
bool FlushFile(int fd);
bool FlushPath(const QString& path);
bool FlushFolder(const QString& folder);
