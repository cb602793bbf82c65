#include "app/Program.h"

#include "backup/BackupSchedule.h"
#include "common/AppPaths.h"
#include "common/DataFolder.h"
#include "common/Dialogs.h"
#include "common/LogCategories.h"
#include "app/MainMenu.h"
#include "order/OrderForm.h"
#include "session/OrderSession.h"
#include "storage/Schema.h"
#include "storage/engine/DataFolderMove.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <cstdio>

Program::~Program()
{
    if (m_backups)
        m_backups->atClose();
    m_backups.reset();
    m_form.reset();
    m_db.close();
}

std::unique_ptr<Program> Program::Start(const QString& programDir)
{
    if (!QDir().mkpath(programDir)) {
        qCCritical(lcApp) << "program folder not made:" << programDir;
        showMessage(nullptr, QStringLiteral("无法创建程序数据文件夹：") + programDir,
                    DialogIcon::Critical);
        return nullptr;
    }
    AppPaths::setProgramDir(programDir);
    const auto refuseUnwritable = [] {
        qCCritical(lcApp) << "database not writable:" << AppPaths::databasePath();
        showMessage(nullptr, QStringLiteral("数据库文件无法写入：") + AppPaths::databasePath(), DialogIcon::Critical);
        return nullptr;
    };
    if (!QDir().mkpath(AppPaths::dataDir()))
        return refuseUnwritable();

    // The lock sits beside the database under its real path, so two program
    // folders sharing one data folder (a symlink) are one copy.
    const QString realDataDir = QFileInfo(AppPaths::dataDir()).canonicalFilePath();
    std::unique_ptr<Program> program(new Program(realDataDir + QStringLiteral("/data.mdb.lock")));
    // The lock dies with its process, so a crashed copy never blocks the next start.
    program->m_lock.setStaleLockTime(0);
    const auto refuseSecondCopy = [] {
        showMessage(nullptr, QStringLiteral("程序正在运行，无法重复打开！"), DialogIcon::Warning);
        return nullptr;
    };
    if (!program->m_lock.tryLock(0)) {
        if (program->m_lock.error() == QLockFile::LockFailedError)
            return refuseSecondCopy();
        return refuseUnwritable();
    }
    // The lock file covers the folder, also before the database exists; the
    // lock on the database file covers any other way to it (a link to the
    // file, hard or symbolic). Taken before the file is opened, or right
    // after it was made from the template. A file that cannot be locked for
    // another reason is left to the opening to report.
    const auto lockDatabaseFile = [&program] {
        return program->m_fileLock.tryLock(AppPaths::databasePath())
            != DatabaseFileLock::Result::HeldByAnotherCopy;
    };
    if (QFileInfo::exists(AppPaths::databasePath()) && !lockDatabaseFile())
        return refuseSecondCopy();

    const DatabaseStartup startup =
        OpenAndMigrateDatabase(program->m_db, AppPaths::programDir(), AppPaths::iniPath());
    if (startup.result == DatabaseOpenResult::Opened && !program->m_fileLock.isHeld() && !lockDatabaseFile())
        return refuseSecondCopy();
    if (startup.result == DatabaseOpenResult::FileNotWritable)
        return refuseUnwritable();
    if (startup.result == DatabaseOpenResult::CannotOpen) {
        qCCritical(lcApp) << "database not opened:" << AppPaths::databasePath();
        showMessage(nullptr, DatabaseOpenFailureText(startup.failure, AppPaths::databasePath()), DialogIcon::Critical);
        return nullptr;
    }
    // Damage found during the shift: the operator must stop and restore; the
    // statement that met it has failed, so the form keeps its order.
    program->m_db.setCorruptionHandler([](const QString& path) {
        showMessage(nullptr, StorageFailureText(StorageFailure::Corrupt, path), DialogIcon::Critical);
    });
    program->m_form = std::make_unique<OrderForm>(program->m_db, startup.quantityDecimals);
    new MainMenu(*program->m_form);
    program->m_changes = std::make_unique<ShopChanges>(program->m_db);
    program->m_form->WatchShopChanges(*program->m_changes);
    // Backups on their own: a failure is one line in the status bar, never a dialog during service.
    program->m_backups = std::make_unique<BackupSchedule>(program->m_db);
    QStatusBar* status = program->m_form->ui().状态条1;
    QObject::connect(program->m_backups.get(), &BackupSchedule::report, status,
                     [status](const QString& line) { status->showMessage(line); });
    // The lock on the database file follows a restored file into place.
    Program* running = program.get();
    QObject::connect(program->m_backups.get(), &BackupSchedule::restored, status,
                     [running] { running->m_fileLock.moveTo(AppPaths::databasePath()); });
    QObject::connect(&program->m_form->session(), &OrderSession::orderSettled, program->m_backups.get(),
                     &BackupSchedule::OrderSettled);
    QMetaObject::invokeMethod(program->m_backups.get(), &BackupSchedule::atStart, Qt::QueuedConnection);
    // Once the form is up: an order stored without its receipt is offered for printing.
    QMetaObject::invokeMethod(program->m_form.get(), &OrderForm::OfferAwaitingReceipt, Qt::QueuedConnection);
    return program;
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
