/*
 * Tests MoveProgramData, which carries a program folder's data directory and ini file to another
 * folder. SetUp fills the old folder with two orders, one order line, a picture and an ini file,
 * then closes the database so the files are not held open. ordersIn sums the orders of a folder's
 * data.mdb, so the data before and after can be compared as one text. One test checks a complete
 * copy and the old data set aside under .moved names; the other blocks the target and checks that
 * the old data stays in place.
 */
#include "storage/engine/DataFolderMove.h"
#include "storage/engine/Database.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives "count|sum of 实付|sum of 合计", or an empty string when the file or the query fails. For
// SetUp's orders: 2 | 12.5 + 0.1 = 12.6 | 13 + 0.1 = 13.1.
QString ordersIn(const QString& programDir)
{
    Database db;
    if (!db.open(programDir + QStringLiteral("/data/data.mdb")) ||
        !db.openQuery(QStringLiteral("select count(*),sum(实付),sum(合计) from 存单")))
        return {};
    const QString summary = db.text(0) + u'|' + QString::number(db.number(1)) + u'|' + QString::number(db.number(2));
    db.closeQuery();
    return summary;
}

// A program folder as an earlier start left it: orders, a picture, the ini file.
class DataFolderMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old.exec(QStringLiteral("insert into 存单 (编号,实付,合计) values (1,12.5,13)"));
        old.exec(QStringLiteral("insert into 存单 (编号,实付,合计) values (2,0.1,0.1)"));
        old.exec(QStringLiteral("insert into 存单详单 (存单ID,菜名,数量,小计) values (1,'苹果',2.5,12.5)"));
        // Closed before the test runs, so the move works on a file that no connection holds.
        old.db().close();
        writeFile(old.path() + QStringLiteral("/data/stp.png"), "top picture");
        writeFile(old.iniPath(), "58小票打印宽度 = {470}\n");
        ASSERT_TRUE(target.isValid());
    }

    TestDataFolder old;
    QTemporaryDir target;
};

} // namespace

TEST_F(DataFolderMoveTest, CopiesChecksAndSetsTheOldFolderAside)
{
    const QString before = ordersIn(old.path());
    ASSERT_EQ(before, QStringLiteral("2|12.6|13.1"));
    const QString to = target.path() + QStringLiteral("/marovell");

    const DataFolderMove move = MoveProgramData(old.path(), to);

    ASSERT_TRUE(move.moved) << move.error.toStdString();
    EXPECT_EQ(ordersIn(to), before);
    EXPECT_EQ(fileBytes(to + QStringLiteral("/data/stp.png")), QByteArray("top picture"));
    EXPECT_EQ(fileBytes(to + QStringLiteral("/配置文件.ini")), QByteArray("58小票打印宽度 = {470}\n"));
    // No .moving file may remain at the destination once the move has finished.
    EXPECT_FALSE(QFile::exists(to + QStringLiteral("/data/data.mdb.moving")));
    // The old data stays on disk under a name no start looks for.
    EXPECT_EQ(move.oldData, old.path() + QStringLiteral("/data.moved"));
    EXPECT_FALSE(QFile::exists(old.path() + QStringLiteral("/data")));
    EXPECT_TRUE(QFile::exists(old.path() + QStringLiteral("/data.moved/data.mdb")));
    EXPECT_TRUE(QFile::exists(old.path() + QStringLiteral("/配置文件.ini.moved")));
}

TEST_F(DataFolderMoveTest, AFailedMoveLeavesTheOldDataWhereItWas)
{
    // The per-user folder's "data" is a file: nothing can be copied there.
    writeFile(target.path() + QStringLiteral("/data"), "in the way");

    const DataFolderMove move = MoveProgramData(old.path(), target.path());

    EXPECT_FALSE(move.moved);
    EXPECT_FALSE(move.error.isEmpty());
    // The orders, the ini file and the data folder stay where they were, and no .moved folder is
    // made.
    EXPECT_EQ(ordersIn(old.path()), QStringLiteral("2|12.6|13.1"));
    EXPECT_TRUE(QFile::exists(old.iniPath()));
    EXPECT_FALSE(QFile::exists(old.path() + QStringLiteral("/data.moved")));
}
