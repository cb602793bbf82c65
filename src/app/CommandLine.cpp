/*
 * Turns the arguments after the program's name into one CommandLine value. parse walks them once
 * from left to right. An option that takes a value consumes it by moving the index, and a repeated
 * option keeps its last value. The first fault ends the walk with Action::Refuse and a one-line
 * error, while --help and --version end it at once, so nothing after them is checked. Once every
 * argument is read, three checks refuse combinations that no single argument can reveal, and
 * usage() returns the fixed help text.
 */
#include "app/CommandLine.h"

#include "printing/PrinterAddress.h"
#include "storage/DatabaseChoice.h"
#include "storage/postgres/PgConnectionText.h"

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine line;
    // Captures line by reference, so one call sets Refuse and the error and hands back the result;
    // every fault branch returns through it.
    const auto refuse = [&line](const QString& error) {
        line.action = Action::Refuse;
        line.error = error;
        return line;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == u"--help") {
            line.action = Action::Help;
            return line;
        }
        if (argument == u"--version") {
            line.action = Action::Version;
            return line;
        }
        if (argument == u"--data-dir") {
            // An option in the folder's place means the folder was left out.
            if (i + 1 == arguments.size() || arguments.at(i + 1).isEmpty() || arguments.at(i + 1).startsWith(u"--"))
                return refuse(QStringLiteral("--data-dir needs a folder: --data-dir DIR"));
            // Pre-increment reads the folder and moves i onto it, so the loop's ++i resumes after
            // the folder; --data-dir given twice keeps the second folder.
            line.dataDir = arguments.at(++i);
            continue;
        }
        if (argument == u"--printer") {
            // An empty address passes this test and is left to PrinterAddress::parse to accept or
            // refuse.
            if (i + 1 == arguments.size() || arguments.at(i + 1).startsWith(u"--"))
                return refuse(QStringLiteral("--printer needs an address: --printer ADDRESS"));
            QString error;
            if (!PrinterAddress::parse(arguments.at(i + 1), &error))
                return refuse(QStringLiteral("--printer ") + arguments.at(i + 1) + QStringLiteral(": ") + error);
            // The address is checked as given but stored trimmed.
            line.printer = arguments.at(++i).trimmed();
            continue;
        }
        if (argument == u"--database") {
            // Empty is allowed: it names the file, as the word sqlite does.
            if (i + 1 == arguments.size() || arguments.at(i + 1).startsWith(u"--"))
                return refuse(QStringLiteral("--database needs a database: --database NAME"));
            // Text that NamesTheFile accepts skips the PostgreSQL check; any other text must get
            // an empty fault from PgConnectionTextFault.
            const QString database = arguments.at(++i);
            // Never repeated: it may hold the very password refused.
            const QString fault = NamesTheFile(database) ? QString() : PgConnectionTextFault(database);
            if (!fault.isEmpty())
                return refuse(QStringLiteral("--database: ") + fault);
            // Even an empty name engages the optional, so an empty --database still counts as
            // given in the check against --copy-database.
            line.database = database;
            continue;
        }
        if (argument == u"--backup") {
            line.action = Action::Backup;
            // No value follows; a later --restore FILE replaces this action.
            continue;
        }
        if (argument == u"--restore") {
            if (i + 1 == arguments.size() || arguments.at(i + 1).isEmpty() || arguments.at(i + 1).startsWith(u"--"))
                return refuse(QStringLiteral("--restore needs a backup file: --restore FILE"));
            line.action = Action::Restore;
            line.restoreFrom = arguments.at(++i);
            continue;
        }
        if (argument == u"--yes") {
            line.confirmed = true;
            continue;
        }
        if (argument == u"--copy-database") {
            // A position holds a shop when it exists, is not empty and is not an option; for
            // example, --copy-database a --verbose is refused because the second name is an
            // option.
            const auto named = [&arguments](qsizetype at) {
                return at < arguments.size() && !arguments.at(at).isEmpty() && !arguments.at(at).startsWith(u"--");
            };
            if (!named(i + 1) || !named(i + 2))
                return refuse(QStringLiteral("--copy-database needs two shops: --copy-database FROM TO"));
            line.action = Action::CopyDatabase;
            line.copyFrom = arguments.at(i + 1);
            line.copyTo = arguments.at(i + 2);
            // Both names are skipped; the loop's ++i then moves past TO.
            i += 2;
            continue;
        }
        if (argument == u"--verbose") {
            line.verbose = true;
            continue;
        }
        // This catches any argument no branch takes, including a stray value such as y in
        // --data-dir x y.
        return refuse(QStringLiteral("unknown argument '") + argument + u'\'');
    }
    // This catches --restore FILE followed by --backup: the action is then Backup while
    // restoreFrom is still set.
    if (line.action == Action::Backup && !line.restoreFrom.isEmpty())
        return refuse(QStringLiteral("--backup and --restore cannot be given together"));
    // Any --database is refused here, even an empty one or one given before --copy-database.
    if (line.database && line.action == Action::CopyDatabase)
        return refuse(QStringLiteral("--copy-database names both shops: --database cannot be given with it"));
    // --yes is checked against the final action, so it may come before or after --restore FILE.
    if (line.confirmed && line.action != Action::Restore)
        return refuse(QStringLiteral("--yes only goes with --restore FILE"));
    return line;
}

