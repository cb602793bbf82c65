// 配置文件.ini may be edited by hand in any editor: whatever it holds, an
// entry reads the same twice, also after the first read added it.
#include "FuzzCheck.h"
#include "storage/ConfigFile.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("配置文件.ini"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    for (const QString& key : {QStringLiteral("58小票打印宽度"), QStringLiteral("TX")}) {
        const QString first = ReadConfigEntry(path, key, QStringLiteral("480"), true);
        FUZZ_CHECK(ReadConfigEntry(path, key, QStringLiteral("999"), false) == first);
    }
    return 0;
}
