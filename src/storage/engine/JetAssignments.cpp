/*
 * Finds, in the tokens of an insert or update statement, the token range of each assigned value
 * and the column it goes to. Each column's rule is attached when column types are given.
 * splitTopLevel and matchingParen keep commas and parentheses inside nested expressions from being
 * read as separators. A statement of an unexpected shape yields no assignments; update instead
 * skips just the parts it cannot read.
 */
#include "storage/engine/JetAssignments.h"

namespace {

using Tokens = JetTokens;
using TT = JetTokenType;

// Splits tokens [from, to) at top-level commas into trimmed ranges.
QList<QPair<qsizetype, qsizetype>> splitTopLevel(const Tokens& tokens, qsizetype from, qsizetype to)
{
    // The loop runs to `to` itself and treats it as a last comma, so tokens[to] is never read and
    // may be the closing parenthesis. Ranges are inclusive and trimmed of spaces. An empty part,
    // such as the middle of "1,,2", is dropped.
    QList<QPair<qsizetype, qsizetype>> parts;
    parts.reserve((to - from) / 2 + 1); // a part and its comma take two tokens at least
    int depth = 0;
    qsizetype start = from;
    for (qsizetype i = from; i <= to; ++i) {
        if (i == to || (depth == 0 && isJetPunct(tokens, i, u','))) {
            qsizetype a = skipJetSpace(tokens, start);
            qsizetype b = i - 1;
            while (b >= a && tokens[b].type == TT::Space)
                --b;
            if (a <= b)
                parts.append({a, b});
            start = i + 1;
        } else if (isJetPunct(tokens, i, u'(')) {
            ++depth;
        } else if (isJetPunct(tokens, i, u')')) {
            --depth;
        }
    }
    return parts;
}

// Counting starts at `open`, so depth is 1 right after it. The result is -1 when the parenthesis
// is never closed.
qsizetype matchingParen(const Tokens& tokens, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < tokens.size(); ++i) {
        if (isJetPunct(tokens, i, u'('))
            ++depth;
        else if (isJetPunct(tokens, i, u')') && --depth == 0)
            return i;
    }
    return -1;
}

} // namespace

// For insert, values pair with columns by position, taking the columns from the listed names or,
// when there is no list, from types->columns(table). Surplus values or columns are ignored, and
// with neither list nothing is found. Example: "insert into T (a, b) values (1, f(2, 3))" gives a
// with the range of 1 and b with the range of f(2, 3).
QList<JetAssignment> jetAssignments(const JetTokens& tokens, const JetColumnTypes* types)
{
    QList<JetAssignment> found;
    qsizetype i = skipJetSpace(tokens, 0);
    if (i >= tokens.size())
        return found;
    const auto add = [&](const QString& table, const QString& column, qsizetype a, qsizetype b) {
        found.append({a, b, column, types ? types->rule(table, column) : ColumnRule{}});
    };
    if (isJetWord(tokens[i], "insert")) {
        i = skipJetSpace(tokens, i + 1);
        if (i < tokens.size() && isJetWord(tokens[i], "into"))
            i = skipJetSpace(tokens, i + 1);
        if (i >= tokens.size() || !isJetName(tokens[i]))
            return found;
        const QString table = bareJetName(tokens[i]);
        i = skipJetSpace(tokens, i + 1);
        QStringList columns;
        if (isJetPunct(tokens, i, u'(')) {
            const qsizetype close = matchingParen(tokens, i);
            if (close < 0)
                return found;
            const auto parts = splitTopLevel(tokens, i + 1, close);
            columns.reserve(parts.size());
            for (const auto& part : parts)
                columns << bareJetName(tokens[part.first]);
            i = skipJetSpace(tokens, close + 1);
        } else if (types) {
            columns = types->columns(table);
        }
        if (i >= tokens.size() || !isJetWord(tokens[i], "values"))
            return found;
        i = skipJetSpace(tokens, i + 1);
        if (!isJetPunct(tokens, i, u'('))
            return found;
        const qsizetype close = matchingParen(tokens, i);
        if (close < 0)
            return found;
        const auto values = splitTopLevel(tokens, i + 1, close);
        found.reserve(values.size());
        for (qsizetype v = 0; v < values.size() && v < columns.size(); ++v)
            add(table, columns[v], values[v].first, values[v].second);
    } else if (isJetWord(tokens[i], "update")) {
        i = skipJetSpace(tokens, i + 1);
        if (i >= tokens.size() || !isJetName(tokens[i]))
            return found;
        const QString table = bareJetName(tokens[i]);
        i = skipJetSpace(tokens, i + 1);
        if (i >= tokens.size() || !isJetWord(tokens[i], "set"))
            return found;
        qsizetype end = i + 1;
        int depth = 0;
        // The SET list ends at the first top-level where or semicolon, or else at the last token.
        for (; end < tokens.size(); ++end) {
            if (isJetPunct(tokens, end, u'('))
                ++depth;
            else if (isJetPunct(tokens, end, u')'))
                --depth;
            else if (depth == 0 && (isJetWord(tokens[end], "where") || isJetPunct(tokens, end, u';')))
                break;
        }
        for (const auto& part : splitTopLevel(tokens, i + 1, end)) {
            qsizetype eq = part.first;
            // The part is split at its first =, so in "a = b = c" column a receives "b = c". A
            // part with no =, with nothing after it, or with no name at its start is skipped.
            while (eq <= part.second && !isJetPunct(tokens, eq, u'='))
                ++eq;
            const qsizetype a = skipJetSpace(tokens, eq + 1);
            if (eq > part.second || a > part.second || !isJetName(tokens[part.first]))
                continue;
            add(table, bareJetName(tokens[part.first]), a, part.second);
        }
    }
    return found;
}

