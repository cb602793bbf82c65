#include "storage/postgres/ShopCopy.h"

#include "common/Numbers.h"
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

struct Column {
    QString name;
    ColumnKind kind;
};
struct Table {
    QString name;
    QVector<Column> columns;
};

// The shop's tables and columns, read from the template, with the kinds
// the start-up's migrations gave them.
QVector<Table> shopTables()
{
    QVector<Table> tables;
    static const QRegularExpression create(QStringLiteral(R"(CREATE TABLE (\S+) \((.*)\);)"));
    for (auto it = create.globalMatch(TemplateSchemaScript()); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        Table table{m.captured(1), {}};
        static const QRegularExpression column(QStringLiteral(R"((\S+) ([A-Z]+(?:\(\d+(?:,\d+)?\))?))"));
        for (const QString& part : m.captured(2).split(QStringLiteral(", "))) {
            const QRegularExpressionMatch c = column.match(part.trimmed());
            if (!c.hasMatch())
                continue;
            const bool widened = c.captured(1) == u"数量" || c.captured(1) == u"实付" || c.captured(1) == u"已付";
            table.columns.append({c.captured(1), widened ? ColumnKind::Double : columnRuleOf(c.captured(2)).kind});
        }
        if (table.name == u"存单")
            table.columns.append({QStringLiteral("备注"), ColumnKind::Text});
        tables.append(table);
    }
    return tables;
}

bool isNumeric(ColumnKind kind)
{
    return kind != ColumnKind::Text && kind != ColumnKind::DateTime && kind != ColumnKind::Any;
}

// One side of the copy, opened as the program would open it.
class Shop {
public:
    bool open(const QString& name, bool mustExist, QString* error)
    {
        if (IsServerDatabase(name)) {
            auto pg = std::make_unique<PgConnection>();
            if (!pg->open(name) || !PreparePostgresShop(*pg, QString())) {
                *error = pg->lastError();
                return false;
            }
            m_server = pg.get();
            m_db = std::move(pg);
            return true;
        }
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
    QString scalar(const QString& query)
    {
        QString value;
        if (m_db->openQuery(query)) {
            value = m_db->text(0);
            m_db->closeQuery();
        }
        return value;
    }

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
        return text.isEmpty() ? QStringLiteral("null") : sqlLiteral(text);
    }
    default:
        return numberToText(db.number(index));
    }
}

bool copyTable(Connection& source, Connection& target, const Table& table, QString* error)
{
    QStringList names;
    for (const Column& c : table.columns)
        names << c.name;
    const QString columns = names.join(u',');
    if (!target.execute(QStringLiteral("delete * from ") + table.name)
        || !source.openQuery(QStringLiteral("select ") + columns + QStringLiteral(" from ") + table.name)) {
        *error = table.name + QStringLiteral("：") + (target.lastError().isEmpty() ? source.lastError() : target.lastError());
        return false;
    }
    const QString insert = QStringLiteral("insert into ") + table.name + QStringLiteral(" (") + columns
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

} // namespace

bool IsServerDatabase(const QString& name)
{
    return name.startsWith(QLatin1String("postgresql://")) || name.startsWith(QLatin1String("postgres://"))
        || name.contains(u'=');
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
    if (target.scalar(QStringLiteral("select count(*) from 存单")).toLongLong() != 0) {
        result.report = QStringLiteral("目标数据库中已有存单，不能复制到其中。");
        return result;
    }
    const QVector<Table> tables = shopTables();
    {
        Transaction t(target.db());
        if (!t.isActive()) {
            result.report = target.db().lastError();
            return result;
        }
        for (const Table& table : tables)
            if (!copyTable(source.db(), target.db(), table, &error)) {
                result.report = QStringLiteral("复制失败，目标数据库未改动：") + error;
                return result;
            }
        if ((target.server() && !target.server()->executeScript(PostgresIdentityScript())) || !t.commit()) {
            result.report = QStringLiteral("复制失败，目标数据库未改动：") + target.db().lastError();
            return result;
        }
    }
    // Every table's rows counted and every numeric column summed on both sides.
    QStringList lines;
    for (const Table& table : tables) {
        const QString count = QStringLiteral("select count(*) from ") + table.name;
        const QString copied = target.scalar(count);
        if (source.scalar(count) != copied) {
            result.report = QStringLiteral("核对失败：表 ") + table.name + QStringLiteral(" 的行数不同");
            return result;
        }
        for (const Column& c : table.columns) {
            if (!isNumeric(c.kind))
                continue;
            const QString sum = QStringLiteral("select sum(") + c.name + QStringLiteral(") from ") + table.name;
            const double a = textToNumber(source.scalar(sum));
            const double b = textToNumber(target.scalar(sum));
            if (std::fabs(a - b) > 1e-6 * std::max(1.0, std::fabs(a))) {
                result.report = QStringLiteral("核对失败：表 ") + table.name + QStringLiteral(" 的 ") + c.name
                    + QStringLiteral(" 合计不同");
                return result;
            }
        }
        lines << table.name + QStringLiteral(" ") + copied + QStringLiteral(" 行");
    }
    result.ok = true;
    result.report = QStringLiteral("复制完成，行数与合计已核对：") + lines.join(QStringLiteral("，"));
    return result;
}
