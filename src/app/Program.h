#pragma once

#include "app/DatabaseFileLock.h"
#include "backup/BackupSchedule.h"
#include "session/ShopChanges.h"
#include "storage/engine/Database.h"

#include <QLockFile>
#include <QString>
#include <memory>

class OrderForm;

// One running copy of the program on one program folder: the single-copy
// lock, the database and the order form, from start-up to shutdown.
class Program {
public:
    ~Program();

    // Runs the start-up steps. On refusal (another copy runs, the folder
    // cannot be written, the database cannot be opened) the operator is told
    // why and nullptr comes back.
    static std::unique_ptr<Program> Start(const QString& programDir);

    OrderForm& form() { return *m_form; }
    Database& database() { return m_db; }

private:
    explicit Program(const QString& lockPath) : m_lock(lockPath) {}

    QLockFile m_lock;
    DatabaseFileLock m_fileLock; // outlives the connection (declared before it)
    Database m_db;
    std::unique_ptr<ShopChanges> m_changes; // outlives the form that shows them
    std::unique_ptr<OrderForm> m_form;
    std::unique_ptr<BackupSchedule> m_backups;
};

// The program's folder when none is given (see ChooseDataFolder): the
// per-user data folder, or a portable install's own folder. Data an earlier
// start left in a build tree is moved to the per-user folder first; when that
// fails the operator is told why and the old folder serves this once.
QString DefaultProgramDir();
