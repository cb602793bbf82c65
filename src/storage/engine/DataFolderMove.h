#pragma once

#include <QString>

// The outcome of moving a program folder's data into another one.
struct DataFolderMove {
    bool moved = false;
    QString error;     // why not, when !moved
    QString oldData;   // what the old data folder is called now (empty when it kept its name)
};

// Brings the data of the program folder `from` (data/ with the database, the
// receipt pictures and backups, and 配置文件.ini) into the program folder `to`,
// whose data folder holds no database yet. The database is copied and checked
// (same orders, order lines and customers, same sums) before it takes its
// name; only then is the old data folder renamed, so it is not used again but
// stays on disk. On failure nothing in `from` is changed and no database is
// left in `to`.
DataFolderMove MoveProgramData(const QString& from, const QString& to);
