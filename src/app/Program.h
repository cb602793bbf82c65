#pragma once

#include "app/DatabaseFileLock.h"
#include "backup/BackupSchedule.h"
#include "storage/Connection.h"
#include "session/ShopChanges.h"

#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class OrderForm;
class QWidget;

// Opens the database settings window on 配置文件.ini; true when the operator saved.
using DatabaseSettingsEditor = std::function<bool(QWidget* parent)>;

// One running copy of the program on one program folder: the single-copy
// lock, the shop's database (the data folder's SQLite file, or a server
// several tills share) and the order form, from start-up to shutdown.
class Program {
public:
    ~Program();

    // Runs the start-up steps. `database` is the command line's --database
    // when given; else 配置文件.ini chooses (see ChooseDatabase). A server
    // that cannot be reached is named with the reason, and the operator may
    // retry, open the settings (when `editSettings` is given) or quit. On
    // refusal (another copy runs, the folder cannot be written, the database
    // cannot be opened, the operator quits) nullptr comes back.
    static std::unique_ptr<Program> Start(const QString& programDir,
                                          const std::optional<QString>& database = std::nullopt,
                                          const DatabaseSettingsEditor& editSettings = {});

    OrderForm& form() { return *m_form; }
    Connection& database() { return *m_db; }

private:
    explicit Program(const QString& lockPath) : m_lock(lockPath) {}

    // The database the choice names, asked again after each failure on a
    // server; false when the program is not to start.
    bool openDatabase(const std::optional<QString>& database, const DatabaseSettingsEditor& editSettings,
                      int* decimals);
    bool openFile(int* decimals);

    QLockFile m_lock;
    DatabaseFileLock m_fileLock; // outlives the connection (declared before it)
    std::unique_ptr<Connection> m_db;
    std::unique_ptr<ShopChanges> m_changes; // outlives the form that shows them
    std::unique_ptr<OrderForm> m_form;
    std::unique_ptr<BackupSchedule> m_backups;
};

// The program's folder when none is given (see ChooseDataFolder): the
// per-user data folder, or a portable install's own folder. Data an earlier
// start left in a build tree is moved to the per-user folder first; when that
// fails the operator is told why and the old folder serves this once.
QString DefaultProgramDir();
