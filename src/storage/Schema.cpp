#include "storage/Schema.h"

#include "common/AppPaths.h"
#include "common/Clock.h"
#include "common/LogCategories.h"
#include "common/Numbers.h"
#include "resources/CarriedResources.h"
#include "storage/SettingsStore.h"
#include "storage/engine/Database.h"
#include "storage/engine/DatabaseCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <vector>

namespace {

// Our own changes to the file beyond the template's, in order. The file's
// PRAGMA user_version counts the steps it has had (0: a file of an earlier
// build, which may hold any earlier set of indexes); each step runs in a
// transaction of its own that also counts it. A step once released never
// changes: a later change is a new step at the end. Every statement is safe
// on a file that already has the change (a column is added only when missing).
const std::vector<std::vector<const char*>> ownSteps = {
    // 1: indexes beyond the template's. The history's pages, count and sums,
    // the reports' periods, one item's sales and the customer lookups and
    // searches each read one of these alone. The history's count reads each
    // order's ID as round(ID), the ID itself (any ID, also one below 1
    // written by another tool), kept in the index as a column of its own:
    // read with the amounts, it spares digging each entry's row ID out of it,
    // which costs a tenth of a million-order count.
    {
        "CREATE INDEX IF NOT EXISTS 存单时间金额序号 ON 存单 (时间, 实付, 合计, round(ID))",
        "CREATE INDEX IF NOT EXISTS 存单序号金额 ON 存单 (round(ID), 实付, 合计)",
        "CREATE INDEX IF NOT EXISTS 存单外卖序号 ON 存单 (round(ID), 实付, 合计) WHERE 地址 <> ''",
        "CREATE INDEX IF NOT EXISTS 存单电话 ON 存单 (电话)",
        "CREATE INDEX IF NOT EXISTS 详单时间金额 ON 存单详单 (销售时间, 菜名, 小计, 数量)",
        "CREATE INDEX IF NOT EXISTS 详单菜名时间 ON 存单详单 (菜名, 销售时间, 小计)",
        "CREATE INDEX IF NOT EXISTS 客户姓名 ON 客户 (姓名)",
    },
    // 2: the indexes of earlier builds, covered by those of step 1 or replaced by them
    {
        "DROP INDEX IF EXISTS 存单时间",
        "DROP INDEX IF EXISTS 存单时间金额",
        "DROP INDEX IF EXISTS 存单编号金额",
        "DROP INDEX IF EXISTS 存单外卖",
    },
    // 3: the items' product barcodes, digits only, up to 14 (GTIN-14)
    {
        "alter table 菜单 add 条码 varchar(14)",
    },
};

// Columns whose type the version migration changes, from the template's.
bool isMigratedColumn(const QString& table, const QString& column)
{
    return (table == u"存单详单" && column == u"数量") || (table == u"存单" && (column == u"实付" || column == u"已付"));
}

bool folderIsWritable(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.write-probe-XXXXXX"));
    return probe.open();
}

QString templateScript() { return QString::fromUtf8(CarriedBytes(QStringLiteral(":/storage/template.sql"))); }

QString scalar(Database& db, const QString& query) { return FirstField(db, query).value_or(QString()); }

QHash<QString, QString> columnTypes(Database& db, const QString& table)
{
    QHash<QString, QString> types;
    if (db.openQuery(QStringLiteral("PRAGMA table_info(") + jetName(table) + u')')) {
        for (; !db.atEnd(); db.moveNext())
            types.insert(db.text(1), db.text(2).toUpper().remove(u' '));
        db.closeQuery();
    }
    return types;
}

int userVersion(Database& db) { return scalar(db, QStringLiteral("PRAGMA user_version")).toInt(); }

// An "alter table T add C type" whose column T already has: there is no
// "if not exists" for a column, so the file is asked.
bool addsExistingColumn(Database& db, const QString& statement)
{
    static const QRegularExpression addColumn(QStringLiteral("^alter table (\\S+) add (\\S+) "),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = addColumn.match(statement);
    return match.hasMatch() && columnTypes(db, match.captured(1)).contains(match.captured(2));
}

// Runs the steps the file has not had yet; stops at the first that fails, as
// the later ones may rest on it. A file of a later build is left as it is.
bool runOwnSteps(Database& db)
{
    for (int done = userVersion(db); done < int(ownSteps.size()); ++done) {
        Transaction t(db);
        for (const char* text : ownSteps[done]) {
            const QString statement = QString::fromUtf8(text);
            if (!addsExistingColumn(db, statement) && !db.execute(statement))
                return false;
        }
        if (!db.execute(QStringLiteral("PRAGMA user_version = ") + QString::number(done + 1)) || !t.commit())
            return false;
    }
    return true;
}

// Builds the file under a temporary name and renames it into place, so a
// crash half-way never leaves a partial database behind.
bool createFromTemplate(const QString& path)
{
    const QString partial = path + QStringLiteral(".new");
    QFile::remove(partial);
    QFile::remove(partial + QStringLiteral("-journal"));
    bool ok = false;
    {
        Database db;
        const QString script = templateScript();
        ok = !script.isEmpty() && db.create(partial) && db.executeScript(script)
            && runOwnSteps(db);
        db.close();
    }
    if (ok)
        ok = QFile::rename(partial, path);
    if (!ok)
        QFile::remove(partial);
    return ok;
}

// Anything the opening below would change in the file.
bool needsChanges(Database& db)
{
    const bool wal = scalar(db, QStringLiteral("PRAGMA journal_mode")).compare(u"wal", Qt::CaseInsensitive) == 0;
    const bool triggers = scalar(db, QStringLiteral("select count(*) from sqlite_master where type='trigger'")).toInt() > 0;
    const bool note = columnTypes(db, QStringLiteral("存单")).contains(QStringLiteral("备注"));
    SettingsStore settings(db);
    const bool current = settings.ReadSetting(QStringLiteral("数据库版本")) == QString::fromUtf16(kVersionText);
    return wal || triggers || !note || !current || userVersion(db) < int(ownSteps.size());
}

SchemaChangeBackup& schemaChangeBackup()
{
    static SchemaChangeBackup backup;
    return backup;
}

// A consistent copy, write-ahead log included, beside the file, when no
// backup was set.
bool keepBackup(Database& db, const QString& path)
{
    if (schemaChangeBackup())
        return schemaChangeBackup()(db);
    SettingsStore settings(db);
    QString version = settings.ReadSetting(QStringLiteral("数据库版本"), QStringLiteral("0"));
    version.replace(QRegularExpression(QStringLiteral("[^0-9A-Za-z.]")), QStringLiteral("_"));
    const QString backup = path + QStringLiteral(".bak-") + version + u'-'
        + Clock::current().now().date().toString(QStringLiteral("yyyyMMdd"));
    if (IsSoundCopy(backup))
        return true; // the state before today's first change is already kept
    return CopyDatabase(db, backup);
}

} // namespace

const std::vector<std::vector<const char*>>& OwnSchemaSteps() { return ownSteps; }

QString TemplateSchemaScript() { return templateScript(); }

void SetSchemaChangeBackup(SchemaChangeBackup backup)
{
    schemaChangeBackup() = std::move(backup);
}

bool IsOurDatabase(Database& db)
{
    Database model;
    if (!model.create(QStringLiteral(":memory:")) || !model.executeScript(templateScript()))
        return false;
    QStringList tables;
    if (!model.openQuery(QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite%'")))
        return false;
    for (; !model.atEnd(); model.moveNext())
        tables << model.text(0);
    model.closeQuery();
    for (const QString& table : tables) {
        const QHash<QString, QString> wanted = columnTypes(model, table);
        const QHash<QString, QString> found = columnTypes(db, table);
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
            const QString type = found.value(it.key());
            const bool same = type == it.value() || (isMigratedColumn(table, it.key()) && type == u"DOUBLE");
            if (!same) {
                qCWarning(lcStorage) << "not our database: table" << table << "column" << it.key() << type;
                return false;
            }
        }
    }
    return !tables.isEmpty();
}

DatabaseStartup OpenAndMigrateDatabase(Database& db, const QString& programDir, const QString& iniPath)
{
    DatabaseStartup startup;
    const QString dataDir = programDir + QStringLiteral("/data");
    const QString path = dataDir + QStringLiteral("/data.mdb");

    // Checked before SQLite touches anything, so a refused start leaves no files.
    const QFileInfo file(path);
    if (!QDir().mkpath(dataDir) || !folderIsWritable(dataDir) || (file.exists() && !file.isWritable())) {
        startup.result = DatabaseOpenResult::FileNotWritable;
        return startup;
    }
    const bool existed = file.exists();
    if (!existed && !createFromTemplate(path)) {
        startup.result = DatabaseOpenResult::CannotOpen;
        startup.failure = StorageFailure::Other;
        return startup;
    }
    if (!db.open(path)) {
        startup.failure = db.lastFailure();
        startup.result = startup.failure == StorageFailure::ReadOnly ? DatabaseOpenResult::FileNotWritable
                                                                      : DatabaseOpenResult::CannotOpen;
        return startup;
    }
    if (!IsOurDatabase(db)) {
        // Tables that could not be read (another program holds the file) are not missing ones.
        startup.failure = IsFileFailure(db.lastFailure()) ? db.lastFailure() : StorageFailure::NotADatabase;
        db.close();
        startup.result = DatabaseOpenResult::CannotOpen;
        return startup;
    }
    if (existed && needsChanges(db) && !keepBackup(db, path))
        qCWarning(lcStorage) << "no backup before the schema change of" << path;
    if (!db.convertToPlainFile()) {
        qCWarning(lcStorage) << "cannot switch to a rollback journal:" << db.lastError();
        startup.failure = db.lastFailure();
        db.close();
        startup.result = DatabaseOpenResult::CannotOpen;
        return startup;
    }

    // Read from the table's columns: a new database lacks the note column,
    // and a probing query would report that as a failure.
    if (!columnTypes(db, QStringLiteral("存单")).contains(QStringLiteral("备注"))
        && !db.execute(QStringLiteral("alter table [存单] add 备注 varchar(255)")))
        qCWarning(lcStorage) << "note column not added:" << db.lastError();

    SettingsStore settings(db);
    settings.WriteDefaultSettings(iniPath);

    int decimals = textToInt(settings.ReadSetting(QStringLiteral("小数位数")));
    if (settings.ReadSetting(QStringLiteral("数据库版本")) != QString::fromUtf16(kVersionText)) {
        for (const char* migration : {"alter table 存单详单 alter column 数量 double",
                                      "alter table 存单 alter column 实付 double",
                                      "alter table 存单 alter column 已付 double"}) {
            if (!db.execute(QString::fromUtf8(migration)))
                qCWarning(lcStorage) << "migration ignored:" << migration << db.lastError();
        }
        settings.WriteSetting(QStringLiteral("数据库版本"), QString::fromUtf16(kVersionText));
        if (decimals == 0) {
            settings.WriteSetting(QStringLiteral("小数位数"), QStringLiteral("1"));
            decimals = 1;
        }
    }
    if (!runOwnSteps(db)) {
        const QString error = db.lastError();
        qCWarning(lcStorage) << "schema step" << userVersion(db) + 1 << "not made:" << error;
    }
    startup.result = DatabaseOpenResult::Opened;
    startup.quantityDecimals = decimals;
    return startup;
}
