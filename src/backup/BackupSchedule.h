#pragma once

#include "backup/BackupService.h"

#include <QObject>
#include <QThread>
#include <memory>

class Connection;
class QTimer;

// When backups happen without anyone thinking of them: at start when the
// newest backup is older than a day, every 自动备份间隔 settled orders (200
// unless set; 0 turns it off) and at close after an order was settled since
// the last backup. A backup during service is stepped a few pages at a time
// between the events of the program's one thread, and its file work runs on
// a worker thread, so a settle waits a step at most. Failures are reported in
// one line (report()) and again at the next start until a backup succeeds.
class BackupSchedule : public QObject {
    Q_OBJECT
public:
    explicit BackupSchedule(Connection& db, QObject* parent = nullptr);
    ~BackupSchedule() override;

    // The schedule of the running program, if any: the backup window reaches it here.
    static BackupSchedule* current();
    // An order was settled and stored (the session says so).
    void OrderSettled();

    // At start: repeats the last failure, and starts a backup when due.
    void atStart();
    // At close: finishes a backup under way, or makes one when an order was
    // settled since the last. Blocks until done.
    void atClose();
    // Finishes a backup under way at once (before a restore closes the
    // connection, or at close). Blocks until done.
    void finishRunning();
    // Starts a backup now unless one runs. False when one already runs.
    bool startBackup();
    bool isRunning() const { return m_run != nullptr; }

    static int intervalOf(Connection& db);
    // Told by the restore, so whoever holds the old file learns of the new one.
    void announceRestored() { emit restored(); }

signals:
    // One line for the status bar.
    void report(const QString& line);
    void finished(const BackupOutcome& outcome);
    // A restore put another database file in place of the old one.
    void restored();

private:
    void stepRun();
    void runFinished();
    void conclude(const BackupOutcome& outcome);

    Connection& m_db;
    std::unique_ptr<BackupRun> m_run;
    QTimer* m_stepper = nullptr;
    std::unique_ptr<QThread> m_worker;
    int m_settledSinceBackup = 0;
    int m_settledSinceStart = 0; // of the interval, since the last backup began
};
