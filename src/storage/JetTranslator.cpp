/*
 * Turns one Jet statement into SQLite SQL plus a list of bound parameters. translateJet first
 * tries the paging rewrite and translates its output in its place, then tries the alter-table
 * form, and otherwise runs a Translator over the tokens. The Translator first finds the token that
 * starts each insert or update value, so that it can bind or coerce that value by its column's
 * rule. It then copies tokens to the output one by one. In select, insert, update, delete and with
 * statements, literals become numbered ?N placeholders. Names, dates, booleans, top, format and
 * cdate are rewritten, and each select level is tracked so that its group ordering and limit are
 * appended when it closes.
 */
#include "storage/JetTranslator.h"

#include "storage/JetTokens.h"
#include "storage/SqlQuoting.h"

#include <QHash>
#include <QRegularExpression>

namespace {

using Tokens = JetTokens;
using TT = JetTokenType;

QString concat(const Tokens& tokens, qsizetype from, qsizetype to)
{
    QString out;
    for (qsizetype i = from; i < to; ++i)
        out += tokens[i].text;
    return out;
}

// True only when the first unescaped quote after the opening one is the last character: 'ab' and
// 'a''b' pass, while 'ab, which is unclosed, fails.
bool isClosedLiteral(const JetToken& t)
{
    const QString& s = t.text;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s[i] != u'\'')
            continue;
        if (i + 1 < s.size() && s[i + 1] == u'\'') {
            ++i;
            continue;
        }
        return i == s.size() - 1;
    }
    return false;
}

// "alter table T alter column C type" and "alter table T add [column] C type".
bool translateAlter(const Tokens& tokens, JetTranslation& result)
{
    // Any mismatch returns false, so the statement falls through to the general Translator. An
    // alter column is returned with its raw type for the caller to apply. An add column is built
    // into SQL here.
    qsizetype i = skipJetSpace(tokens, 0);
    if (i >= tokens.size() || !isJetWord(tokens[i], "alter"))
        return false;
    i = skipJetSpace(tokens, i + 1);
    if (i >= tokens.size() || !isJetWord(tokens[i], "table"))
        return false;
    i = skipJetSpace(tokens, i + 1);
    if (i >= tokens.size() || !isJetName(tokens[i]))
        return false;
    const QString table = bareJetName(tokens[i]);
    i = skipJetSpace(tokens, i + 1);
    if (i >= tokens.size())
        return false;
    const bool alter = isJetWord(tokens[i], "alter");
    const bool add = isJetWord(tokens[i], "add");
    if (!alter && !add)
        return false;
    i = skipJetSpace(tokens, i + 1);
    if (i < tokens.size() && isJetWord(tokens[i], "column")) {
        const qsizetype next = skipJetSpace(tokens, i + 1);
        // "add column" unless the column itself is named "column" (then the type follows it).
        if (next < tokens.size() && isJetName(tokens[next]))
            i = next;
    }
    if (i >= tokens.size() || !isJetName(tokens[i]))
        return false;
    const JetToken columnToken = tokens[i];
    // The type is everything after the column name, so "add Price double;" yields double, which
    // jetDeclaredType turns into DOUBLE.
    QString type = concat(tokens, i + 1, tokens.size()).trimmed();
    while (type.endsWith(u';'))
        type = type.chopped(1).trimmed();
    if (type.isEmpty())
        return false;
    result.changesSchema = true;
    if (alter) {
        result.kind = JetTranslation::Kind::AlterColumn;
        result.table = table;
        result.column = bareJetName(columnToken);
        result.type = type;
    } else {
        // A plain word is written as it stands, while a bracketed or backquoted name is re-quoted
        // through sqlName.
        const QString column = columnToken.type == TT::Word ? columnToken.text : sqlName(bareJetName(columnToken));
        result.sql = QStringLiteral("ALTER TABLE ") + sqlName(table) + QStringLiteral(" ADD COLUMN ") + column
            + u' ' + jetDeclaredType(type);
    }
    return true;
}

// The value expression assigned to one column: tokens [first, last].
struct Assignment {
    // Index of the value's last token; the first token's index is the key under which the
    // Assignment is stored.
    qsizetype last;
    QString column;
    // This is a default ColumnRule when no column types were supplied.
    ColumnRule rule;
};

