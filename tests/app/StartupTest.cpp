#include "common/AppPaths.h"
#include "app/Program.h"
#include "order/OrderForm.h"
#include "widgets/RefillingComboBox.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

class StartupTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedDialogs dialogs;

    QByteArray writeDatabaseFile(const QByteArray& bytes)
    {
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        QFile file(dir.path() + QStringLiteral("/data/data.mdb"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return bytes;
    }
    QByteArray databaseBytes()
    {
        QFile file(dir.path() + QStringLiteral("/data/data.mdb"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(StartupTest, FirstStartOnAnEmptyFolderShowsTheFirstStartChoices)
{
    auto program = Program::Start(dir.path());
    ASSERT_TRUE(program);
    OrderFormControls& ui = program->form().ui();
    EXPECT_EQ(program->form().windowTitle(), QStringLiteral("Marovell 3.2"));
    EXPECT_EQ(ui.组合框_票头->currentText(), QStringLiteral("微信点餐"));
    EXPECT_EQ(ui.组合框_店铺名称->currentText(), QStringLiteral("白云快餐"));
    EXPECT_EQ(ui.编辑框_减免份数->text(), QString());
    EXPECT_EQ(ui.编辑框_减免金额->text(), QString());
    EXPECT_EQ(ui.编辑框_编号->text(), QStringLiteral("1"));
    EXPECT_TRUE(ui.分组框4->isHidden());
    EXPECT_EQ(ui.分组框1->height(), 328);
    EXPECT_EQ(program->form().size(), QSize(791, 723));
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/data/data.mdb")));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(StartupTest, LastChoicesSurviveARestartAndAVanishedNameLeavesTheBoxEmpty)
{
    {
        auto program = Program::Start(dir.path());
        ASSERT_TRUE(program);
        OrderFormControls& ui = program->form().ui();
        ui.组合框_减免->setCurrentIndex(ui.组合框_减免->findText(QStringLiteral("立减优惠")));
        ui.编辑框_减免金额->setText(QStringLiteral("5"));
        ui.组合框_付款方式->setCurrentIndex(ui.组合框_付款方式->findText(QStringLiteral("到付")));
        program->form().close();
        program->database().execute(QStringLiteral("delete * from 店名 where 店铺名称='白云快餐'"));
    }
    auto program = Program::Start(dir.path());
    ASSERT_TRUE(program);
    OrderFormControls& ui = program->form().ui();
    EXPECT_EQ(ui.组合框_减免->currentText(), QStringLiteral("立减优惠"));
    EXPECT_EQ(ui.编辑框_减免金额->text(), QStringLiteral("5"));
    EXPECT_EQ(ui.组合框_付款方式->currentText(), QStringLiteral("到付"));
    EXPECT_EQ(ui.组合框_店铺名称->currentText(), QString());
}

TEST_F(StartupTest, ASecondCopyIsRefusedAndTheFirstKeepsRunning)
{
    auto first = Program::Start(dir.path());
    ASSERT_TRUE(first);
    auto second = Program::Start(dir.path());
    EXPECT_FALSE(second);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("程序正在运行，无法重复打开！"));
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Warning);
    EXPECT_TRUE(first->database().execute(QStringLiteral("delete * from 单位 where ID=1")));
}

TEST_F(StartupTest, AFileThatIsNoDatabaseIsRefusedAndLeftAsItWas)
{
    const QByteArray cases[] = {
        QByteArray("Standard Jet DB\0\0\0 an old Access file", 38),
        QByteArray(),
        QByteArray("SQLite format 3\0truncated", 25),
    };
    for (const QByteArray& bytes : cases) {
        writeDatabaseFile(bytes);
        dialogs.clear();
        EXPECT_FALSE(Program::Start(dir.path()));
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text,
                  DatabaseOpenFailureText(StorageFailure::NotADatabase, dir.path() + QStringLiteral("/data/data.mdb")));
        EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("数据库打开失败。\n该文件不是本程序的数据库：")));
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Critical);
        EXPECT_EQ(databaseBytes(), bytes);
    }
}

TEST_F(StartupTest, AFolderThatCannotBeMadeIsReportedNotCrashedOn)
{
    QFile blocker(dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(Program::Start(dir.path() + QStringLiteral("/file/program")));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Critical);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("无法创建程序数据文件夹：")));
}

TEST_F(StartupTest, ADatabaseThatCannotBeWrittenIsReportedAndLeavesNoFilesBehind)
{
    // A data folder that is a file stands for any folder or file the program may not write.
    QFile blocker(dir.path() + QStringLiteral("/data"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(Program::Start(dir.path()));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("数据库文件无法写入：") + dir.path() + QStringLiteral("/data/data.mdb"));
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Critical);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("data")});
}

TEST_F(StartupTest, TwoProgramFoldersSharingOneDataFolderAreOneCopy)
{
    QTemporaryDir second;
    auto first = Program::Start(dir.path());
    ASSERT_TRUE(first);
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/data"), second.path() + QStringLiteral("/data")));
    EXPECT_FALSE(Program::Start(second.path()));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("程序正在运行，无法重复打开！"));
}

TEST_F(StartupTest, AnotherFolderWhoseDatabaseIsALinkToTheSameFileIsOneCopy)
{
    auto first = Program::Start(dir.path());
    ASSERT_TRUE(first);
    const QByteArray database = QFile::encodeName(dir.path() + QStringLiteral("/data/data.mdb"));
    struct Link {
        const char* name;
        std::function<int(const char*, const char*)> make;
    };
    const Link links[] = {{"symbolic link", ::symlink}, {"hard link", ::link}};
    for (const Link& link : links) {
        QTemporaryDir second;
        ASSERT_TRUE(QDir(second.path()).mkpath(QStringLiteral("data")));
        const QByteArray linked = QFile::encodeName(second.path() + QStringLiteral("/data/data.mdb"));
        ASSERT_EQ(link.make(database.constData(), linked.constData()), 0) << link.name;
        dialogs.clear();
        EXPECT_FALSE(Program::Start(second.path())) << link.name;
        ASSERT_EQ(dialogs.shown().size(), 1) << link.name;
        EXPECT_EQ(dialogs.last().text, QStringLiteral("程序正在运行，无法重复打开！")) << link.name;
    }
    // The first copy's database is still its own to write.
    EXPECT_TRUE(first->database().execute(QStringLiteral("insert into 客户 (电话) values ('1')")));
    // Once it has ended, a copy on the linked file starts.
    first.reset();
    QTemporaryDir third;
    ASSERT_TRUE(QDir(third.path()).mkpath(QStringLiteral("data")));
    ASSERT_EQ(::link(database.constData(), QFile::encodeName(third.path() + QStringLiteral("/data/data.mdb")).constData()), 0);
    dialogs.clear();
    EXPECT_TRUE(Program::Start(third.path()));
}

TEST_F(StartupTest, ADatabaseHeldByAnotherProgramIsReportedWithWhatToDo)
{
    ASSERT_TRUE(Program::Start(dir.path())); // made from the template, then closed
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() + QStringLiteral("/data/data.mdb")).toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    dialogs.clear();
    EXPECT_FALSE(Program::Start(dir.path()));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("数据库打开失败。\n数据库正被其他程序使用，请稍后再试。"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
