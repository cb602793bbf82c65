#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks for. Every option is documented in usage() and
// in the manual page (dist/marovell.1); keep the two in step.
struct CommandLine {
    enum class Action { Run, Help, Version, Refuse, Backup, Restore, CopyDatabase };
    Action action = Action::Run;
    QString dataDir; // Run: the folder given with --data-dir, empty for the default
    bool verbose = false; // Run: --verbose, debug and info messages of every subsystem shown
    QString printer; // Run: --printer, the direct printer's address for this run
    std::optional<QString> database; // Run: --database, the shop's database for this run (see ChooseDatabase)
    QString copyFrom; // CopyDatabase: the shop copied, a data folder or a postgresql:// URI
    QString copyTo;   // CopyDatabase: the shop it goes into, likewise
    QString error;   // Refuse: what is wrong, in one line
    QString restoreFrom; // Restore: the backup file given with --restore
    bool confirmed = false; // Restore: --yes, no question on the terminal

    // The arguments after the program's name.
    static CommandLine parse(const QStringList& arguments);
    static const char* usage();
};