// Splits tokens [from, to) at top-level commas into trimmed ranges.
QList<QPair<qsizetype, qsizetype>> splitTopLevel(const Tokens& tokens, qsizetype from, qsizetype to)
{
    // Ranges are inclusive and trimmed of blanks. The loop runs through i == to, so the last part
    // is flushed. Empty parts are dropped. For a, f(b,c) this gives two ranges, because the inner
    // comma sits at depth 1.
    QList<QPair<qsizetype, qsizetype>> parts;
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

// open must index a '('. The result is the index of the ')' that balances it, or -1 when the
// statement ends first.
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

// The assignments of "insert into T [(cols)] values (...)" and
// "update T set c = v, ...", keyed by the first token of each value.
QHash<qsizetype, Assignment> assignments(const Tokens& tokens, const JetColumnTypes* types)
{
    // An insert without a column list takes the table's column order from types. Values are paired
    // with columns by position, and any surplus on either side is ignored: three columns with two
    // values give two assignments.
    QHash<qsizetype, Assignment> found;
    qsizetype i = skipJetSpace(tokens, 0);
    if (i >= tokens.size())
        return found;
    const auto add = [&](const QString& table, const QString& column, qsizetype a, qsizetype b) {
        found.insert(a, {b, column, types ? types->rule(table, column) : ColumnRule{}});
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
            for (const auto& part : splitTopLevel(tokens, i + 1, close))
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
        // The set list ends at the first top-level where or ';', so commas and where inside
        // parentheses stay part of a value.
        qsizetype end = i + 1;
        int depth = 0;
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
            while (eq <= part.second && !isJetPunct(tokens, eq, u'='))
                ++eq;
            // A part with no '=', with nothing after it, or not starting with a name is skipped.
            const qsizetype a = skipJetSpace(tokens, eq + 1);
            if (eq > part.second || a > part.second || !isJetName(tokens[part.first]))
                continue;
            add(table, bareJetName(tokens[part.first]), a, part.second);
        }
    }
    return found;
}

struct SelectLevel {
    // Parenthesis depth at which this select appeared, used to tell which level a clause or ')'
    // belongs to.
    int depth;
    // Text of the "top N" count, emitted later as a limit.
    QString limit;
    qsizetype groupFrom = -1; // where the group-by list starts in the output
    // Output position where the group list ends (before order by or having); -1 means it runs to
    // the end.
    qsizetype groupTo = -1;
    bool ordered = false;
};

// Grouped selects return their groups in ascending order, and "top n" becomes a limit.
QString closeLevels(QList<SelectLevel>& levels, int depth, const QString& out, qsizetype end)
{
    // Pops every level at or below depth and returns what each one needs appended. When the level
    // is grouped but has no explicit order, it gets order by with its group list. When it had a
    // top, it gets limit. "select top 5 a from T group by a" ends as "... group by a order by a
    // limit 5".
    QString tail;
    while (!levels.isEmpty() && levels.last().depth >= depth) {
        const SelectLevel& level = levels.last();
        if (level.groupFrom >= 0 && !level.ordered) {
            const qsizetype to = level.groupTo >= 0 ? level.groupTo : end;
            tail += QStringLiteral(" order by ") + out.mid(level.groupFrom, to - level.groupFrom).trimmed();
        }
        if (!level.limit.isEmpty())
            tail += QStringLiteral(" limit ") + level.limit;
        levels.removeLast();
    }
    return tail;
}

// A date pattern whose result is a prefix of the stored form 2016-05-03 09:30:05.
int prefixLength(const QString& pattern)
{
    // Any other pattern gives 0, which turns off the range rewrite in formatCall.
    if (pattern.compare(u"yyyy", Qt::CaseInsensitive) == 0)
        return 4;
    if (pattern.compare(u"yyyy-mm", Qt::CaseInsensitive) == 0)
        return 7;
    if (pattern.compare(u"yyyy-mm-dd", Qt::CaseInsensitive) == 0)
        return 10;
    return 0;
}

bool looksLikeDatePrefix(const QString& text, int length)
{
    // With length 7, "2016-05" passes, while "2016/05" and "2016-5" fail.
    if (text.size() != length)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != u'-' : !(text[i] >= u'0' && text[i] <= u'9'))
            return false;
    }
    return true;
}

