/*
 * Copies a shop's tables between two connections, either of them a shop file or a PostgreSQL
 * server. ShopTablesOf derives the list of tables and columns from the template schema and from
 * both sides. CopyShopTable then empties each target table and fills it with one literal insert
 * per source row. CompareShopTable checks each table by its row count and its per-column sums.
 * CopyShop runs these steps in order for the command line, and ServerBackup reuses them
 * separately.
 */
#include "storage/postgres/ShopCopy.h"

#include "storage/Schema.h"
#include "storage/SqlQuoting.h"
#include "storage/engine/ColumnRules.h"
#include "storage/engine/Database.h"
#include "storage/postgres/PgConnection.h"
#include "storage/postgres/PgSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <memory>

namespace {

// The shop's tables, named by the template.
QStringList shopTableNames()
{
    // Tables come in the order the template creates them, and every copy uses this order.
    QStringList names;
    static const QRegularExpression create(QStringLiteral(R"(CREATE TABLE (\S+) \()"));
    for (auto it = create.globalMatch(TemplateSchemaScript()); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// The columns a connection holds now: both engines read them from the
// database itself, so columns added after the template are there too.
const JetColumnTypes* columnTypesOf(Connection& db)
{
    // Only these two connection types can describe their columns. Any other type gives nullptr,
    // and ShopTablesOf then refuses the copy.
    if (auto* file = dynamic_cast<Database*>(&db))
        return &file->columnTypes();
    if (auto* server = dynamic_cast<PgConnection*>(&db))
        return &server->columnTypes();
    return nullptr;
}

// Every kind other than Text, DateTime and Any counts as numeric, which means it is written as a
// bare number and summed in the check.
bool isNumeric(ColumnKind kind)
{
    return kind != ColumnKind::Text && kind != ColumnKind::DateTime && kind != ColumnKind::Any;
}

// One side of the copy, opened as the program would open it.
class Shop {
public:
    bool open(const QString& name, bool mustExist, QString* error)
    {
        // Both server forms, a URI or key=value text, are opened and prepared in the same way.
        // `error` must not be null.
        if (IsServerDatabase(name)) {
            auto pg = std::make_unique<PgConnection>();
            if (!pg->open(name) || !PreparePostgresShop(*pg, QString())) {
                *error = pg->lastError();
                return false;
            }
            // m_server is a plain pointer into the connection that m_db owns, kept for the steps
            // only a server side needs. It stays null for a data folder.
            m_server = pg.get();
            m_db = std::move(pg);
            return true;
        }
        // A source folder must already hold data/data.mdb. A target folder is opened and migrated,
        // so one that has no database yet is allowed.
        if (mustExist && !QFileInfo::exists(name + QStringLiteral("/data/data.mdb"))) {
            *error = QStringLiteral("数据文件夹中没有数据库：") + QDir(name).absolutePath();
            return false;
        }
        auto file = std::make_unique<Database>();
        const DatabaseStartup startup = OpenAndMigrateDatabase(*file, name, name + QStringLiteral("/配置文件.ini"));
        if (startup.result != DatabaseOpenResult::Opened) {
            *error = QStringLiteral("数据库打开失败：") + QDir(name).absolutePath();
            return false;
        }
        m_db = std::move(file);
        return true;
    }
    Connection& db() { return *m_db; }
    PgConnection* server() { return m_server; }

private:
    std::unique_ptr<Connection> m_db;
    PgConnection* m_server = nullptr;
};

QString literal(const Connection& db, int index, ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::Any:
        return sqlLiteral(db.text(index));
    case ColumnKind::DateTime: {
        const QString text = db.text(index);
        // An empty date is written as SQL null, so no empty string reaches a date column.
        return text.isEmpty() ? QStringLiteral("null") : sqlLiteral(text);
    }
    default:
        // Every digit the value has: the copy holds the very same number.
        return QString::number(db.number(index), 'g', 17);
    }
}

// count(*) and the sum of every numeric column, in one reading of the table.
bool readFigures(Connection& db, const ShopTable& table, QVector<double>* figures)
{
    // The figures come back in a fixed order: the row count at index 0, then one sum for each
    // numeric column in column order, which CompareShopTable relies on.
    QStringList parts{QStringLiteral("count(*)")};
    for (const ShopColumn& c : table.columns)
        if (isNumeric(c.kind))
            parts << QStringLiteral("sum(") + c.name + u')';
    if (!db.openQuery(QStringLiteral("select ") + parts.join(u',') + QStringLiteral(" from ") + table.name))
        return false;
    figures->clear();
    for (int i = 0; i < parts.size(); ++i)
        figures->append(db.number(i));
    db.closeQuery();
    return true;
}

} // namespace

bool IsServerDatabase(const QString& name)
{
    // Any '=' makes the name a server connection text, such as "host=db dbname=shop", even when no
    // scheme is present.
    return name.startsWith(QLatin1String("postgresql://")) || name.startsWith(QLatin1String("postgres://"))
        || name.contains(u'=');
}

QVector<ShopTable> ShopTablesOf(Connection& source, Connection& target, QString* error)
{
    const JetColumnTypes* from = columnTypesOf(source);
    const JetColumnTypes* to = columnTypesOf(target);
    if (!from || !to) {
        *error = QStringLiteral("此数据库不支持复制");
        return {};
    }
    QVector<ShopTable> tables;
    for (const QString& name : shopTableNames()) {
        // The source's column order decides the order of columns in the select and the insert.
        const QStringList columns = from->columns(name);
        const QStringList targetColumns = to->columns(name);
        if (columns.isEmpty() || targetColumns.isEmpty()) {
            *error = QStringLiteral("数据库中没有表 ") + name;
            return {};
        }
        ShopTable table{name, {}};
        for (const QString& column : columns) {
            // Columns are matched without regard to case, and a target column that the source
            // lacks is left out of the copy.
            if (!targetColumns.contains(column, Qt::CaseInsensitive)) {
                *error = QStringLiteral("目标数据库的表 ") + name + QStringLiteral(" 中没有列 ") + column;
                return {};
            }
            // The target's rule says how the value is written; a row identity
            // without a rule of its own takes the source's.
            ColumnKind kind = to->rule(name, column).kind;
            if (kind == ColumnKind::Any)
                kind = from->rule(name, column).kind;
            table.columns.append({column, kind});
        }
        tables.append(table);
    }
    return tables;
}

QString ShopTableSelect(const ShopTable& table)
{
    QStringList names;
    for (const ShopColumn& c : table.columns)
        names << c.name;
    return QStringLiteral("select ") + names.join(u',') + QStringLiteral(" from ") + table.name;
}

// Each row is sent as a separate insert built from literals. The first row that fails stops the
// copy, and the query is closed on both the success and the failure path.
bool InsertShopRows(Connection& source, Connection& target, const ShopTable& table, QString* error)
{
    QStringList names;
    for (const ShopColumn& c : table.columns)
        names << c.name;
    const QString insert = QStringLiteral("insert into ") + table.name + QStringLiteral(" (") + names.join(u',')
        + QStringLiteral(") values (");
    for (; !source.atEnd(); source.moveNext()) {
        QStringList values;
        for (int i = 0; i < table.columns.size(); ++i)
            values << literal(source, i, table.columns[i].kind);
        if (!target.execute(insert + values.join(u',') + u')')) {
            *error = table.name + QStringLiteral("：") + target.lastError();
            source.closeQuery();
            return false;
        }
    }
    source.closeQuery();
    return true;
}

bool CopyShopTable(Connection& source, Connection& target, const ShopTable& table, QString* error)
{
    // The target table is emptied first. The reported error is the target's if it has one,
    // otherwise the source's.
    if (!target.execute(QStringLiteral("delete * from ") + table.name) || !source.openQuery(ShopTableSelect(table))) {
        *error = table.name + QStringLiteral("：") + (target.lastError().isEmpty() ? source.lastError() : target.lastError());
        return false;
    }
    return InsertShopRows(source, target, table, error);
}

QString CompareShopTable(Connection& source, Connection& target, const ShopTable& table, qint64* rows)
{
    QVector<double> a;
    QVector<double> b;
    if (!readFigures(source, table, &a))
        return QStringLiteral("无法读取表 ") + table.name + QStringLiteral("：") + source.lastError();
    if (!readFigures(target, table, &b))
        return QStringLiteral("无法读取表 ") + table.name + QStringLiteral("：") + target.lastError();
    if (rows)
        *rows = qint64(b.value(0));
    if (a.value(0) != b.value(0))
        return QStringLiteral("表 ") + table.name + QStringLiteral(" 的行数不同");
    // i follows readFigures' layout: index 0 is the count, so the first sum sits at index 1 and i
    // advances only on numeric columns.
    qsizetype i = 1;
    for (const ShopColumn& c : table.columns) {
        if (!isNumeric(c.kind))
            continue;
        // The allowed difference is one millionth of the source sum and at least 1e-6 in absolute
        // terms. A sum of 2,000,000 tolerates a difference of 2, and a sum of 0.5 tolerates
        // 0.000001.
        if (std::fabs(a[i] - b[i]) > 1e-6 * std::max(1.0, std::fabs(a[i])))
            return QStringLiteral("表 ") + table.name + QStringLiteral(" 的 ") + c.name + QStringLiteral(" 合计不同");
        ++i;
    }
    return {};
}

ShopCopyResult CopyShop(const QString& from, const QString& to)
{
    ShopCopyResult result;
    Shop source;
    Shop target;
    QString error;
    if (!source.open(from, true, &error) || !target.open(to, false, &error)) {
        result.report = error;
        return result;
    }
    // A target already holding orders is refused before any table is read. A count that cannot be
    // read falls back to an empty text, which converts to 0.
    if (FirstField(target.db(), QStringLiteral("select count(*) from 存单")).value_or(QString()).toLongLong() != 0) {
        result.report = QStringLiteral("目标数据库中已有存单，不能复制到其中。");
        return result;
    }
    const QVector<ShopTable> tables = ShopTablesOf(source.db(), target.db(), &error);
    if (tables.isEmpty()) {
        result.report = QStringLiteral("复制失败，目标数据库未改动：") + error;
        return result;
    }
    {
        Transaction t(target.db());
        if (!t.isActive()) {
            result.report = target.db().lastError();
            return result;
        }
        for (const ShopTable& table : tables)
            if (!CopyShopTable(source.db(), target.db(), table, &error)) {
                result.report = QStringLiteral("复制失败，目标数据库未改动：") + error;
                return result;
            }
        // The identity script runs only on a server target, inside the same transaction and before
        // commit.
        if ((target.server() && !target.server()->executeScript(PostgresIdentityScript())) || !t.commit()) {
            result.report = QStringLiteral("复制失败，目标数据库未改动：") + target.db().lastError();
            return result;
        }
    }
    // Every table's rows counted and every numeric column summed on both sides.
    QStringList lines;
    // The check runs after the commit, so a mismatch is reported with the copied rows already in
    // the target.
    for (const ShopTable& table : tables) {
        qint64 rows = 0;
        if (const QString differs = CompareShopTable(source.db(), target.db(), table, &rows); !differs.isEmpty()) {
            result.report = QStringLiteral("核对失败：") + differs;
            return result;
        }
        lines << table.name + QStringLiteral(" ") + QString::number(rows) + QStringLiteral(" 行");
    }
    result.ok = true;
    result.report = QStringLiteral("复制完成，行数与合计已核对：") + lines.join(QStringLiteral("，"));
    return result;
}
