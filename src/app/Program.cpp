#include "app/Program.h"

#include "backup/BackupSchedule.h"
#include "common/AppPaths.h"
#include "common/DataFolder.h"
#include "common/Dialogs.h"
#include "common/LogCategories.h"
#include "app/MainMenu.h"
#include "order/OrderForm.h"
#include "session/OrderSession.h"
#include "storage/DatabaseChoice.h"
#include "storage/Schema.h"
#include "storage/engine/Database.h"
#include "storage/postgres/ConnectionCheck.h"
#include "storage/postgres/PgConnectionText.h"
#include "storage/postgres/PgSchema.h"
#include "storage/postgres/ServerAddress.h"
#include "storage/engine/DataFolderMove.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QVector>
#include <cstdio>

namespace {

void tellSecondCopy() { showMessage(nullptr, QStringLiteral("程序正在运行，无法重复打开！"), DialogIcon::Warning); }

void tellUnwritable()
{
    qCCritical(lcApp) << "database not writable:" << AppPaths::databasePath();
    showMessage(nullptr, QStringLiteral("数据库文件无法写入：") + AppPaths::databasePath(), DialogIcon::Critical);
}

enum class AfterFailure { Retry, Settings, Quit };

// What the operator does about a server database that cannot be used: try
// again (when that may help), change the settings (when they can be
// changed here) or quit. Closing the box quits.
AfterFailure askAfterFailure(const QString& text, bool canRetry, bool canEdit)
{
    QStringList choices;
    QVector<AfterFailure> meanings;
    if (canRetry) {
        choices << QStringLiteral("重试");
        meanings << AfterFailure::Retry;
    }
    if (canEdit) {
        choices << QStringLiteral("数据库设置");
        meanings << AfterFailure::Settings;
    }
    if (choices.isEmpty()) {
        showMessage(nullptr, text, DialogIcon::Critical);
        return AfterFailure::Quit;
    }
    choices << QStringLiteral("退出");
    meanings << AfterFailure::Quit;
    const int chosen =
        Dialogs::current().choose(nullptr, QStringLiteral("信息："), text, DialogIcon::Critical, choices, 0);
    return chosen < 0 ? AfterFailure::Quit : meanings[chosen];
}

// Why the server could not be reached, in the terms the settings window
// uses (host, port, database, password); libpq's own words when the
// problem is of no known kind or the server is named as a service.
QString connectFailureReason(const DatabaseChoice& choice, const QString& error)
{
    const QString said = QStringLiteral("无法连接数据库服务器：");
    QString reason = error.startsWith(said) ? error.mid(said.size()) : error;
    reason.remove(u'\t');
    const ConnectionProblem problem = ClassifyConnectionFailure(reason);
    const std::optional<ServerAddress> address = ParseServerAddress(choice.server);
    if (problem == ConnectionProblem::Other || !address)
        return reason;
    return ConnectionProblemText(problem, *address, choice.limits.connect, reason);
}

} // namespace

Program::~Program()
{
    if (m_backups)
        m_backups->atClose();
    m_backups.reset();
    m_form.reset();
    m_changes.reset();
    m_db.reset();
}

std::unique_ptr<Program> Program::Start(const QString& programDir, const std::optional<QString>& database,
                                        const DatabaseSettingsEditor& editSettings)
{
    if (!QDir().mkpath(programDir)) {
        qCCritical(lcApp) << "program folder not made:" << programDir;
        showMessage(nullptr, QStringLiteral("无法创建程序数据文件夹：") + programDir,
                    DialogIcon::Critical);
        return nullptr;
    }
    AppPaths::setProgramDir(programDir);
    const auto refuseUnwritable = [] {
        tellUnwritable();
        return nullptr;
    };
    if (!QDir().mkpath(AppPaths::dataDir()))
        return refuseUnwritable();

    // The lock sits beside the database under its real path, so two program
    // folders sharing one data folder (a symlink) are one copy. A till on a
    // server keeps it too: its folder holds its settings file and pictures.
    const QString realDataDir = QFileInfo(AppPaths::dataDir()).canonicalFilePath();
    std::unique_ptr<Program> program(new Program(realDataDir + QStringLiteral("/data.mdb.lock")));
    // The lock dies with its process, so a crashed copy never blocks the next start.
    program->m_lock.setStaleLockTime(0);
    if (!program->m_lock.tryLock(0)) {
        if (program->m_lock.error() == QLockFile::LockFailedError) {
            tellSecondCopy();
            return nullptr;
        }
        return refuseUnwritable();
    }

    int decimals = 0;
    if (!program->openDatabase(database, editSettings, &decimals))
        return nullptr;
    program->m_form = std::make_unique<OrderForm>(*program->m_db, decimals);
    new MainMenu(*program->m_form);
    program->m_changes = std::make_unique<ShopChanges>(*program->m_db);
    program->m_form->WatchShopChanges(*program->m_changes);
    // Backups on their own: a failure is one line in the status bar, never a dialog during service.
    program->m_backups = std::make_unique<BackupSchedule>(*program->m_db);
    QStatusBar* status = program->m_form->ui().状态条1;
    QObject::connect(program->m_backups.get(), &BackupSchedule::report, status,
                     [status](const QString& line) { status->showMessage(line); });
    // The lock on the database file follows a restored file into place.
    Program* running = program.get();
    if (running->m_fileLock.isHeld())
        QObject::connect(program->m_backups.get(), &BackupSchedule::restored, status,
                         [running] { running->m_fileLock.moveTo(AppPaths::databasePath()); });
    QObject::connect(&program->m_form->session(), &OrderSession::orderSettled, program->m_backups.get(),
                     &BackupSchedule::OrderSettled);
    QMetaObject::invokeMethod(program->m_backups.get(), &BackupSchedule::atStart, Qt::QueuedConnection);
    // Once the form is up: an order stored without its receipt is offered for printing.
    QMetaObject::invokeMethod(program->m_form.get(), &OrderForm::OfferAwaitingReceipt, Qt::QueuedConnection);
    return program;
}