class Translator {
public:
    // Only select, insert, update, delete and with statements lift literals into parameters.
    // Create, alter and drop mark the result as changing the schema.
    Translator(const Tokens& tokens, const JetColumnTypes* types, JetTranslation& result)
        : t(tokens), r(result), m_assign(assignments(tokens, types))
    {
        const qsizetype first = skipJetSpace(t, 0);
        m_lift = first < t.size()
            && (isJetWord(t[first], "select") || isJetWord(t[first], "insert") || isJetWord(t[first], "update")
                || isJetWord(t[first], "delete") || isJetWord(t[first], "with"));
        r.changesSchema = first < t.size()
            && (isJetWord(t[first], "create") || isJetWord(t[first], "alter") || isJetWord(t[first], "drop"));
    }
    bool run();

private:
    // Sets the refused kind and message and returns false, so callers can return its result
    // directly.
    bool refuse(const QString& why)
    {
        r.kind = JetTranslation::Kind::Refused;
        r.error = QStringLiteral("不支持的语句写法：") + why;
        return false;
    }
    // Placeholders are 1-based and follow append order, so the third parameter is written as ?3.
    QString param(JetParameter p)
    {
        r.params.append(p);
        return u'?' + QString::number(r.params.size());
    }
    // Integer parsing is tried before real parsing: "12" gives Integer 12 and "1e5" gives Real
    // 100000. For "12abc" both fail, and the caller writes the text unchanged.
    bool numberParam(const QString& text, bool negative, JetParameter* p)
    {
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok);
        if (ok) {
            p->kind = JetParameter::Kind::Integer;
            p->integer = negative ? -whole : whole;
            return true;
        }
        const double real = text.toDouble(&ok);
        if (!ok)
            return false;
        p->kind = JetParameter::Kind::Real;
        p->real = negative ? -real : real;
        return true;
    }
    bool formatCall(qsizetype& i);
    bool word(qsizetype& i);

    const Tokens& t;
    JetTranslation& r;
    QHash<qsizetype, Assignment> m_assign;
    // Keyed by token index; holds the closing part of a jet_coerce( call opened at the start of a
    // value.
    QHash<qsizetype, QString> m_suffix; // text emitted after a token
    bool m_lift = false;
    QString out;
    QList<SelectLevel> levels;
    // Current parenthesis nesting, raised at '(' and lowered at ')'.
    int depth = 0;
};

// format(name,'pattern') compared with a date-prefix literal also gets the
// range of stored times that gives the same answer, so an index can serve it.
bool Translator::formatCall(qsizetype& i)
{
    // i indexes "format". Blanks are allowed between the pieces of format(col,'pattern'). A false
    // return leaves i unchanged, and the caller then copies the arguments token by token.
    const qsizetype open = skipJetSpace(t, i + 1);
    const qsizetype col = skipJetSpace(t, open + 1);
    const qsizetype comma = skipJetSpace(t, col + 1);
    const qsizetype pat = skipJetSpace(t, comma + 1);
    const qsizetype close = skipJetSpace(t, pat + 1);
    if (close >= t.size() || !isJetPunct(t, comma, u',') || !isJetPunct(t, close, u')') || !isJetName(t[col])
        || t[pat].type != TT::Literal || !isClosedLiteral(t[pat]))
        return false;
    const QString column = t[col].type == TT::Word ? t[col].text : sqlName(bareJetName(t[col]));
    const QString call = QStringLiteral("jet_format(") + column + u',' + t[pat].text + u')';
    const int length = prefixLength(jetLiteralText(t[pat]));
    qsizetype op = skipJetSpace(t, close + 1);
    QString oper;
    // Up to two of =, <, > are joined, giving operators such as =, >= or <>.
    while (op < t.size() && t[op].type == TT::Punct && (t[op].text == u'=' || t[op].text == u'<' || t[op].text == u'>')
           && oper.size() < 2) {
        oper += t[op].text;
        ++op;
    }
    const qsizetype lit = skipJetSpace(t, op);
    // Without a usable comparison, only the call is written, and i stops at ')' so the operator
    // and operand are copied normally.
    if (!m_lift || length == 0 || oper.isEmpty() || oper == u"<>" || lit >= t.size() || t[lit].type != TT::Literal
        || !isClosedLiteral(t[lit]) || !looksLikeDatePrefix(jetLiteralText(t[lit]), length)) {
        out += call;
        i = close;
        return true;
    }
    const QString value = jetLiteralText(t[lit]);
    const QString above = value + QChar(0xDBFF) + QChar(0xDFFF); // after every text starting with value
    JetParameter p;
    p.text = value;
    const QString v = param(p);
    QString range;
    // format(d,'yyyy-mm')='2016-05' becomes (jet_format(d,'yyyy-mm')=?1 and d>=?1 and d<?2), where
    // ?2 is the value followed by the highest code point. For >, the range is d>=?2; for <=, it is
    // d<?2; for <, it is d<?1.
    if (oper == u"=" || oper == u">=") {
        range = column + QStringLiteral(">=") + v;
        if (oper == u"=") {
            p.text = above;
            range += QStringLiteral(" and ") + column + u'<' + param(p);
        }
    } else if (oper == u"<") {
        range = column + u'<' + v;
    } else {
        p.text = above;
        range = column + (oper == u">" ? QStringLiteral(">=") : QStringLiteral("<")) + param(p);
    }
    // The original comparison is kept, so the answer stays exact while the range lets an index
    // narrow the rows.
    out += u'(' + call + oper + v + QStringLiteral(" and ") + range + u')';
    i = lit;
    return true;
}

