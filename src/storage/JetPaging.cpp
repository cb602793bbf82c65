#include "storage/JetPaging.h"

#include <QRegularExpression>

// The history's page query, "select top T * from (select top U * from X
// [where F] order by [id])order by [id] desc", asks for the last T of the
// first U matching rows. Run as written, SQLite copies and sorts all U rows
// (the last page of a million orders takes seconds). The same rows come from
// walking the identities alone, from whichever end lies nearer, after
// counting the matches once.
QString nearerEndPage(const QString& jet)
{
    static const QRegularExpression page(QStringLiteral(
        "^\\s*select\\s+top\\s+(\\d+)\\s+\\*\\s+from\\s*\\(\\s*select\\s+top\\s+(\\d+)\\s+\\*\\s+from\\s+(\\S+?)"
        "(?:\\s+where\\s+(.*?))?\\s+order\\s+by\\s+(\\[?id\\]?)\\s*\\)\\s*order\\s+by\\s+\\[?id\\]?\\s+desc\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = page.match(jet);
    if (!m.hasMatch())
        return {};
    const QString take = m.captured(1);
    const QString upper = m.captured(2);
    const QString table = m.captured(3);
    const QString where = m.captured(4).isEmpty() ? QString() : QStringLiteral(" where ") + m.captured(4);
    const QString id = m.captured(5);
    const QString forwardSkip = QStringLiteral("max(min(") + upper + QStringLiteral(",n)-") + take + QStringLiteral(",0)");
    const QString backwardSkip = QStringLiteral("max(n-") + upper + QStringLiteral(",0)");
    const QString rows = QStringLiteral("min(") + take + u',' + upper + QStringLiteral(",n)");
    const QString forward = forwardSkip + QStringLiteral("<=") + backwardSkip;
    return QStringLiteral("with jet_n(n) as materialized (select count(*) from ") + table + where
        + QStringLiteral(") select * from ") + table + QStringLiteral(" where ") + id + QStringLiteral(" in (select ") + id
        + QStringLiteral(" from (select ") + id + QStringLiteral(" from ") + table + where + QStringLiteral(" order by ") + id
        + QStringLiteral(" limit (select case when ") + forward + QStringLiteral(" then ") + rows
        + QStringLiteral(" else 0 end from jet_n) offset (select ") + forwardSkip
        + QStringLiteral(" from jet_n)) union all select ") + id + QStringLiteral(" from (select ") + id
        + QStringLiteral(" from ") + table + where + QStringLiteral(" order by ") + id + QStringLiteral(" desc limit (select case when ")
        + forward + QStringLiteral(" then 0 else ") + rows + QStringLiteral(" end from jet_n) offset (select ") + backwardSkip
        + QStringLiteral(" from jet_n))) order by ") + id + QStringLiteral(" desc");
}

