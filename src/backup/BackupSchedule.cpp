/*
 * Drives regular backups from the program's one thread. startBackup creates a BackupRun, which a
 * zero-interval timer steps between events until the page copy ends; finish then runs on a worker
 * thread. runFinished or finishRunning collects the outcome, and conclude stores or clears the
 * failure setting and emits report and finished. m_run alone means stepping, and m_run with
 * m_worker means finishing. The most recently constructed instance is reachable through current().
 */
#include "backup/BackupSchedule.h"

#include "common/LogCategories.h"
#include "common/Clock.h"
#include "storage/SettingsStore.h"

#include <QTimer>

namespace {

BackupSchedule* g_current = nullptr;

const QString kIntervalKey = QStringLiteral("自动备份间隔");
// The reason the last backup failed, empty once one succeeded.
const QString kFailureKey = QStringLiteral("上次备份失败");
// This is the number of settled orders between backups when 自动备份间隔 is unset or is not a number of
// zero or more.
constexpr int kDefaultInterval = 200;

} // namespace

BackupSchedule::BackupSchedule(Connection& db, QObject* parent) : QObject(parent), m_db(db)
{
    m_stepper = new QTimer(this);
    m_stepper->setInterval(0);
    connect(m_stepper, &QTimer::timeout, this, &BackupSchedule::stepRun);
    // The newest schedule replaces any earlier one; the destructor clears the pointer only if it
    // still points here.
    g_current = this;
}

BackupSchedule::~BackupSchedule()
{
    if (g_current == this)
        g_current = nullptr;
    // The worker calls finish on the run through a raw pointer, so it must end before m_run is
    // destroyed.
    if (m_worker)
        m_worker->wait();
    m_run.reset();
}

BackupSchedule* BackupSchedule::current() { return g_current; }

int BackupSchedule::intervalOf(Connection& db)
{
    bool ok = false;
    const int interval = SettingsStore(db).ReadSetting(kIntervalKey).trimmed().toInt(&ok);
    // For example, "50" gives 50, "0" gives 0 (off), and "-3" or "abc" give 200.
    return ok && interval >= 0 ? interval : kDefaultInterval;
}

void BackupSchedule::OrderSettled()
{
    // With an interval of 200, the 200th settle since the last backup began starts one. If a run
    // is still going, startBackup refuses and leaves the count alone, so the next settle tries
    // again.
    ++m_settledSinceBackup;
    ++m_settledSinceStart;
    const int interval = intervalOf(m_db);
    if (interval > 0 && m_settledSinceStart >= interval)
        startBackup();
}

void BackupSchedule::atStart()
{
    const QString failed = SettingsStore(m_db).ReadSetting(kFailureKey);
    if (!failed.isEmpty())
        emit report(QStringLiteral("上次备份失败：") + failed);
    const QList<BackupRecord> backups = ListBackups(BackupFoldersOf(m_db).main);
    QDateTime newest;
    for (const BackupRecord& record : backups)
        if (record.kind == BackupKind::Regular) {
            newest = record.time;
            break;
        }
    // ListBackups is newest first, so the first regular record is the newest; with none, or one
    // more than a day old, a backup starts.
    if (!newest.isValid() || newest.addDays(1) < Clock::current().now())
        startBackup();
}

bool BackupSchedule::startBackup()
{
    if (m_run)
        return false;
    m_settledSinceStart = 0;
    m_run = std::make_unique<BackupRun>(m_db, BackupFoldersOf(m_db), BackupKind::Regular);
    // A run that fails to start is concluded here at once, so its failure is stored and reported;
    // true still means no other run was under way.
    if (!m_run->start()) {
        const BackupOutcome outcome = m_run->outcome();
        m_run.reset();
        conclude(outcome);
        return true;
    }
    m_settledSinceBackup = 0;
    m_stepper->start();
    return true;
}

void BackupSchedule::stepRun()
{
    // While the worker finishes, further timer ticks do nothing.
    if (!m_run || m_worker)
        return;
    if (m_run->step())
        return;
    m_stepper->stop();
    // takeSourceFigures may read the connection, so it runs here on the program's thread; finish,
    // on the worker, works only on files.
    if (m_run->outcome().error.isEmpty())
        m_run->takeSourceFigures();
    BackupRun* run = m_run.get();
    // m_run stays alive until runFinished or finishRunning has waited for this thread.
    m_worker.reset(QThread::create([run] { run->finish(); }));
    connect(m_worker.get(), &QThread::finished, this, &BackupSchedule::runFinished);
    m_worker->start(QThread::LowPriority);
}

void BackupSchedule::runFinished()
{
    // finishRunning may already have waited for and reset the worker before the queued finished
    // signal arrives.
    if (!m_worker)
        return;
    m_worker->wait();
    m_worker.reset();
    const BackupOutcome outcome = m_run->outcome();
    m_run.reset();
    conclude(outcome);
}

void BackupSchedule::atClose()
{
    finishRunning();
    // This synchronous backup covers orders settled after the last run began, or since start when
    // none ran.
    if (m_settledSinceBackup > 0) {
        m_settledSinceBackup = 0;
        conclude(BackUpNow(m_db, BackupFoldersOf(m_db), BackupKind::Regular));
    }
}

void BackupSchedule::finishRunning()
{
    if (m_run) {
        if (!m_worker) {
            m_stepper->stop();
            // All remaining pages are copied in one go, blocking until the copy ends.
            while (m_run->step()) {
            }
            if (m_run->outcome().error.isEmpty())
                m_run->takeSourceFigures();
            m_run->finish();
        } else {
            m_worker->wait();
            m_worker.reset();
        }
        const BackupOutcome outcome = m_run->outcome();
        m_run.reset();
        conclude(outcome);
    }
}

void BackupSchedule::conclude(const BackupOutcome& outcome)
{
    SettingsStore settings(m_db);
    if (outcome.ok) {
        // The setting is written only when it holds a failure, not after every good backup.
        if (!settings.ReadSetting(kFailureKey).isEmpty())
            settings.WriteSetting(kFailureKey, QString());
        if (!outcome.secondError.isEmpty())
            emit report(outcome.secondError);
    } else {
        // Kept short: the value column holds 255 characters.
        settings.WriteSetting(kFailureKey, outcome.error.left(200));
        emit report(QStringLiteral("备份失败：") + outcome.error);
    }
    // Emitted on success and on failure alike, after the failure setting is up to date.
    emit finished(outcome);
}
