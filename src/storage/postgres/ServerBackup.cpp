/*
 * Holds the server-side backup and restore of a shop. ServerCopy reads every shop table in one
 * read-only snapshot through a named cursor and writes the rows into a new shop file in a scratch
 * folder. Each step() call moves one batch, and step() checks each table once its cursor runs dry.
 * The last call renames the built file to the requested path. ReplaceServerShop goes the other way
 * inside one locked transaction, and OtherTillsConnected counts this program's other connections
 * to the same database. Both directions are built from the ShopCopy pieces ShopTablesOf,
 * InsertShopRows and CompareShopTable.
 */
#include "storage/postgres/ServerBackup.h"

#include "common/LogCategories.h"
#include "storage/Schema.h"
#include "storage/engine/Database.h"
#include "storage/postgres/PgConnection.h"
#include "storage/postgres/PgSchema.h"
#include "storage/postgres/ShopCopy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace {

// A single cursor name serves every table, since only one cursor is open at a time (m_cursorOpen).
const QString kCursor = QStringLiteral("shop_copy");

class ServerCopy final : public PageCopy {
public:
    // After a failed or abandoned copy this removes the scratch folder. done() clears m_folder
    // once the file has been moved out, so a finished copy deletes nothing here.
    ~ServerCopy() override
    {
        m_file.close();
        m_server.close();
        if (!m_folder.isEmpty())
            QDir(m_folder).removeRecursively();
    }

    bool start(PgConnection& db, const QString& path, QString* error)
    {
        m_path = path;
        // The file is made as a shop's data folder would hold it, then moved to `path`.
        m_folder = path + QStringLiteral(".d");
        // Any earlier scratch folder and any file already at `path` are removed before the copy
        // begins.
        QDir(m_folder).removeRecursively();
        QFile::remove(path);
        // Each link of the chain runs only if the previous one succeeded, and `why` takes the
        // error of the first one that failed. The copy has started only when m_tables ends up
        // non-empty.
        QString why;
        // Named apart from the tills, so a restore does not count a backup as one.
        if (!m_server.openLike(db)
            || !m_server.executeScript(QStringLiteral("set application_name = 'marovell backup'"))
            || !m_server.begin()
            || !m_server.executeScript(QStringLiteral("set transaction isolation level repeatable read, read only")))
            why = m_server.lastError();
        else if (!(m_figures = ReadBookFigures(m_server)))
            why = m_server.lastError();
        else if (OpenAndMigrateDatabase(m_file, m_folder, m_folder + QStringLiteral("/配置文件.ini")).result
                 != DatabaseOpenResult::Opened)
            why = QStringLiteral("无法建立备份文件");
        else if (!m_file.begin())
            why = m_file.lastError();
        else
            m_tables = ShopTablesOf(m_server, m_file, &why);
        if (m_tables.isEmpty()) {
            if (error)
                *error = why;
            return false;
        }
        return true;
    }

    // Call repeatedly until the result is Done or Failed; after that the same result comes back
    // without touching either side. One call does one of the following: opens a table's cursor and
    // fetches a first batch, fetches another batch, or finishes a table on an empty fetch.
    Progress step(int pages) override
    {
        if (m_progress != Progress::More)
            return m_progress;
        if (m_next == m_tables.size())
            return done();
        const ShopTable& table = m_tables[m_next];
        QString why;
        if (!m_cursorOpen) {
            // The new file may already hold rows for the table, so it is emptied before the server
            // rows go in.
            if (!m_file.execute(QStringLiteral("delete * from ") + table.name))
                return fail(m_file);
            if (!m_server.executeScript(QStringLiteral("declare ") + kCursor + QStringLiteral(" no scroll cursor for ")
                                        + ShopTableSelect(table)))
                return fail(m_server);
            m_cursorOpen = true;
        }
        // A page of the file holds some dozens of rows.
        if (!m_server.runNative(QStringLiteral("fetch %1 from ").arg(std::max(1, pages) * 8) + kCursor, {}))
            return fail(m_server);
        // An empty fetch means this table is fully read, so only then is its copy compared with
        // the snapshot and the next table taken up.
        if (m_server.atEnd()) {
            m_server.closeQuery();
            m_cursorOpen = false;
            if (!m_server.executeScript(QStringLiteral("close ") + kCursor))
                return fail(m_server);
            if (const QString differs = CompareShopTable(m_server, m_file, table); !differs.isEmpty())
                return fail(differs, StorageFailure::Other);
            ++m_next;
            return Progress::More;
        }
        // InsertShopRows writes every row of this batch and closes the query; the cursor itself
        // stays open for the next fetch.
        if (!InsertShopRows(m_server, m_file, table, &why))
            return fail(why, m_file.lastFailure());
        return Progress::More;
    }

