/*
 * Makes, checks, stores, rotates and restores backups. A BackupRun copies the database's pages,
 * from a file or a server shop, into a .db.part file in the backup folder. It compares the copy's
 * book figures with the source's, compresses the copy, unpacks that again to check it, then writes
 * the .json and renames the backup into place. After that it applies rotation and copies the
 * backup to the second folder. BackUpNow drives one run to its end in a single call. RestoreBackup
 * unpacks and checks the chosen backup and first backs up the current data; only then does it
 * replace the file or the server's tables. Temporary names end in .part, so RemoveLeftovers can
 * clear what an interrupted run left.
 */
#include "backup/BackupService.h"

#include "common/LogCategories.h"
#include "backup/BackupRetention.h"
#include "backup/FileFlush.h"
#include "backup/Zstd.h"
#include "common/AppPaths.h"
#include "common/Clock.h"
#include "storage/Connection.h"
#include "storage/SettingsStore.h"
#include "storage/postgres/PgConnection.h"
#include "storage/postgres/ServerBackup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kPart = QStringLiteral(".part");

// Returns the hex SHA-256 of the whole file, or an empty string when it cannot be opened or read.
QString fileHash(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

// A file copied under a temporary name, compared with its source, flushed and renamed.
QString copyChecked(const QString& from, const QString& to)
{
    const QString part = to + kPart;
    // QFile::copy does not overwrite, so a stale part from an earlier try is removed first.
    QFile::remove(part);
    QString why;
    if (!QFile::copy(from, part))
        why = QStringLiteral("无法写入 ") + part;
    else if (fileHash(part) != fileHash(from))
        why = QStringLiteral("复制的备份与原备份不一致");
    else if (!FlushPath(part))
        why = QStringLiteral("无法写入磁盘");
    else if (!QFile::rename(part, to))
        why = QStringLiteral("无法改名为 ") + to;
    // On any failure the partial copy is removed, so only a renamed, checked file remains.
    if (!why.isEmpty())
        QFile::remove(part);
    return why;
}

} // namespace

BackupRun::BackupRun(Connection& db, BackupFolders folders, BackupKind kind, std::chrono::microseconds stepTime)
    : m_db(db), m_folders(std::move(folders)), m_kind(kind), m_stepTime(stepTime)
{
}

BackupRun::~BackupRun()
{
    // Resetting the page copy closes the copy's file before that file is removed.
    m_pages.reset();
    // m_copy is cleared once finish has dealt with it, so a non-empty path here means a run that
    // did not get that far.
    if (!m_copy.isEmpty())
        QFile::remove(m_copy);
}

void BackupRun::fail(const QString& why)
{
    m_outcome.ok = false;
    m_outcome.error = why;
    qCWarning(lcBackup) << "backup failed:" << why;
}

bool BackupRun::start()
{
    if (!QDir().mkpath(m_folders.main)) {
        fail(QStringLiteral("无法创建备份文件夹 ") + m_folders.main);
        return false;
    }
    // Clears .part files and orphan descriptions that a killed earlier run left in the folder.
    RemoveLeftovers(m_folders.main);
    m_time = Clock::current().now();
    QString name = BackupFileName(m_time, m_kind);
    // Two backups within one second: the later one waits for the next name.
    while (QFileInfo::exists(QDir(m_folders.main).filePath(name))) {
        m_time = m_time.addSecs(1);
        name = BackupFileName(m_time, m_kind);
    }
    m_outcome.record.file = QDir(m_folders.main).filePath(name);
    m_outcome.record.kind = m_kind;
    m_outcome.record.time = m_time;
    // The uncompressed copy sits beside the backup as <backup>.db.part, so RemoveLeftovers clears
    // it after a kill.
    m_copy = m_outcome.record.file + QStringLiteral(".db") + kPart;
    QString why;
    // A server shop is copied into the same kind of file a shop's file is copied to.
    auto* server = dynamic_cast<PgConnection*>(&m_db);
    m_pages = server ? StartServerCopy(*server, m_copy, &why) : StartPageCopy(m_db, m_copy, &why);
    if (!m_pages) {
        fail(QStringLiteral("无法开始备份：") + why);
        return false;
    }
    return true;
}