bool Program::openFile(int* decimals)
{
    const auto refuseSecondCopy = [] {
        tellSecondCopy();
        return false;
    };
    // The lock file covers the folder, also before the database exists; the
    // lock on the database file covers any other way to it (a link to the
    // file, hard or symbolic). Taken before the file is opened, or right
    // after it was made from the template. A file that cannot be locked for
    // another reason is left to the opening to report.
    const auto lockDatabaseFile = [this] {
        return m_fileLock.tryLock(AppPaths::databasePath()) != DatabaseFileLock::Result::HeldByAnotherCopy;
    };
    if (QFileInfo::exists(AppPaths::databasePath()) && !lockDatabaseFile())
        return refuseSecondCopy();

    auto file = std::make_unique<Database>();
    const DatabaseStartup startup = OpenAndMigrateDatabase(*file, AppPaths::programDir(), AppPaths::iniPath());
    if (startup.result == DatabaseOpenResult::Opened && !m_fileLock.isHeld() && !lockDatabaseFile())
        return refuseSecondCopy();
    if (startup.result == DatabaseOpenResult::FileNotWritable) {
        tellUnwritable();
        return false;
    }
    if (startup.result == DatabaseOpenResult::CannotOpen) {
        qCCritical(lcApp) << "database not opened:" << AppPaths::databasePath();
        showMessage(nullptr, DatabaseOpenFailureText(startup.failure, AppPaths::databasePath()), DialogIcon::Critical);
        return false;
    }
    // Damage found during the shift: the operator must stop and restore; the
    // statement that met it has failed, so the form keeps its order.
    file->setCorruptionHandler([](const QString& path) {
        showMessage(nullptr, StorageFailureText(StorageFailure::Corrupt, path), DialogIcon::Critical);
    });
    *decimals = startup.quantityDecimals;
    m_db = std::move(file);
    return true;
}

bool Program::openDatabase(const std::optional<QString>& database, const DatabaseSettingsEditor& editSettings,
                           int* decimals)
{
    for (;;) {
        // Read afresh at each attempt: the settings may have changed in between.
        const DatabaseChoice choice = ChooseDatabase(database, AppPaths::iniPath());
        for (const QString& warning : choice.warnings)
            qCWarning(lcApp) << warning;
        if (!choice.onServer())
            return openFile(decimals);
        QString failure = choice.refused;
        if (failure.isEmpty()) {
            auto server = std::make_unique<PgConnection>();
            if (server->open(choice.server, choice.limits)
                && PreparePostgresShop(*server, AppPaths::iniPath(), decimals)) {
                m_db = std::move(server);
                return true;
            }
            failure = server->isOpen()
                ? QStringLiteral("数据库服务器上的数据库无法使用：") + server->location() + u'\n' + server->lastError()
                : QStringLiteral("无法连接数据库服务器：") + PgServerName(choice.server) + u'\n'
                    + connectFailureReason(choice, server->lastError());
            qCCritical(lcApp) << "database server:" << server->lastError();
        }
        qCCritical(lcApp) << "database server not used:" << failure;
        // The settings window changes the ini, which a --database overrides.
        const bool canEdit = editSettings && !choice.fromCommandLine;
        AfterFailure next = askAfterFailure(failure, choice.refused.isEmpty(), canEdit);
        while (next == AfterFailure::Settings && !editSettings(nullptr))
            next = askAfterFailure(failure, choice.refused.isEmpty(), canEdit);
        if (next == AfterFailure::Quit)
            return false;
    }
}

QString DefaultProgramDir()
{
    const DataFolderChoice choice = ChooseDataFolder(QCoreApplication::applicationDirPath(), PerUserDataFolder());
    if (!choice.leftBehind.isEmpty())
        std::fprintf(stderr, "marovell: %s/data is left as it is: %s already holds a database\n",
                     qUtf8Printable(choice.leftBehind), qUtf8Printable(choice.folder));
    if (choice.moveFrom.isEmpty())
        return choice.folder;
    const DataFolderMove move = MoveProgramData(choice.moveFrom, choice.folder);
    if (!move.moved) {
        showMessage(nullptr,
                    QStringLiteral("无法把数据从 ") + choice.moveFrom + QStringLiteral(" 移到 ") + choice.folder
                        + QStringLiteral("：") + move.error + QStringLiteral("。本次仍使用原来的文件夹。"),
                    DialogIcon::Warning);
        return choice.moveFrom;
    }
    std::fprintf(stderr, "marovell: the data of %s was moved to %s; the old folder is now %s\n",
                 qUtf8Printable(choice.moveFrom), qUtf8Printable(choice.folder), qUtf8Printable(move.oldData));
    return choice.folder;
}
