/*
 * Shared helpers for the fuzz targets. FUZZ_CHECK turns a broken property into an abort that
 * prints the file, line and condition. The two helpers wrap libFuzzer's input as raw bytes or as
 * UTF-8 text.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A property every input must keep; a broken one is a crash to libFuzzer,
// which then saves the input.
#define FUZZ_CHECK(condition)                                                                 \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (false)

inline QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    // Copies the bytes, since libFuzzer's buffer is only valid during the call.
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QString fuzzText(const uint8_t* data, size_t size)
{
    // Invalid UTF-8 becomes replacement characters, so every input yields some text.
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}