bool BackupRun::step()
{
    if (!m_pages)
        return false;
    QElapsedTimer timer;
    timer.start();
    PageCopy::Progress progress;
    // The loop copies at least one batch of kPagesPerRun pages per call, then keeps going while
    // the elapsed time is under m_stepTime.
    do
        progress = m_pages->step(kPagesPerRun);
    while (progress == PageCopy::Progress::More
           && timer.nsecsElapsed() < std::chrono::nanoseconds(m_stepTime).count());
    if (progress == PageCopy::Progress::Failed)
        fail(QStringLiteral("备份复制失败：") + m_pages->error());
    // Returns false both when the copy is done and when it failed; the failure is recorded in the
    // outcome.
    return progress == PageCopy::Progress::More;
}

void BackupRun::takeSourceFigures()
{
    // Figures gathered by the page copy are preferred, and the database is read directly only when
    // there are none.
    m_source = m_pages ? m_pages->sourceFigures() : std::nullopt;
    if (!m_source)
        m_source = ReadBookFigures(m_db);
    if (!m_source)
        fail(QStringLiteral("无法读取数据库：") + m_db.lastError());
}

void BackupRun::finish()
{
    // A run counts as copied only with open pages, no recorded error and source figures to compare
    // against.
    const bool copied = m_pages && !m_outcome.error.size() && m_source;
    m_pages.reset(); // closes the copy's file
    if (!copied) {
        if (m_outcome.error.isEmpty())
            fail(QStringLiteral("备份复制没有完成"));
        return;
    }
    BackupRecord& record = m_outcome.record;
    const QString packed = record.file + kPart;
    const QString unpacked = record.file + QStringLiteral(".check") + kPart;
    QString why;
    // The uncompressed copy must hold the same books as the source before it is compressed.
    const std::optional<BookFigures> copy = CheckedFileFigures(m_copy);
    if (!copy || !copy->sameBooks(*m_source))
        why = QStringLiteral("备份的检查未通过");
    else if (!CompressFile(m_copy, packed, &why))
        why = QStringLiteral("无法写入备份：") + why;
    else {
        // The check that counts is on what will be kept: the compressed file's content.
        const std::optional<BookFigures> kept = UnpackAndCheck(packed, unpacked, &why);
        if (!kept || !kept->sameBooks(*m_source))
            why = QStringLiteral("压缩后的备份检查未通过") + (why.isEmpty() ? QString() : QStringLiteral("：") + why);
    }
    // This is the size of the uncompressed copy, taken before the copy is deleted below.
    record.databaseSize = QFileInfo(m_copy).size();
    QFile::remove(unpacked);
    QFile::remove(m_copy);
    m_copy.clear();
    // The .json goes first and the rename last: a backup exists only whole
    // and described, and a .json left alone by a kill is cleared as a leftover.
    if (why.isEmpty()) {
        record.size = QFileInfo(packed).size();
        record.orders = m_source->orders;
        record.total = m_source->total;
        record.lastOrder = m_source->lastOrder;
        if (!WriteBackupRecord(record))
            why = QStringLiteral("无法写入 ") + record.recordPath();
        else if (!QFile::rename(packed, record.file)) {
            why = QStringLiteral("无法改名为 ") + record.file;
            // The description is removed again, so no .json is left without its backup.
            QFile::remove(record.recordPath());
        }
    }
    if (!why.isEmpty()) {
        QFile::remove(packed);
        fail(why);
        return;
    }
    // Syncs the folder so the rename lasts; a failure here is only logged, and the backup still
    // counts.
    if (!FlushFolder(m_folders.main))
        qCWarning(lcBackup) << "folder of the backup not flushed:" << m_folders.main;
    m_outcome.ok = true;
    // Only regular backups rotate; the other kinds stay until removed by hand.
    if (record.kind == BackupKind::Regular)
        ApplyRotation(m_folders.main);
    // A failure in the second folder leaves the outcome ok and is carried in secondError.
    if (!m_folders.second.isEmpty()) {
        m_outcome.secondError = storeSecondCopy();
        if (!m_outcome.secondError.isEmpty())
            qCWarning(lcBackup) << "second backup folder:" << m_outcome.secondError;
    }
}