bool Translator::word(qsizetype& i)
{
    const JetToken& w = t[i];
    // A word preceded by '.' is a qualified name such as T.format, and is never treated as a
    // function.
    const qsizetype prev = previousJetNonSpace(t, i);
    const bool qualified = isJetPunct(t, prev, u'.');
    const qsizetype next = skipJetSpace(t, i + 1);
    const bool call = isJetPunct(t, next, u'(');
    if (isJetWord(w, "select")) {
        SelectLevel level{depth, {}};
        out += w.text;
        qsizetype k = next;
        // distinct or all is copied with its blanks before top is looked for, so "select distinct
        // top 3" also becomes a limit.
        if (k < t.size() && (isJetWord(t[k], "distinct") || isJetWord(t[k], "all"))) {
            out += concat(t, i + 1, k + 1);
            i = k;
            k = skipJetSpace(t, k + 1);
        }
        if (k < t.size() && isJetWord(t[k], "top")) {
            const qsizetype number = skipJetSpace(t, k + 1);
            if (number < t.size() && t[number].type == TT::Number) {
                const qsizetype after = skipJetSpace(t, number + 1);
                if (after < t.size() && isJetWord(t[after], "percent"))
                    return refuse(QStringLiteral("top n percent"));
                level.limit = t[number].text;
                // Keep the blank before "top", drop "top N" and the blanks after it.
                out += t[i + 1].type == TT::Space ? t[i + 1].text : QString();
                // The main loop's increment then resumes at the first token after "top N" and its
                // blanks.
                i = after - 1;
            }
        }
        levels.append(level);
    } else if ((isJetWord(w, "group") || isJetWord(w, "order")) && isJetWord(t.value(next), "by")) {
        out += concat(t, i, next + 1);
        i = next;
        if (!levels.isEmpty() && levels.last().depth == depth) {
            SelectLevel& level = levels.last();
            if (isJetWord(w, "group")) {
                // The group list starts right after "group by" in the output.
                level.groupFrom = out.size();
            } else {
                level.ordered = true;
                if (level.groupFrom >= 0 && level.groupTo < 0)
                    level.groupTo = out.size() - concat(t, prev + 1, next + 1).size();
            }
        }
    } else if (isJetWord(w, "having")) {
        // A having clause also ends the group list, unless order by has already ended it.
        if (!levels.isEmpty() && levels.last().depth == depth && levels.last().groupTo < 0)
            levels.last().groupTo = out.size();
        out += w.text;
    } else if (isJetWord(w, "like")) {
        // Jet's * and ? wildcards inside a literal pattern are refused rather than converted.
        if (next < t.size() && t[next].type == TT::Literal
            && (t[next].text.contains(u'*') || t[next].text.contains(u'?')))
            return refuse(QStringLiteral("like 中的 * 或 ?"));
        out += w.text;
    } else if (isJetWord(w, "delete") && isJetPunct(t, next, u'*')) {
        const qsizetype from = skipJetSpace(t, next + 1);
        if (from < t.size() && isJetWord(t[from], "from")) {
            // "delete * from T" becomes "delete from T": the output gets "delete " and the loop
            // resumes at from.
            out += w.text + u' ';
            i = from - 1;
        } else {
            out += w.text;
        }
    } else if (!qualified && call && isJetWord(w, "cdate")) {
        const qsizetype lit = skipJetSpace(t, next + 1);
        const qsizetype close = skipJetSpace(t, lit + 1);
        // cdate('2016-05-03') with one closed literal becomes a Date parameter. Otherwise only the
        // name changes to jet_cdate, and the arguments are copied.
        if (m_lift && isJetPunct(t, close, u')') && t[lit].type == TT::Literal && isClosedLiteral(t[lit])) {
            JetParameter p;
            p.kind = JetParameter::Kind::Date;
            p.text = jetLiteralText(t[lit]);
            out += param(p);
            i = close;
        } else {
            out += QStringLiteral("jet_cdate");
        }
    } else if (!qualified && call && isJetWord(w, "format")) {
        if (!formatCall(i))
            out += QStringLiteral("jet_format");
    } else if (!qualified && !call && isJetWord(w, "true")) {
        // Bare true and false become 1 and 0; calls and qualified names keep their text.
        out += u'1';
    } else if (!qualified && !call && isJetWord(w, "false")) {
        out += u'0';
    } else {
        out += w.text;
    }
    return true;
}

