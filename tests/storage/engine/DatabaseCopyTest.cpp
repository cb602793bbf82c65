// Copies of the database (before sample data, before a schema change) are
// whole or absent under their final name, whatever stops them.
#include "storage/engine/DatabaseCopy.h"
#include "storage/engine/FailingVfs.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <gtest/gtest.h>

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList copiesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("copy*")}, QDir::Files, QDir::Name);
}

} // namespace

TEST(DatabaseCopy, AnEmptyOrDamagedFileAtTheNameIsNoCopyAndIsReplaced)
{
    TestDataFolder data;
    data.exec(u8("insert into 存单 (编号,时间,实付) values (1,'2024-03-07 10:00:00',5)"));
    QByteArray head;
    {
        QFile file(data.db().path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        head = file.read(8192); // a copy cut short: its first pages only
    }
    const QString copy = data.path() + u8("/copy");
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not a database"), head}) {
        writeFile(copy, bytes);
        EXPECT_FALSE(IsSoundCopy(copy)) << bytes.size();
        ASSERT_TRUE(CopyDatabase(data.db(), copy));
        EXPECT_TRUE(IsSoundCopy(copy));
        EXPECT_EQ(copiesIn(data.path()), QStringList{u8("copy")});
        Database kept;
        ASSERT_TRUE(kept.open(copy));
        ASSERT_TRUE(kept.openQuery(u8("select count(*) from 存单")));
        EXPECT_EQ(kept.integer(0), 1);
    }
}

TEST(DatabaseCopy, StoppedAtAnyWriteTheFinalNameKeepsWhatItHeld)
{
    FailingVfs disk;
    TestDataFolder data;
    data.exec(u8("insert into 存单 (编号,时间,实付) values (1,'2024-03-07 10:00:00',5)"));
    const QString copy = data.path() + u8("/copy");
    writeFile(copy, QByteArray()); // yesterday's copy that a kill left empty

    // While the copy is written, the final name is never touched.
    int writes = 0;
    disk.onWrite([&] {
        ++writes;
        EXPECT_EQ(QFileInfo(copy).size(), 0);
        EXPECT_TRUE(QFileInfo::exists(copy + u8(".part")));
    });
    disk.failWrite(INT_MAX, SQLITE_FULL, false);
    ASSERT_TRUE(CopyDatabase(data.db(), copy));
    disk.heal();
    disk.onWrite({});
    ASSERT_GT(writes, 2);
    EXPECT_TRUE(IsSoundCopy(copy));

    // A failure half-way leaves the final name as it was and no temporary file.
    writeFile(copy, QByteArray());
    disk.failWrite(writes / 2, SQLITE_IOERR_WRITE, false);
    EXPECT_FALSE(CopyDatabase(data.db(), copy));
    disk.heal();
    EXPECT_EQ(QFileInfo(copy).size(), 0);
    EXPECT_EQ(copiesIn(data.path()), QStringList{u8("copy")});

    // A temporary file left by a kill is no copy, and the next copy replaces it.
    writeFile(copy + u8(".part"), QByteArray("half"));
    writeFile(copy + u8(".part-journal"), QByteArray("half"));
    ASSERT_TRUE(CopyDatabase(data.db(), copy));
    EXPECT_EQ(copiesIn(data.path()), QStringList{u8("copy")});
}