QString BackupRun::storeSecondCopy()
{
    const QString folder = m_folders.second;
    // A stick or share that is not there is not made here: that would fill the mount point's own disk.
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("第二备份文件夹不存在：") + folder;
    // A run killed earlier may have left parts in the second folder as well.
    RemoveLeftovers(folder);
    BackupRecord second = m_outcome.record;
    second.file = QDir(folder).filePath(QFileInfo(second.file).fileName());
    // As in the main folder, the description comes before the file; it is removed again if the
    // copy fails.
    if (!WriteBackupRecord(second))
        return QStringLiteral("第二备份文件夹写入失败：") + second.recordPath();
    const QString why = copyChecked(m_outcome.record.file, second.file);
    if (!why.isEmpty()) {
        QFile::remove(second.recordPath());
        return QStringLiteral("第二备份文件夹写入失败：") + why;
    }
    // The result of this folder sync is ignored.
    FlushFolder(folder);
    if (second.kind == BackupKind::Regular)
        ApplyRotation(folder);
    return {};
}

BackupOutcome BackUpNow(Connection& db, const BackupFolders& folders, BackupKind kind)
{
    BackupRun run(db, folders, kind);
    if (run.start()) {
        // Steps until the copy ends; the figures and finish follow only when start succeeded.
        while (run.step()) {
        }
        if (run.outcome().error.isEmpty())
            run.takeSourceFigures();
        run.finish();
    }
    return run.outcome();
}

// ListBackups gives the regular backups newest first, and KeptBackups answers index for index over
// the same list.
void ApplyRotation(const QString& folder)
{
    QList<BackupRecord> regular;
    for (const BackupRecord& record : ListBackups(folder))
        if (record.kind == BackupKind::Regular)
            regular << record;
    QList<QDateTime> times;
    for (const BackupRecord& record : regular)
        times << record.time;
    const QList<bool> kept = KeptBackups(times);
    for (qsizetype i = 0; i < regular.size(); ++i)
        if (!kept[i])
            RemoveBackup(regular[i]);
}

