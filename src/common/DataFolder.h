#pragma once

#include <QString>

// Where the program keeps its data when no --data-dir is given.
struct DataFolderChoice {
    QString folder;   // the program folder to run on
    QString moveFrom; // when set: a build tree whose data is to be brought over first
    QString leftBehind; // when set: a build tree holding data that stays where it is
};

// The per-user data folder: $XDG_DATA_HOME/marovell, else ~/.local/share/marovell.
QString PerUserDataFolder();

// True when `dir` or one of its parents holds a CMakeCache.txt: a build folder
// that `make clean` or a fresh configure may throw away.
bool IsBuildTree(const QString& dir);

// The executable's folder when it already holds data and is not a build tree
// (a portable install); else the per-user folder. Data an earlier start left
// in a build tree is to be moved once, unless the per-user folder has data of
// its own, in which case it is left alone and named in `leftBehind`.
DataFolderChoice ChooseDataFolder(const QString& executableDir, const QString& perUserDir);
