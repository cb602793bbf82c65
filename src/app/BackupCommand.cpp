/*
 * Runs the backup and restore commands from the command line. Each command first takes hold of the
 * data folder as a running program would. It chooses the file or server database, takes the
 * folder's lock file and, for a file, the database file's lock, then opens and migrates the
 * database. Only then does it hand the connection to RunBackup or RunRestore. Any refusal is
 * printed with its reason and gives exit code 1; a restore also asks for "yes" unless it is
 * already confirmed.
 */
#include "app/BackupCommand.h"

#include "app/DatabaseFileLock.h"
#include "backup/BackupService.h"
#include "common/AppPaths.h"
#include "storage/DatabaseChoice.h"
#include "storage/Schema.h"
#include "storage/engine/Database.h"
#include "storage/postgres/PgConnection.h"
#include "storage/postgres/PgSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QTextStream>
#include <memory>

namespace {

// The data folder held as a running program holds it (see Program::Start):
// its lock file and the lock on the database file. Refuses, saying why,
// when another copy of the program has them.
class HeldDataFolder {
public:
    // Sets the program folder before take reads any AppPaths path.
    explicit HeldDataFolder(const QString& programDir) { AppPaths::setProgramDir(programDir); }

    // Empty when held, else why not. `database` is the command line's
    // --database when given; else 配置文件.ini chooses, as at start-up.
    QString take(const std::optional<QString>& database)
    {
        const DatabaseChoice choice = ChooseDatabase(database, AppPaths::iniPath());
        if (!choice.refused.isEmpty())
            return choice.refused;
        // A file shop needs its database file to exist; a server shop has no local file to check.
        if (!choice.onServer() && !QFileInfo(AppPaths::databasePath()).isFile())
            return QStringLiteral("没有数据库：") + AppPaths::databasePath();
        QDir().mkpath(AppPaths::dataDir());
        // The canonical path makes two spellings of the same folder lock the same file.
        m_lock = std::make_unique<QLockFile>(QFileInfo(AppPaths::dataDir()).canonicalFilePath()
                                             + QStringLiteral("/data.mdb.lock"));
        m_lock->setStaleLockTime(0);
        const QString running = QStringLiteral("程序正在运行，请先关闭程序再备份或恢复。");
        // tryLock(0) returns at once. LockFailedError means another process holds the lock; any
        // other error is reported as a folder that cannot be written.
        if (!m_lock->tryLock(0))
            return m_lock->error() == QLockFile::LockFailedError ? running
                                                                 : QStringLiteral("数据文件夹无法写入：") + AppPaths::dataDir();
        if (choice.onServer()) {
            // A server shop is held by the server: a restore there counts the tills itself.
            if (!m_server.open(choice.server, choice.limits))
                return m_server.lastError();
            if (!PreparePostgresShop(m_server, AppPaths::iniPath()))
                return QStringLiteral("数据库服务器上的数据库无法使用：") + m_server.lastError();
            m_db = &m_server;
            return {};
        }
        // Only HeldByAnotherCopy refuses; any other result goes on to open the file.
        if (m_fileLock.tryLock(AppPaths::databasePath()) == DatabaseFileLock::Result::HeldByAnotherCopy)
            return running;
        // Opening also migrates, as at start-up, so the command works on the same schema the
        // program uses.
        const DatabaseStartup startup = OpenAndMigrateDatabase(m_file, AppPaths::programDir(), AppPaths::iniPath());
        if (startup.result != DatabaseOpenResult::Opened)
            return QStringLiteral("数据库打开失败：") + m_file.lastError();
        m_db = &m_file;
        return {};
    }
    // Valid only after take returned empty; before that m_db is null.
    Connection& db() { return *m_db; }
    ~HeldDataFolder()
    {
        // Closes both connections, only one of which was opened, while the locks are still held.
        // The members are destroyed in reverse order afterwards, so the folder lock goes last.
        m_file.close();
        m_server.close();
    }

private:
    std::unique_ptr<QLockFile> m_lock;
    DatabaseFileLock m_fileLock; // outlives the connection (declared before it)
    Database m_file;
    PgConnection m_server;
    Connection* m_db = nullptr;
};

QString describe(const BackupRecord& record)
{
    // Gives the file name, the time, the order count and the size as the system locale formats it.
    return record.file + QStringLiteral("（") + record.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        + QStringLiteral("，") + QString::number(record.orders) + QStringLiteral(" 单，")
        + QLocale::system().formattedDataSize(record.size) + QStringLiteral("）");
}

} // namespace

int RunBackupCommand(const QString& programDir, const std::optional<QString>& database, QTextStream& out)
{
    HeldDataFolder folder(programDir);
    // Nothing runs unless the folder is held.
    if (const QString why = folder.take(database); !why.isEmpty()) {
        out << "marovell: " << why << Qt::endl;
        return 1;
    }
    return RunBackup(folder.db(), out);
}

int RunRestoreCommand(const QString& programDir, const std::optional<QString>& database, const QString& backup,
                      bool confirmed, QTextStream& in, QTextStream& out)
{
    HeldDataFolder folder(programDir);
    if (const QString why = folder.take(database); !why.isEmpty()) {
        out << "marovell: " << why << Qt::endl;
        return 1;
    }
    return RunRestore(folder.db(), backup, confirmed, in, out);
}

int RunBackup(Connection& db, QTextStream& out)
{
    // A regular backup into the folders the connection names. A second error is printed, but the
    // result still counts as success.
    const BackupOutcome outcome = BackUpNow(db, BackupFoldersOf(db), BackupKind::Regular);
    if (!outcome.ok) {
        out << "marovell: " << QStringLiteral("备份失败：") << outcome.error << Qt::endl;
        return 1;
    }
    out << QStringLiteral("备份完成：") << describe(outcome.record) << Qt::endl;
    if (!outcome.secondError.isEmpty())
        out << "marovell: " << outcome.secondError << Qt::endl;
    return 0;
}

int RunRestore(Connection& db, const QString& backup, bool confirmed, QTextStream& in, QTextStream& out)
{
    // Any answer other than "yes" after trimming stops the restore with code 1. That includes an
    // empty line at the end of input.
    if (!confirmed) {
        out << QStringLiteral("用 ") << backup
            << QStringLiteral(" 替换当前数据库？此备份之后的订单将丢失（当前数据库会先备份）。输入 yes 确认：")
            << Qt::flush;
        if (in.readLine().trimmed() != u"yes") {
            out << QStringLiteral("没有恢复。") << Qt::endl;
            return 1;
        }
    }
    // The backup path is made absolute against the current folder. The outcome's undo record
    // describes the copy of the current database taken before the restore.
    const RestoreOutcome outcome = RestoreBackup(db, BackupFoldersOf(db), QFileInfo(backup).absoluteFilePath(),
                                                 AppPaths::programDir(), AppPaths::iniPath());
    if (!outcome.ok) {
        out << "marovell: " << outcome.error << Qt::endl;
        return 1;
    }
    out << QStringLiteral("恢复完成。恢复前的数据库已备份为 ") << describe(outcome.undo) << Qt::endl;
    return 0;
}
