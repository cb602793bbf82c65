/*
 * Rewrites the SQLite text of the Jet translation for PostgreSQL in one pass over its characters.
 * Text literals are copied untouched, while quoted names, ?N placeholders and the word like are
 * changed. The result then goes through pageByKey, which reshapes only a page walk's statement.
 * insertedTable and postgresColumnType serve the rest of the engine: the table an insert fills,
 * and the schema type for a Jet column type.
 */
#include "storage/postgres/PgDialect.h"

#include <QRegularExpression>

namespace {

// The page walk (JetPaging.h) fetches its rows by the identities a limited
// subquery picks. Written "id in (select …)", PostgreSQL cannot tell how
// few they are and scans the whole table for them; written "id =
// any(array(select …))", it looks each one up in the key.
QString pageByKey(const QString& sql)
{
    // The pattern must match the whole statement up to its trailing order by, or the text comes
    // back unchanged. The lazy .*? ends the with-clause at its first " as jet_rows)".
    static const QRegularExpression page(
        QStringLiteral(R"(^(with jet_n\(n\) as materialized \(.*? as jet_rows\) select \* from \S+ where \S+) in )"
                       R"(\((select .*)\)( order by \S+(?: desc)?)\s*$)"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = page.match(sql);
    if (!m.hasMatch())
        return sql;
    // Capture 1 runs up to the key column, 2 is the limited subquery, and 3 the ordering.
    return m.captured(1) + QStringLiteral(" = any(array(") + m.captured(2) + QStringLiteral("))") + m.captured(3);
}

} // namespace

QString postgresDialect(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'') {
            // A literal, its doubled quotes included, copied as it is.
            qsizetype j = i + 1;
            // Stops at a quote not followed by another; a doubled quote is stepped over as a pair.
            // An unterminated literal runs to the end and is copied whole.
            while (j < n && !(sql[j] == u'\'' && (j + 1 >= n || sql[j + 1] != u'\'')))
                j += sql[j] == u'\'' ? 2 : 1;
            out += QStringView(sql).mid(i, j - i + 1);
            i = j;
        } else if (c == u'"') {
            qsizetype j = i + 1;
            while (j < n && !(sql[j] == u'"' && (j + 1 >= n || sql[j + 1] != u'"')))
                j += sql[j] == u'"' ? 2 : 1;
            QString name = sql.mid(i, j - i + 1);
            // Only ASCII characters are lowered: "OrderID" becomes "orderid", and any other
            // character stays as written.
            for (QChar& ch : name)
                if (ch.unicode() < 128)
                    ch = ch.toLower();
            out += name;
            i = j;
        } else if (c == u'?' && i + 1 < n && sql[i + 1].isDigit()) {
            // PostgreSQL refuses a word glued to a placeholder ($1and).
            qsizetype j = i + 1;
            while (j < n && sql[j].isDigit())
                ++j;
            out += u'$' + QStringView(sql).mid(i + 1, j - i - 1);
            // Example: ?1and becomes $1 and, while ?12) becomes $12) with no space added.
            if (j < n && (sql[j].isLetter() || sql[j] == u'_'))
                out += u' ';
            // j - 1 because the loop's ++i then lands on the first character after the digits.
            i = j - 1;
        } else if ((c == u'l' || c == u'L') && (i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == u'_'))
                   && QStringView(sql).mid(i, 4).compare(u"like", Qt::CaseInsensitive) == 0
                   && (i + 4 >= n || !(sql[i + 4].isLetterOrNumber() || sql[i + 4] == u'_'))) {
            // Only a whole word of any case is matched; the checks on either side leave names such
            // as unlike or liked alone.
            out += QStringLiteral("ilike");
            // Three, not four: the loop's ++i steps past the last letter.
            i += 3;
        } else {
            out += c;
        }
    }
    return pageByKey(out);
}

QString insertedTable(const QString& jetStatement)
{
    // The table is a bracketed name, which may hold spaces, or else the text up to whitespace or
    // an opening parenthesis.
    static const QRegularExpression insert(QStringLiteral(R"(^\s*insert\s+into\s+(\[[^\]]+\]|[^\s(]+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = insert.match(jetStatement);
    if (!m.hasMatch())
        return {};
    QString table = m.captured(1);
    // The brackets are stripped: [Order Lines] gives Order Lines.
    if (table.startsWith(u'['))
        table = table.mid(1, table.size() - 2);
    return table;
}

QString postgresColumnType(const QString& jetType)
{
    // Case and spaces go first: "VARCHAR (20)" becomes "varchar(20)", and then varchar(20) collate
    // "C".
    const QString t = jetType.trimmed().toLower().remove(u' ');
    if (t == u"double")
        return QStringLiteral("double precision");
    if (t == u"single")
        return QStringLiteral("real");
    if (t == u"short")
        return QStringLiteral("smallint");
    if (t == u"integer" || t == u"long")
        return QStringLiteral("integer");
    if (t == u"datetime")
        return QStringLiteral("jet_datetime");
    if (t == u"bit" || t == u"yesno")
        return QStringLiteral("jet_bit");
    // A length makes varchar of that length; without one the type is plain text. Both compare by
    // byte order under collation C.
    if (t.startsWith(u"varchar") || t.startsWith(u"text")) {
        const qsizetype open = t.indexOf(u'(');
        return (open < 0 ? QStringLiteral("text") : QStringLiteral("varchar") + t.mid(open))
            + QStringLiteral(" collate \"C\"");
    }
    // Returned lowered and without spaces: "decimal(10, 2)" gives "decimal(10,2)".
    return t; // decimal(p,s) and others as written
}
