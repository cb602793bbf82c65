#include "storage/engine/JetPaging.h"

#include <QRegularExpression>

// The history's page query, "select top T * from (select top U * from X
// [where F] order by [id])order by [id] desc", asks for the last T of the
// first U matching rows. Run as written, SQLite copies and sorts all U rows
// (the last page of a million orders takes seconds). Its mirror, "select top
// T * from (select top K * from X [where F] order by [id] desc) order by
// [id]", asks for the first T of the last K, which is how a page near the end
// is read cheaply. Both come to the same walk over the identities alone:
// count the first U (or last K) matches, at most that many, then skip to the
// page and fetch only its rows. Written so that PostgreSQL runs it too.
QString nearerEndPage(const QString& jet)
{
    static const QRegularExpression page(QStringLiteral(
        "^\\s*select\\s+top\\s+(\\d+)\\s+\\*\\s+from\\s*\\(\\s*select\\s+top\\s+(\\d+)\\s+\\*\\s+from\\s+(\\S+?)"
        "(?:\\s+where\\s+(.*?))?\\s+order\\s+by\\s+(\\[?id\\]?)(\\s+desc)?\\s*\\)\\s*order\\s+by\\s+\\[?id\\]?(\\s+desc|\\s+asc)?"
        "\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = page.match(jet);
    if (!m.hasMatch())
        return {};
    const bool innerDescending = !m.captured(6).isEmpty();
    const bool outerDescending = m.captured(7).trimmed().compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
    if (innerDescending == outerDescending)
        return {}; // not a page of either form
    const QString take = m.captured(1);
    const QString depth = m.captured(2);
    const QString table = m.captured(3);
    const QString where = m.captured(4).isEmpty() ? QString() : QStringLiteral(" where ") + m.captured(4);
    const QString id = m.captured(5);
    const QString inward = innerDescending ? QStringLiteral(" desc") : QString();
    const QString outward = outerDescending ? QStringLiteral(" desc") : QString();
    return QStringLiteral("with jet_n(n) as materialized (select count(*) from (select 1 from ") + table + where
        + QStringLiteral(" limit ") + depth + QStringLiteral(") as jet_rows) select * from ") + table + QStringLiteral(" where ")
        + id + QStringLiteral(" in (select ") + id + QStringLiteral(" from ") + table + where + QStringLiteral(" order by ")
        + id + inward + QStringLiteral(" limit (select case when n < ") + take + QStringLiteral(" then n else ") + take
        + QStringLiteral(" end from jet_n) offset (select case when n > ") + take + QStringLiteral(" then n - ") + take
        + QStringLiteral(" else 0 end from jet_n)) order by ") + id + outward;
}