bool Translator::run()
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        const JetToken& tok = t[i];
        const auto target = m_assign.constFind(i);
        if (target != m_assign.cend()) {
            const Assignment& a = *target;
            // A value written as -5, or as - 5, is a minus sign whose next non-blank token is the
            // value's last, and it is bound as Integer -5.
            const bool negative = isJetPunct(t, i, u'-') && skipJetSpace(t, i + 1) == a.last;
            const qsizetype single = negative ? a.last : i;
            JetParameter p;
            p.column = a.column;
            p.rule = a.rule;
            // Only a value that is one token, optionally after a minus sign, is bound as a
            // parameter that carries its column and rule.
            if (m_lift && single == a.last && t[single].type == TT::Literal && isClosedLiteral(t[single])) {
                p.text = jetLiteralText(t[single]);
                out += param(p);
                i = a.last;
                continue;
            }
            if (m_lift && single == a.last && t[single].type == TT::Number && numberParam(t[single].text, negative, &p)) {
                out += param(p);
                i = a.last;
                continue;
            }
            if (m_lift && single == a.last && t[single].type == TT::DateLiteral) {
                p.kind = JetParameter::Kind::Date;
                p.text = t[single].text.mid(1, t[single].text.size() - 2);
                out += param(p);
                i = a.last;
                continue;
            }
            // Any other value under a column rule is wrapped as a whole, so a+1 becomes
            // jet_coerce(a+?1,kind,maxLength,'column'), with the closing part added after the
            // value's last token. The value's first token is still emitted below.
            if (a.rule.kind != ColumnKind::Any) {
                out += QStringLiteral("jet_coerce(");
                m_suffix[a.last] += u',' + QString::number(static_cast<int>(a.rule.kind)) + u','
                    + QString::number(a.rule.maxLength) + u',' + sqlLiteral(a.column) + u')';
            }
        }
        switch (tok.type) {
        case TT::Bracket:
            out += sqlName(bareJetName(tok));
            break;
        case TT::Quoted:
            // A double-quoted token is refused, while a backquoted one passes through as a name.
            if (tok.text.startsWith(u'"'))
                return refuse(QStringLiteral("双引号字符串"));
            out += sqlName(bareJetName(tok));
            break;
        case TT::DateLiteral: {
            JetParameter p;
            p.kind = JetParameter::Kind::Date;
            p.text = tok.text.mid(1, tok.text.size() - 2);
            if (m_lift)
                out += param(p);
            else
                out += QStringLiteral("jet_cdate(") + sqlLiteral(p.text) + u')';
            break;
        }
        case TT::Literal:
            // '' stays written: it never varies, and a condition such as
            // 地址 <> '' must match the partial index built on it.
            if (m_lift && isClosedLiteral(tok) && tok.text != QLatin1String("''")) {
                JetParameter p;
                p.text = jetLiteralText(tok);
                out += param(p);
            } else {
                out += tok.text;
            }
            break;
        case TT::Number: {
            JetParameter p;
            if (m_lift && numberParam(tok.text, false, &p))
                out += param(p);
            else
                out += tok.text;
            break;
        }
        case TT::Punct:
            if (tok.text == u'&')
                return refuse(QStringLiteral("用 & 连接文本"));
            if (tok.text == u'(') {
                ++depth;
            } else if (tok.text == u')') {
                // Selects opened inside this parenthesis are closed before the ')' is written, so
                // "(select top 3 x from T)" becomes "(select x from T limit 3)".
                out += closeLevels(levels, depth, out, out.size());
                // An unmatched ')' leaves depth at 0 instead of making it negative.
                if (depth > 0)
                    --depth;
            }
            out += tok.text;
            break;
        case TT::Word:
            if (!word(i))
                return false;
            break;
        case TT::Space:
            out += tok.text;
            break;
        }
        // i may have moved past consumed tokens, and the suffix is looked up at the token the step
        // ended on.
        const auto suffix = m_suffix.constFind(i);
        if (suffix != m_suffix.cend())
            out += *suffix;
    }
    if (!levels.isEmpty()) {
        // Clauses still open belong at the end, before trailing blanks and ';'.
        qsizetype end = out.size();
        // "select top 5 * from T;" thus becomes "select * from T limit 5;".
        while (end > 0 && (out[end - 1].isSpace() || out[end - 1] == u';'))
            --end;
        out.insert(end, closeLevels(levels, 0, out, end));
    }
    r.sql = out;
    return true;
}

} // namespace

