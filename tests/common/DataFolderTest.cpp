/*
 * Checks how ChooseDataFolder picks the data folder from what lies beside the executable and in
 * the per-user folder, and how PerUserDataFolder follows XDG_DATA_HOME. The table test builds each
 * case's files under a fresh temporary root, then compares the three returned paths with the
 * expected ones, all written relative to that root.
 */
#include "common/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Makes the parent folders first, since opening a file for writing does not create them; an empty
// file is all the cases need.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A fatal assertion in a helper leaves only the helper, so the test carries on after a failed
    // open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(DataFolder, ChoiceByWhatTheExecutablesFolderHolds)
{
    // Files put under a fresh root before choosing; "exe" is the executable's
    // folder (inside a build tree when a CMakeCache.txt lies above it), "user"
    // the per-user folder.
    const struct {
        const char* name;
        std::vector<const char*> files;
        const char* exeDir;
        const char* folder;
        // moveFrom and leftBehind are empty text when the case expects no such folder, which at()
        // turns into an empty QString.
        const char* moveFrom;
        const char* leftBehind;
    } cases[] = {
        {"nothing anywhere", {}, "exe", "user", "", ""},
        {"a build tree without data", {"exe/CMakeCache.txt"}, "exe", "user", "", ""},
        {"a portable install with data", {"exe/data/data.mdb"}, "exe", "exe", "", ""},
        {"a data folder without a database", {"exe/data/stp.png"}, "exe", "user", "", ""},
        {"data in a build folder", {"exe/CMakeCache.txt", "exe/data/data.mdb"}, "exe", "user", "exe", ""},
        {"data below a build folder", {"build/CMakeCache.txt", "build/bin/data/data.mdb"}, "build/bin", "user",
         "build/bin", ""},
        {"build data and per-user data", {"exe/CMakeCache.txt", "exe/data/data.mdb", "user/data/data.mdb"}, "exe",
         "user", "", "exe"},
        {"a portable install and per-user data", {"exe/data/data.mdb", "user/data/data.mdb"}, "exe", "exe", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const auto at = [&root](const char* relative) {
            // Maps "build/bin" to <root>/build/bin; empty text gives an empty QString, not the
            // root itself.
            return *relative ? root.path() + u'/' + QString::fromUtf8(relative) : QString();
        };
        for (const char* file : c.files)
            touch(at(file));
        // The executable's folder is created even when no file lies in it, as in the first case.
        QDir().mkpath(at(c.exeDir));

        const DataFolderChoice choice = ChooseDataFolder(at(c.exeDir), at("user"));
        EXPECT_EQ(choice.folder, at(c.folder));
        EXPECT_EQ(choice.moveFrom, at(c.moveFrom));
        EXPECT_EQ(choice.leftBehind, at(c.leftBehind));
    }
}

TEST(DataFolder, PerUserFolderFollowsXdgDataHome)
{
    // qgetenv gives a null array when the variable is unset, so the isNull check below restores it
    // only if it was set.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    EXPECT_EQ(PerUserDataFolder(), home.path() + QStringLiteral("/marovell"));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PerUserDataFolder(), QDir::homePath() + QStringLiteral("/.local/share/marovell"));
    if (!saved.isNull())
        qputenv("XDG_DATA_HOME", saved);
}
