// Changing a column's type, which SQLite cannot do in place: the table is
// rebuilt under the new definition with its rows, indexes and counter.
#include "storage/engine/Database.h"
#include "storage/engine/JetAlter.h"

#include "storage/engine/Statement.h"

#include <sqlite3.h>

namespace {

// Splits the column list of a CREATE TABLE statement at its top-level commas.
bool splitCreate(const QString& sql, QString* head, QStringList* parts, QString* tail)
{
    // Everything before the first '(' becomes the head, and the matching ')' ends the list, with
    // what follows it kept as the tail.
    const qsizetype open = sql.indexOf(u'(');
    if (open < 0)
        return false;
    int depth = 0;
    QChar quote;
    qsizetype start = open + 1;
    // The loop starts on the '(' itself so depth is 1 inside the list: in "CREATE TABLE t (a INT,
    // b DECIMAL(10,2))" only the comma after INT is at depth 1, giving "a INT" and " b
    // DECIMAL(10,2)".
    for (qsizetype i = open; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Inside quotes or brackets no character counts, so commas and parentheses in names or
        // defaults never split a definition.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
        } else if (c == u'[') {
            quote = u']';
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth == 0) {
                parts->append(sql.mid(start, i - start));
                *head = sql.left(open);
                *tail = sql.mid(i + 1);
                return true;
            }
        } else if (c == u',' && depth == 1) {
            parts->append(sql.mid(start, i - start));
            start = i + 1;
        }
    }
    // Running out of text before the list closes means the definition cannot be read.
    return false;
}

// Splits one column definition into its name and the position range of its type.
bool columnDefinition(const QString& def, QString* name, qsizetype* typeStart, qsizetype* typeEnd)
{
    // A definition of only whitespace has no name and is refused.
    qsizetype i = 0;
    while (i < def.size() && def[i].isSpace())
        ++i;
    if (i >= def.size())
        return false;
    const QChar first = def[i];
    qsizetype nameEnd;
    // A quoted or bracketed name is returned without its quotes; nameEnd then points past the
    // closing quote.
    if (first == u'"' || first == u'`' || first == u'[') {
        const QChar close = first == u'[' ? u']' : first;
        nameEnd = def.indexOf(close, i + 1);
        if (nameEnd < 0)
            return false;
        *name = def.mid(i + 1, nameEnd - i - 1);
        ++nameEnd;
    } else {
        nameEnd = i;
        while (nameEnd < def.size() && !def[nameEnd].isSpace())
            ++nameEnd;
        *name = def.mid(i, nameEnd - i);
    }
    // The type: words and one parenthesized group up to the first constraint keyword.
    static const QStringList constraints = {QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"),
        QStringLiteral("NOT"), QStringLiteral("NULL"), QStringLiteral("UNIQUE"),
        QStringLiteral("CHECK"), QStringLiteral("DEFAULT"), QStringLiteral("COLLATE"),
        QStringLiteral("REFERENCES"), QStringLiteral("GENERATED"), QStringLiteral("AS")};
    qsizetype p = nameEnd;
    while (p < def.size() && def[p].isSpace())
        ++p;
    *typeStart = p;
    *typeEnd = p;
    // For " price DECIMAL(10,2) NOT NULL" the type range covers "DECIMAL(10,2)" and stops at NOT;
    // with no type at all, typeStart equals typeEnd.
    while (p < def.size()) {
        while (p < def.size() && def[p].isSpace())
            ++p;
        if (p >= def.size())
            break;
        if (def[p] == u'(') {
            const qsizetype close = def.indexOf(u')', p);
            if (close < 0)
                return false;
            p = close + 1;
            *typeEnd = p;
            continue;
        }
        qsizetype wordEnd = p;
        while (wordEnd < def.size() && (def[wordEnd].isLetterOrNumber() || def[wordEnd] == u'_'))
            ++wordEnd;
        // A character that is neither part of a word nor '(' ends the type.
        if (wordEnd == p)
            break;
        if (constraints.contains(def.mid(p, wordEnd - p).toUpper()))
            break;
        p = wordEnd;
        *typeEnd = p;
    }
    return true;
}

// Spaces and case are dropped so "decimal (10, 2)" and "DECIMAL(10,2)" compare equal.
QString normalizedType(const QString& type)
{
    QString t = type.simplified().toUpper();
    t.remove(u' ');
    return t;
}

} // namespace