void RemoveLeftovers(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.part"), QStringLiteral("*.part-journal")}, QDir::Files))
        QFile::remove(dir.filePath(name));
    // The folder a server shop's copy is built in.
    for (const QString& name : dir.entryList({QStringLiteral("*.part.d")}, QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(dir.filePath(name)).removeRecursively();
    // A description whose backup file is missing, such as one left when a kill came before the
    // rename, is removed.
    for (const QString& name : dir.entryList({QStringLiteral("*.mdb.zst.json")}, QDir::Files))
        if (!QFileInfo::exists(dir.filePath(name.chopped(5))))
            QFile::remove(dir.filePath(name));
}

std::optional<BookFigures> UnpackAndCheck(const QString& backup, const QString& unpacked, QString* error)
{
    QString why;
    bool ready = false;
    // A file that is not zstd-compressed is copied as it is, so a plain database file can be
    // checked and restored too.
    if (!QFileInfo(backup).isFile())
        why = QStringLiteral("文件不存在：") + backup;
    else if (IsZstdFile(backup))
        ready = DecompressFile(backup, unpacked, &why);
    else {
        QFile::remove(unpacked);
        ready = QFile::copy(backup, unpacked);
        if (!ready)
            why = QStringLiteral("无法写入 ") + unpacked;
    }
    std::optional<BookFigures> figures;
    if (ready) {
        figures = CheckedFileFigures(unpacked);
        if (!figures)
            why = QStringLiteral("备份已损坏，或不是本程序的数据库");
    }
    // On success the caller owns the unpacked file and must remove it.
    if (!figures) {
        QFile::remove(unpacked);
        if (error)
            *error = why;
    }
    return figures;
}

namespace {

// Unpacks and checks the backup beside the database, then backs up what is
// there now, so a restore can be undone. The unpacked file's path, or empty
// with the reason in `outcome`.
QString unpackAndBackUpCurrent(Connection& db, const BackupFolders& folders, const QString& backup,
                               const QString& dataDir, RestoreOutcome* outcome)
{
    // The unpacked file has a fixed .part name in the data folder; RemoveLeftovers on that folder
    // clears one left by an interrupted restore.
    const QString unpacked = dataDir + QStringLiteral("/data.mdb.restore") + kPart;
    QDir().mkpath(dataDir);
    RemoveLeftovers(dataDir);
    if (!UnpackAndCheck(backup, unpacked, &outcome->error)) {
        outcome->error = QStringLiteral("无法恢复：") + outcome->error;
        return {};
    }
    // If this undo backup cannot be made, nothing is replaced and the unpacked file is removed.
    const BackupOutcome undo = BackUpNow(db, folders, BackupKind::BeforeRestore);
    if (!undo.ok) {
        QFile::remove(unpacked);
        outcome->error = QStringLiteral("无法先备份当前数据库，没有恢复：") + undo.error;
        return {};
    }
    outcome->undo = undo.record;
    return unpacked;
}

// The server's tables replaced from the backup, after a backup of them as
// they are; refused while another till works on them.
RestoreOutcome restoreServerShop(PgConnection& db, const BackupFolders& folders, const QString& backup,
                                 const QString& programDir)
{
    RestoreOutcome outcome;
    // A negative count means the query failed; a positive count means other tills still use the
    // tables.
    const int others = OtherTillsConnected(db);
    if (others != 0) {
        outcome.error = others < 0
            ? QStringLiteral("无法恢复：") + db.lastError()
            : QStringLiteral("无法恢复：另有 %1 台收银机连接着数据库。请先关闭其他收银机上的程序，再恢复。").arg(others);
        return outcome;
    }
    const QString unpacked =
        unpackAndBackUpCurrent(db, folders, backup, programDir + QStringLiteral("/data"), &outcome);
    if (unpacked.isEmpty())
        return outcome;
    // The unpacked copy is removed whether or not the replacement succeeded.
    const QString why = ReplaceServerShop(db, unpacked);
    QFile::remove(unpacked);
    if (!why.isEmpty()) {
        outcome.error = QStringLiteral("无法恢复，数据库没有改动：") + why;
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

} // namespace

RestoreOutcome RestoreBackup(Connection& db, const BackupFolders& folders, const QString& backup,
                             const QString& programDir, const QString& iniPath)
{
    if (auto* server = dynamic_cast<PgConnection*>(&db))
        return restoreServerShop(*server, folders, backup, programDir);
    RestoreOutcome outcome;
    const QString dataDir = programDir + QStringLiteral("/data");
    const QString unpacked = unpackAndBackUpCurrent(db, folders, backup, dataDir, &outcome);
    if (unpacked.isEmpty())
        return outcome;
    // The current file is set aside under a name that carries the moment of the restore, for
    // example data.mdb.replaced-yyyyMMdd-HHmmss.
    const QString aside = dataDir + QStringLiteral("/data.mdb.replaced-")
        + Clock::current().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString why = ReplaceDatabaseFile(db, unpacked, aside, programDir, iniPath);
    if (!why.isEmpty()) {
        QFile::remove(unpacked);
        outcome.error = QStringLiteral("无法恢复：") + why;
        return outcome;
    }
    // Syncs the data folder so the file swap lasts.
    FlushFolder(dataDir);
    outcome.ok = true;
    return outcome;
}

BackupFolders BackupFoldersOf(Connection& db)
{
    // The main folder lies in the data folder; the second one comes from the setting, trimmed, and
    // an empty value means there is no second copy.
    return {AppPaths::dataDir() + QStringLiteral("/备份"),
            SettingsStore(db).ReadSetting(QStringLiteral("第二备份文件夹")).trimmed()};
}