const char* CommandLine::usage()
{
    // Returns a string literal, so the pointer stays valid for the whole run and must not be
    // freed.
    return "Usage: marovell [--data-dir DIR] [--database NAME] [--printer ADDRESS] [--verbose]\n"
           "       marovell [--data-dir DIR] [--database NAME] --backup | --restore FILE [--yes]\n"
           "       marovell --copy-database FROM TO\n"
           "       marovell --help | --version\n"
           "Point-of-sale program: key orders, settle them and print receipts.\n\n"
           "  --data-dir DIR  keep the database, settings file and pictures in DIR;\n"
           "                  without it: $XDG_DATA_HOME/marovell (~/.local/share/marovell),\n"
           "                  or the program's own folder when it already holds data\n"
           "  --database NAME  use the shop's database NAME on a PostgreSQL server for this\n"
           "                  run, in place of the entry 数据库 in 配置文件.ini: a URI\n"
           "                  (postgresql://till@server/shop?sslmode=require), key=value text\n"
           "                  or a service name of ~/.pg_service.conf; empty or sqlite for\n"
           "                  the data folder's file. Passwords come from ~/.pgpass or the\n"
           "                  service file, never from here\n"
           "  --printer ADDRESS  print receipts straight to this ESC/POS printer for this run,\n"
           "                  in place of the one in the print settings, for instance\n"
           "                  escpos+tcp://192.0.2.7:9100?dots=576&cut=partial&drawer=2,\n"
           "                  escpos+file:///dev/usb/lp0, escpos+serial:///dev/ttyUSB0?baud=19200\n"
           "                  or escpos+cups://receipt\n"
           "  --verbose       also print the debug and info messages of every part of the\n"
           "                  program (QT_LOGGING_RULES chooses among them); warnings are\n"
           "                  always printed and kept in 日志/marovell.log in the data folder\n"
           "  --backup        back up the database into 备份 in the data folder (and the\n"
           "                  second backup folder when one is set), then exit\n"
           "  --restore FILE  put the backup FILE in place of the database, after backing\n"
           "                  up the current one; asks for the word yes on the terminal\n"
           "  --yes           with --restore: do not ask\n"
           "                  Both refuse while the program runs on the same data folder.\n"
           "  --copy-database FROM TO\n"
           "                  copy a whole shop from FROM into TO and check that every\n"
           "                  table's rows and sums match; each is a data folder or a\n"
           "                  PostgreSQL database (postgresql://...); TO must hold no orders\n"
           "  --help          show this help and exit\n"
           "  --version       show the version and exit\n";
}