bool Database::runAlterColumn(const QString& table, const QString& column, const QString& type)
{
    if (!m_db)
        return fail(QStringLiteral("数据库未打开"));
    closeQuery(); // a pending read would lock the table against DROP
    const QString newType = jetDeclaredType(type);

    QString realTable;
    QString createSql;
    QStringList extras; // indexes and non-rule triggers, recreated after the rebuild
    {
        Statement stmt(m_db);
        // The lookup ignores case, and realTable takes the name as stored, which the rebuild then
        // uses.
        if (!stmt.prepare(QByteArrayLiteral(
                "select name, sql from sqlite_master where type='table' and name=?1 collate nocase")))
            return failStatement(stmt);
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(stmt.handle(), 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        if (stmt.step() == SQLITE_ROW) {
            realTable = stmt.columnText(0);
            createSql = stmt.columnText(1);
        }
    }
    if (realTable.isEmpty())
        return fail(QStringLiteral("表不存在：") + table);
    QString head;
    QString tail;
    QStringList defs;
    if (!splitCreate(createSql, &head, &defs, &tail))
        return fail(QStringLiteral("无法读取表的定义：") + table);
    QStringList columnNames;
    bool found = false;
    // Definitions are edited in place, so the changed one goes into the CREATE built from defs
    // below.
    for (QString& def : defs) {
        QString name;
        qsizetype typeStart = 0;
        qsizetype typeEnd = 0;
        if (!columnDefinition(def, &name, &typeStart, &typeEnd))
            continue;
        // A part whose first word opens a table constraint is kept in the definition but is not a
        // column, so it stays out of the copied column list.
        const QString upperFirst = name.toUpper();
        if (upperFirst == u"CONSTRAINT" || upperFirst == u"PRIMARY" || upperFirst == u"UNIQUE"
            || upperFirst == u"CHECK" || upperFirst == u"FOREIGN")
            continue; // a table constraint, not a column
        columnNames << name;
        if (name.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        found = true;
        // When the type already matches, nothing is rebuilt and nothing is changed.
        if (normalizedType(def.mid(typeStart, typeEnd - typeStart)) == normalizedType(newType))
            return true; // already of that type: nothing to do
        // A space is added when the type sat right before other text: "a PRIMARY KEY" with TEXT
        // becomes "a TEXT PRIMARY KEY".
        def = def.left(typeStart) + newType + (typeEnd < def.size() && !def[typeEnd].isSpace() ? u" " : u"")
            + def.mid(typeEnd);
    }
    if (!found)
        return fail(QStringLiteral("列不存在：") + column);
    {
        Statement stmt(m_db);
        // Indexes SQLite makes itself for constraints have no SQL, so they are skipped here and
        // come back from the constraints in the new definition.
        if (!stmt.prepare(QByteArrayLiteral("select sql from sqlite_master where tbl_name=?1 and "
                                            "type in ('index','trigger') and sql is not null")))
            return failStatement(stmt);
        const QByteArray name = realTable.toUtf8();
        sqlite3_bind_text(stmt.handle(), 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        while (stmt.step() == SQLITE_ROW)
            extras << stmt.columnText(0);
    }
    const QString temp = realTable + QStringLiteral("__jet_alter");
    QStringList quotedColumns;
    // Columns are copied by name in the same order on both sides of the INSERT … SELECT.
    for (const QString& name : columnNames)
        quotedColumns << sqlName(name);
    const QString columnList = quotedColumns.join(u',');
    const QString sequence = QStringLiteral("select seq from sqlite_sequence where name=") + sqlLiteral(realTable);

    QStringList steps;
    // The tail after the column list is kept, so table options written after the closing
    // parenthesis carry over.
    steps << QStringLiteral("CREATE TABLE ") + sqlName(temp) + QStringLiteral(" (") + defs.join(u',') + u')' + tail;
    steps << QStringLiteral("INSERT INTO ") + sqlName(temp) + QStringLiteral(" (") + columnList
            + QStringLiteral(") SELECT ") + columnList + QStringLiteral(" FROM ") + sqlName(realTable);
    // DROP TABLE removes the table's row from sqlite_sequence, so the old counter is saved in a
    // temporary table first.
    steps << QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS jet_alter_seq(seq INTEGER)");
    steps << QStringLiteral("DELETE FROM temp.jet_alter_seq");
    const bool autoincrement = createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    if (autoincrement)
        steps << QStringLiteral("INSERT INTO temp.jet_alter_seq ") + sequence;
    steps << QStringLiteral("DROP TABLE ") + sqlName(realTable);
    steps << QStringLiteral("ALTER TABLE ") + sqlName(temp) + QStringLiteral(" RENAME TO ") + sqlName(realTable);
    if (autoincrement) {
        // The sequence keeps the higher of the old counter and the copied IDs.
        steps << QStringLiteral("UPDATE sqlite_sequence SET seq=max(seq,(select ifnull(max(seq),0) from "
                                "temp.jet_alter_seq)) WHERE name=")
                + sqlLiteral(realTable);
        // When no sequence row exists after the rename, as when the table had no rows to copy, the
        // saved counter is inserted as a new row.
        steps << QStringLiteral("INSERT INTO sqlite_sequence(name,seq) SELECT ") + sqlLiteral(realTable)
                + QStringLiteral(",seq FROM temp.jet_alter_seq WHERE NOT EXISTS (select 1 from "
                                 "sqlite_sequence where name=")
                + sqlLiteral(realTable) + u')';
    }
    // Indexes and triggers go with the dropped table, so their saved SQL runs again once the new
    // table has the real name.
    steps << extras;
    steps << QStringLiteral("DROP TABLE temp.jet_alter_seq");

    // m_lastInsertId is put back to this value after the rebuild, whether it succeeds or fails, so
    // rows copied during the rebuild never show as the last insert.
    const qint64 lastId = m_lastInsertId;
    // The savepoint makes the rebuild all or nothing, also inside a transaction the caller already
    // has open.
    if (!exec(QStringLiteral("SAVEPOINT jet_alter")))
        return false;
    for (const QString& step : steps) {
        if (!exec(step)) {
            // The message is saved first, since the rollback statements can overwrite m_error.
            const QString error = m_error;
            // ROLLBACK TO undoes the steps and RELEASE then ends the savepoint, so no half-built
            // table or lost data is left.
            exec(QStringLiteral("ROLLBACK TO jet_alter"));
            exec(QStringLiteral("RELEASE jet_alter"));
            m_lastInsertId = lastId;
            return fail(error);
        }
    }
    m_lastInsertId = lastId;
    return exec(QStringLiteral("RELEASE jet_alter"));
}

