#pragma once

#include <QString>

// 配置文件.ini: entries `key = {value}` in GBK text (or UTF-8, as an editor
// may save it; appended entries keep the file's encoding). Other text is
// ignored. Only a regular file of at most 1 MB is read; anything else reads
// as missing and is never written to.
// The value of the first entry whose key matches, ignoring letter case.
// Found with an empty value (or no closing brace): empty text. Not found: the
// default, and with `append` the entry `key = {default}` CR LF is added to the
// end of the file.
QString ReadConfigEntry(const QString& iniPath, const QString& key, const QString& defaultValue,
                        bool append);

// Sets the entry `key = {value}`: the value of the first entry whose key
// matches (as ReadConfigEntry finds it) is replaced in place, every other
// byte of the file kept as it was; a missing entry is appended, in the
// file's encoding; a missing file is made. Written whole through a temporary
// file. False, the file untouched, when it is not one we would read, or the
// value holds a '}' or a line break (it could not be read back).
bool WriteConfigEntry(const QString& iniPath, const QString& key, const QString& value);
