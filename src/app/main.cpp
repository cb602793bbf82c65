/*
 * Program entry. It parses the command line and either answers at once (help, version, a shop
 * copy, a refusal with usage), runs a backup or restore on the terminal without a window, or
 * starts the till. The windowed path sets Qt's dialogs, style and translation, then fixes the
 * program folder in AppPaths before Program::Start. After that it wires the receipt printer and
 * the signal closer to the order form and enters the event loop. Exit codes are 0 when done, 1
 * when a step fails and 2 for a refused command line.
 */
#include "app/BackupCommand.h"
#include "app/CommandLine.h"
#include "common/AppPaths.h"
#include "common/WarningLog.h"
#include "dbsettings/DatabaseSettingsWindow.h"
#include "widgets/QtDialogs.h"
#include "app/Program.h"
#include "app/SignalCloser.h"
#include "backup/SchemaChangeBackup.h"
#include "order/OrderForm.h"
#include "printing/ChosenPrinter.h"
#include "printing/DirectPrinterSetting.h"
#include "receipt/QtReceiptPrinter.h"
#include "storage/SettingsStore.h"
#include "storage/postgres/ShopCopy.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QLibraryInfo>
#include <QTranslator>
#include <QStyleFactory>
#include <cstdio>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = CommandLine::parse(arguments);
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::printf("Marovell %s\n", QString::fromUtf16(kVersionText).toUtf8().constData());
        return 0;
    // The copy reports on stdout and returns 0 when it succeeds; otherwise the report goes to
    // stderr and the exit code is 1.
    case CommandLine::Action::CopyDatabase: {
        QCoreApplication app(argc, argv);
        const ShopCopyResult copy = CopyShop(line.copyFrom, line.copyTo);
        std::fprintf(copy.ok ? stdout : stderr, "marovell: %s\n", qUtf8Printable(copy.report));
        return copy.ok ? 0 : 1;
    }
    case CommandLine::Action::Refuse:
        std::fprintf(stderr, "marovell: %s\n\n%s", qUtf8Printable(line.error), CommandLine::usage());
        return 2;
    case CommandLine::Action::Run:
    case CommandLine::Action::Backup:
    case CommandLine::Action::Restore:
        break;
    }
    // This is done for Run, Backup and Restore alike, before any database is opened.
    UseCheckedSchemaChangeBackup();
    if (line.action != CommandLine::Action::Run) {
        // No window: the data folder's database, backed up or restored on the terminal.
        QCoreApplication core(argc, argv);
        // With no data folder given, DefaultProgramDir is used, which may first move data an
        // earlier start left in a build tree.
        const QString programDir = line.dataDir.isEmpty() ? DefaultProgramDir() : line.dataDir;
        QTextStream in(stdin);
        QTextStream out(stdout);
        if (line.verbose)
            EnableVerboseLogging();
        return line.action == CommandLine::Action::Backup
            ? RunBackupCommand(programDir, line.database, out)
            : RunRestoreCommand(programDir, line.database, line.restoreFrom, line.confirmed, in, out);
    }

    QApplication app(argc, argv);
    Dialogs::setStandard(&qtDialogs());
    QApplication::setApplicationName(QStringLiteral("Marovell"));
    // Ties the windows to the installed menu entry, and so to its icon.
    QApplication::setDesktopFileName(QStringLiteral("marovell"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Qt's own dialogs (printing, files, Yes/No buttons) speak Chinese too.
    QTranslator qtTranslator;
    // When the Qt translation file is not found, nothing is installed and Qt's dialogs keep their
    // built-in texts.
    if (qtTranslator.load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    const QString programDir = line.dataDir.isEmpty() ? DefaultProgramDir() : line.dataDir;
    std::printf("marovell: data folder %s\n", qUtf8Printable(QDir(programDir).absolutePath()));
    std::fflush(stdout);
    if (line.verbose)
        EnableVerboseLogging();
    // AppPaths must know the folder before the log path, the ini path and Program::Start use it
    // below.
    AppPaths::setProgramDir(programDir);
    DirectPrinterSetting::overrideForThisRun(line.printer);
    const WarningLog warningLog(AppPaths::logPath());
    // A start that cannot reach its server offers the database settings.
    auto program = Program::Start(programDir, line.database, [](QWidget* parent) {
        return EditDatabaseSettings(AppPaths::iniPath(), parent, SettingsTakeEffect::AtOnce);
    });
    // Start already told the operator why it refused, or the operator chose to quit.
    if (!program)
        return 1;
    // The file's path, or the server's database without any password.
    std::printf("marovell: database %s\n", qUtf8Printable(program->database().location()));
    std::fflush(stdout);
    OrderForm& form = program->form();
    // Receipts go to the printer chosen in 打印设置 (or by --printer) at each print.
    const SettingsStore printSettings(program->database());
    ChosenPrinter printer(std::make_unique<QtReceiptPrinter>(&form), printSettings);
    form.setReceiptPrinter(&printer);
    SignalCloser closer(&form);
    form.show();
    // Returns when the form closes, whether by its button or by a signal through the closer.
    return QApplication::exec();
}