    // Both counts are in tables, not in pages: a copy of 12 tables reports pageCount 12, and
    // remaining falls by one as each table is verified.
    int remaining() const override { return int(m_tables.size()) - m_next; }
    int pageCount() const override { return int(m_tables.size()); }
    QString error() const override { return m_error; }
    StorageFailure failure() const override { return m_failure; }
    std::optional<BookFigures> sourceFigures() const override { return m_figures; }

private:
    Progress done()
    {
        // The snapshot transaction only read, so a rollback ends it without any effect on the
        // server.
        m_server.rollback(); // it only read
        m_server.close();
        const QString built = m_folder + QStringLiteral("/data/data.mdb");
        if (!m_file.commit())
            return fail(m_file);
        m_file.close();
        // The rename runs only after the file's transaction is committed and closed, so `path`
        // never names a half-written file.
        if (!QFile::rename(built, m_path))
            return fail(QStringLiteral("无法改名为 ") + m_path, StorageFailure::IoError);
        QDir(m_folder).removeRecursively();
        m_folder.clear();
        m_progress = Progress::Done;
        return m_progress;
    }
    Progress fail(Connection& db) { return fail(db.lastError(), db.lastFailure()); }
    // A failure never reports StorageFailure::None, which keeps failure() meaningful whenever step
    // returns Failed. Rolling back both sides leaves nothing half-inserted in the new file.
    Progress fail(const QString& why, StorageFailure failure)
    {
        m_error = why;
        m_failure = failure == StorageFailure::None ? StorageFailure::Other : failure;
        m_progress = Progress::Failed;
        qCWarning(lcStorage) << "copy of the server shop failed:" << why;
        m_file.rollback();
        m_server.rollback();
        return m_progress;
    }

    PgConnection m_server;
    Database m_file;
    QString m_path;
    QString m_folder;
    QVector<ShopTable> m_tables;
    int m_next = 0;
    bool m_cursorOpen = false;
    std::optional<BookFigures> m_figures;
    Progress m_progress = Progress::More;
    QString m_error;
    StorageFailure m_failure = StorageFailure::None;
};

} // namespace

std::unique_ptr<PageCopy> StartServerCopy(PgConnection& db, const QString& path, QString* error)
{
    auto copy = std::make_unique<ServerCopy>();
    // A copy that could not start is destroyed here, and its destructor removes the scratch
    // folder.
    if (!copy->start(db, path, error))
        return nullptr;
    return copy;
}

int OtherTillsConnected(PgConnection& db)
{
    // Every till connects under the program's application name (PgConnection::open).
    const auto count = [&db] {
        // The query is sent on `db`, so its own connection is excluded by pg_backend_pid(). A
        // backup connection does not match because of the application name it sets.
        if (!db.runNative(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database()"
                                         " and application_name = current_setting('application_name')"
                                         " and pid <> pg_backend_pid()"),
                          {}))
            return -1;
        const int n = db.integer(0);
        db.closeQuery();
        return n;
    };
    // A connection closed a moment ago stays in the list until its server process has ended.
    QElapsedTimer waited;
    waited.start();
    int others = count();
    // Retries every 50 ms for up to about one second while others are still listed. Both 0 and the
    // error value -1 end the wait at once.
    while (others > 0 && waited.elapsed() < 1000) {
        QThread::msleep(50);
        others = count();
    }
    return others;
}

QString ReplaceServerShop(PgConnection& db, const QString& file)
{
    Database source;
    if (!source.open(file))
        return QStringLiteral("备份无法打开：") + source.lastError();
    QString why;
    // The columns are taken from the file and written as the server stores them, so a column that
    // the server lacks makes the restore refuse before anything is locked.
    const QVector<ShopTable> tables = ShopTablesOf(source, db, &why);
    if (tables.isEmpty())
        return why;
    QStringList names;
    for (const ShopTable& table : tables)
        names << table.name;
    // Each early return leaves the transaction uncommitted, so the copied rows are never made
    // permanent.
    Transaction t(db);
    // The tables are held for the whole swap: no till writes into a half-restored shop.
    if (!t.isActive()
        || !db.executeScript(QStringLiteral("lock table ") + names.join(QStringLiteral(", "))
                             + QStringLiteral(" in exclusive mode")))
        return db.lastError();
    for (const ShopTable& table : tables)
        if (!CopyShopTable(source, db, table, &why))
            return why;
    // Runs after all tables are copied: the day's order-number rows are emptied and the identity
    // script runs against the restored data.
    if (!db.executeScript(QStringLiteral("delete from marovell_day_numbers;\n") + PostgresIdentityScript()))
        return db.lastError();
    // The comparison runs inside the transaction, so a mismatch returns before commit.
    for (const ShopTable& table : tables)
        if (const QString differs = CompareShopTable(source, db, table); !differs.isEmpty())
            return QStringLiteral("核对失败：") + differs;
    if (!t.commit())
        return db.lastError();
    return {};
}