QString jetDeclaredType(const QString& jetType)
{
    const QString t = jetType.trimmed();
    qsizetype nameEnd = 0;
    // The type name is the leading run of letters, digits and underscores; whatever follows is
    // kept as the rest.
    while (nameEnd < t.size() && (t[nameEnd].isLetterOrNumber() || t[nameEnd] == u'_'))
        ++nameEnd;
    const QString name = t.left(nameEnd).toLower();
    const QString rest = t.mid(nameEnd).trimmed();
    const QString upperRest = rest.toUpper();
    // Numeric, date and bit names drop the rest, so integer(4) gives INTEGER. Text names keep it,
    // so text(50) gives VARCHAR(50). Unknown names are uppercased with it, so decimal(10,2) gives
    // DECIMAL(10,2).
    if (name == u"double" || name == u"float" || name == u"float8" || name == u"number" || name == u"ieeedouble")
        return QStringLiteral("DOUBLE");
    if (name == u"single" || name == u"real" || name == u"float4" || name == u"ieeesingle")
        return QStringLiteral("SINGLE");
    if (name == u"short" || name == u"smallint" || name == u"integer2")
        return QStringLiteral("SHORT");
    if (name == u"integer" || name == u"int" || name == u"long" || name == u"integer4")
        return QStringLiteral("INTEGER");
    if (name == u"datetime" || name == u"date" || name == u"time" || name == u"timestamp")
        return QStringLiteral("DATETIME");
    if (name == u"bit" || name == u"yesno" || name == u"logical" || name == u"boolean")
        return QStringLiteral("BIT");
    if (name == u"text" || name == u"varchar" || name == u"char" || name == u"string" || name == u"memo"
        || name == u"longtext")
        return QStringLiteral("VARCHAR") + upperRest;
    return name.toUpper() + upperRest;
}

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
    // Groups capture take, upper, the table, the optional where condition, and the id name with
    // any brackets it was written with.
    const QRegularExpressionMatch m = page.match(jet);
    if (!m.hasMatch())
        return {};
    const QString take = m.captured(1);
    const QString upper = m.captured(2);
    const QString table = m.captured(3);
    const QString where = m.captured(4).isEmpty() ? QString() : QStringLiteral(" where ") + m.captured(4);
    const QString id = m.captured(5);
    // n is the match count. With n=1000, U=100, T=20: forward skip 80 <= backward skip 900, so
    // ascending ids are walked with offset 80 and limit 20, giving ranks 81..100. With U=950,
    // T=50: forward skip 900 > backward skip 50, so descending ids are walked with offset 50 and
    // limit 50, giving ranks 901..950.
    const QString forwardSkip = QStringLiteral("max(min(") + upper + QStringLiteral(",n)-") + take + QStringLiteral(",0)");
    const QString backwardSkip = QStringLiteral("max(n-") + upper + QStringLiteral(",0)");
    const QString rows = QStringLiteral("min(") + take + u',' + upper + QStringLiteral(",n)");
    const QString forward = forwardSkip + QStringLiteral("<=") + backwardSkip;
    // The count is materialized so it runs once. The branch not chosen gets limit 0, and the outer
    // order by id desc restores the original page order.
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

JetTranslation translateJet(const QString& jetStatement, const JetColumnTypes* types)
{
    // The rewritten text begins with "with", so it never matches the page form again, and its own
    // literals are lifted into parameters.
    const QString page = nearerEndPage(jetStatement);
    if (!page.isEmpty())
        return translateJet(page, types);
    JetTranslation result;
    const Tokens tokens = tokenizeJet(jetStatement);
    if (translateAlter(tokens, result))
        return result;
    Translator(tokens, types, result).run();
    // On refusal, partial SQL and parameters are cleared, so callers see only the kind and the
    // error.
    if (result.kind == JetTranslation::Kind::Refused) {
        result.sql.clear();
        result.params.clear();
    }
    return result;
}
