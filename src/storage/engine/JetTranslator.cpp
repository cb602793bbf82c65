/*
 * Translates one Jet statement into SQLite text with bound parameters. translateJet tokenizes the
 * statement and rewrites a recognized page query through nearerEndPage, translating that instead.
 * It then lets translateJetAlter claim column changes, and otherwise runs a Translator. The
 * Translator copies tokens to its output one by one, lifting literals into ?N parameters in
 * select, insert, update, delete and with statements. It also wraps assigned expressions in
 * jet_coerce, turns top into limit with an order by for grouped selects, and maps cdate, format,
 * true and false onto SQLite forms. A refusal returns with sql and parameters cleared.
 */
#include "storage/engine/JetTranslator.h"

#include "storage/SqlQuoting.h"
#include "storage/engine/JetAlter.h"
#include "storage/engine/JetAssignments.h"
#include "storage/engine/JetPaging.h"
#include "storage/engine/JetTokens.h"

#include <QHash>

#include <algorithm>
#include <charconv>

namespace {

using Tokens = JetTokens;
using TT = JetTokenType;
using namespace Qt::StringLiterals;

// Closed when the first unescaped quote after the opening one is the last character. So '' and
// 'a''b' are closed, and the unclosed 'abc is not.
bool isClosedLiteral(const JetToken& t)
{
    const QStringView s = t.text;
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

// One open select, keyed by the parenthesis depth it began at. It records its top value as a
// limit, where its group-by list lies in the output, and whether it has its own order by.
struct SelectLevel {
    int depth;
    QString limit;
    qsizetype groupFrom = -1; // where the group-by list starts in the output
    qsizetype groupTo = -1;
    bool ordered = false;
};

// Grouped selects return their groups in ascending order, and "top n" becomes a limit.
QString closeLevels(QList<SelectLevel>& levels, int depth, const QString& out, qsizetype end)
{
    // Pops every level at this depth or deeper, innermost first, and returns the text that closes
    // them. That text is an order by copying the group list when the level had none, then the
    // limit. The group list ends at groupTo, or at end when no having or order by followed. So
    // "select top 5 a from x group by a" ends with " order by a limit 5".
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
    // Only these three patterns qualify, case ignored; 4, 7 and 10 cut 2016-05-03 09:30:05 to
    // 2016, 2016-05 and 2016-05-03. Zero means no range is tried.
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
    // Checks shape only, digits with dashes at positions 4 and 7, so 2024-13 passes as a
    // seven-character prefix.
    if (text.size() != length)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != u'-' : !(text[i] >= u'0' && text[i] <= u'9'))
            return false;
    }
    return true;
}

// Holds one pass's state. out is the growing SQLite text, levels the open selects, depth the
// parenthesis nesting, and m_suffix texts due after given token indexes.
class Translator {
public:
    Translator(const Tokens& tokens, qsizetype sourceSize, const JetColumnTypes* types, JetTranslation& result)
        : t(tokens), r(result), m_assign(jetAssignments(tokens, types))
    {
        const qsizetype first = skipJetSpace(t, 0);
        // Literals become parameters only in statements opening with these words; other statements
        // keep their values written.
        m_lift = first < t.size()
            && (isJetWord(t[first], "select") || isJetWord(t[first], "insert") || isJetWord(t[first], "update")
                || isJetWord(t[first], "delete") || isJetWord(t[first], "with"));
        r.changesSchema = first < t.size()
            && (isJetWord(t[first], "create") || isJetWord(t[first], "alter") || isJetWord(t[first], "drop"));
        // Placeholders are rarely longer than the literals they replace.
        out.reserve(sourceSize + 16);
        if (m_lift) {
            // Counts the tokens that could become parameters, an upper bound for the reserve.
            qsizetype literals = 0;
            for (const JetToken& tok : t)
                literals += tok.type == TT::Literal || tok.type == TT::Number || tok.type == TT::DateLiteral;
            r.params.reserve(literals);
        }
    }
    bool run();

private:
    bool refuse(const QString& why)
    {
        r.kind = JetTranslation::Kind::Refused;
        r.error = QStringLiteral("不支持的语句写法：") + why;
        return false;
    }
    // Adds a parameter and writes its placeholder "?N" to `to`.
    void param(JetParameter&& p, QString& to)
    {
        r.params.append(std::move(p));
        char digits[24];
        // The placeholder is the parameter's 1-based position, so the third one added writes ?3.
        const char* end = std::to_chars(digits, digits + sizeof digits, r.params.size()).ptr;
        to += u'?';
        to += QLatin1StringView(digits, end - digits);
    }
    bool numberParam(QStringView text, bool negative, JetParameter* p)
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
    // A number in an order by or group by list names a column by its
    // position: it must stay written, since a bound value would sort by a constant.
    bool isColumnPosition(qsizetype i) const
    {
        static const QLatin1StringView clauseWords[] = {
            "select"_L1, "where"_L1, "having"_L1, "on"_L1, "set"_L1, "values"_L1, "and"_L1,
            "or"_L1, "not"_L1, "from"_L1, "limit"_L1, "top"_L1, "when"_L1, "then"_L1,
            "else"_L1, "in"_L1, "between"_L1, "like"_L1, "is"_L1, "by"_L1};
        // Walks back over names, numbers, blanks and commas. Any other punctuation stops the walk
        // with false, and the first clause word met decides: true only for "by". So the 2 in
        // "order by a, 2" stays written, while in "where a = 2" the "=" ends the walk.
        for (qsizetype k = i - 1; k >= 0; --k) {
            const JetToken& tok = t[k];
            if (tok.type == TT::Punct && tok.text != u',')
                return false;
            if (tok.type != TT::Word)
                continue;
            for (QLatin1StringView clause : clauseWords) {
                if (isJetWord(tok, clause))
                    return isJetWord(tok, "by");
            }
        }
        return false;
    }
    bool formatCall(qsizetype& i);
    bool word(qsizetype& i);

    const Tokens& t;
    JetTranslation& r;
    const QList<JetAssignment> m_assign;
    qsizetype m_nextAssign = 0; // the first assignment not yet passed
    QHash<qsizetype, QString> m_suffix; // text emitted after a token
    bool m_lift = false;
    QString out;
    QList<SelectLevel> levels;
    int depth = 0;
};

// format(name,'pattern') compared with a date-prefix literal also gets the
// range of stored times that gives the same answer, so an index can serve it.
bool Translator::formatCall(qsizetype& i)
{
    // Reads format ( name , 'pattern' ) with blanks allowed. Any other shape returns false, and
    // the caller writes plain jet_format.
    const qsizetype open = skipJetSpace(t, i + 1);
    const qsizetype col = skipJetSpace(t, open + 1);
    const qsizetype comma = skipJetSpace(t, col + 1);
    const qsizetype pat = skipJetSpace(t, comma + 1);
    const qsizetype close = skipJetSpace(t, pat + 1);
    if (close >= t.size() || !isJetPunct(t, comma, u',') || !isJetPunct(t, close, u')') || !isJetName(t[col])
        || t[pat].type != TT::Literal || !isClosedLiteral(t[pat]))
        return false;
    // A bare word is kept as written; a bracketed or quoted name is requoted by sqlName.
    const QString column = t[col].type == TT::Word ? t[col].text.toString() : sqlName(bareJetName(t[col]));
    const QString call = QStringLiteral("jet_format(") + column + u',' + t[pat].text + u')';
    const int length = prefixLength(jetLiteralText(t[pat]));
    qsizetype op = skipJetSpace(t, close + 1);
    QString oper;
    // Collects up to two of =, < and >, so ">=" and "<>" are read whole.
    while (op < t.size() && t[op].type == TT::Punct && (t[op].text == u'=' || t[op].text == u'<' || t[op].text == u'>')
           && oper.size() < 2) {
        oper += t[op].text;
        ++op;
    }
    const qsizetype lit = skipJetSpace(t, op);
    // Without lifting, a prefix pattern, a comparison other than <> and a literal of the prefix's
    // shape, only the call is written. The operator and literal are then left to the main loop.
    if (!m_lift || length == 0 || oper.isEmpty() || oper == u"<>" || lit >= t.size() || t[lit].type != TT::Literal
        || !isClosedLiteral(t[lit]) || !looksLikeDatePrefix(jetLiteralText(t[lit]), length)) {
        out += call;
        i = close;
        return true;
    }
    const QString value = jetLiteralText(t[lit]);
    // The highest code point, written as a surrogate pair, gives a bound above every text that
    // begins with value, such as any day of 2024-03.
    const QString above = value + QChar(0xDBFF) + QChar(0xDFFF); // after every text starting with value
    JetParameter p;
    p.text = value;
    QString v;
    param(JetParameter(p), v);
    // A bare year would be taken for the number 2024 against a date-time
    // column's numeric affinity, and every text sorts above a number: the
    // range would then hold all earlier years, or (for "<") no text at all.
    // A control character keeps the bound a text and still below "2024-".
    p.text = value + QChar(1);
    // below is simply v, except for a bare year.
    QString below = v;
    if (length == 4) {
        below.clear();
        param(JetParameter(p), below);
    }
    // format(t,'yyyy-mm') = '2024-03' becomes (jet_format(t,'yyyy-mm')=?1 and t>=?1 and t<?2),
    // with ?2 the upper bound. ">" keeps the times at or above that bound, and "<=" those below
    // it.
    QString range;
    if (oper == u"=" || oper == u">=") {
        range = column + QStringLiteral(">=") + below;
        if (oper == u"=") {
            p.text = above;
            range += QStringLiteral(" and ") + column + u'<';
            param(std::move(p), range);
        }
    } else if (oper == u"<") {
        range = column + u'<' + below;
    } else {
        p.text = above;
        range = column + (oper == u">" ? QStringLiteral(">=") : QStringLiteral("<"));
        param(std::move(p), range);
    }
    // The original comparison is kept beside the range, so the answer is unchanged while an index
    // on the column can narrow the rows.
    out += u'(' + call + oper + v + QStringLiteral(" and ") + range + u')';
    // The literal has been consumed, so the main loop resumes after it.
    i = lit;
    return true;
}

bool Translator::word(qsizetype& i)
{
    const JetToken& w = t[i];
    // qualified and call keep names such as t.format or a column named true from being read as
    // Jet's own functions or constants.
    const qsizetype prev = previousJetNonSpace(t, i);
    const bool qualified = isJetPunct(t, prev, u'.');
    const qsizetype next = skipJetSpace(t, i + 1);
    const bool call = isJetPunct(t, next, u'(');
    if (isJetWord(w, "select")) {
        // Each select opens a level at the current depth, closed when its parenthesis closes or at
        // the end of the statement.
        SelectLevel level{depth, {}};
        out += w.text;
        qsizetype k = next;
        if (k < t.size() && (isJetWord(t[k], "distinct") || isJetWord(t[k], "all"))) {
            out += jetText(t, i + 1, k + 1);
            i = k;
            k = skipJetSpace(t, k + 1);
        }
        // "select top 10 a" is written "select a", with 10 saved as the level's limit; "top 10
        // percent" is refused. i lands on the blank before the next token, so the loop's increment
        // resumes there.
        if (k < t.size() && isJetWord(t[k], "top")) {
            const qsizetype number = skipJetSpace(t, k + 1);
            if (number < t.size() && t[number].type == TT::Number) {
                const qsizetype after = skipJetSpace(t, number + 1);
                if (after < t.size() && isJetWord(t[after], "percent"))
                    return refuse(QStringLiteral("top n percent"));
                level.limit = t[number].text.toString();
                // Keep the blank before "top", drop "top N" and the blanks after it.
                if (t[i + 1].type == TT::Space)
                    out += t[i + 1].text;
                i = after - 1;
            }
        }
        levels.append(level);
    } else if ((isJetWord(w, "group") || isJetWord(w, "order")) && isJetWord(t.value(next), "by")) {
        out += jetText(t, i, next + 1);
        i = next;
        if (!levels.isEmpty() && levels.last().depth == depth) {
            SelectLevel& level = levels.last();
            if (isJetWord(w, "group")) {
                level.groupFrom = out.size();
            } else {
                level.ordered = true;
                // The group list ends just after its last item: subtracting the blanks, "order"
                // and "by" just written points before them.
                if (level.groupFrom >= 0 && level.groupTo < 0)
                    level.groupTo = out.size() - jetText(t, prev + 1, next + 1).size();
            }
        }
    } else if (isJetWord(w, "having")) {
        // A having clause also ends the group list.
        if (!levels.isEmpty() && levels.last().depth == depth && levels.last().groupTo < 0)
            levels.last().groupTo = out.size();
        out += w.text;
    } else if (isJetWord(w, "like")) {
        // A literal pattern holding * or ? is refused, since Jet reads those as wildcards.
        if (next < t.size() && t[next].type == TT::Literal
            && (t[next].text.contains(u'*') || t[next].text.contains(u'?')))
            return refuse(QStringLiteral("like 中的 * 或 ?"));
        out += w.text;
    } else if (isJetWord(w, "delete") && isJetPunct(t, next, u'*')) {
        const qsizetype from = skipJetSpace(t, next + 1);
        if (from < t.size() && isJetWord(t[from], "from")) {
            out += w.text;
            out += u' ';
            i = from - 1;
        } else {
            out += w.text;
        }
    } else if (!qualified && call && isJetWord(w, "cdate")) {
        const qsizetype lit = skipJetSpace(t, next + 1);
        const qsizetype close = skipJetSpace(t, lit + 1);
        // cdate('text') becomes one Date parameter, read as cdate when bound. Otherwise the name
        // alone becomes jet_cdate and its arguments are copied as usual.
        if (m_lift && isJetPunct(t, close, u')') && t[lit].type == TT::Literal && isClosedLiteral(t[lit])) {
            JetParameter p;
            p.kind = JetParameter::Kind::Date;
            p.text = jetLiteralText(t[lit]);
            param(std::move(p), out);
            i = close;
        } else {
            out += QStringLiteral("jet_cdate");
        }
    } else if (!qualified && call && isJetWord(w, "format")) {
        if (!formatCall(i))
            out += QStringLiteral("jet_format");
    } else if (!qualified && !call && isJetWord(w, "true")) {
        // true and false as plain words become 1 and 0.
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
        // m_assign is in token order, so this cursor passes each assignment once across the whole
        // loop.
        while (m_nextAssign < m_assign.size() && m_assign[m_nextAssign].first < i)
            ++m_nextAssign;
        if (m_nextAssign < m_assign.size() && m_assign[m_nextAssign].first == i) {
            const JetAssignment& a = m_assign[m_nextAssign];
            // A value such as -5 arrives as two tokens; negative covers a minus followed only by
            // the number.
            const bool negative = isJetPunct(t, i, u'-') && skipJetSpace(t, i + 1) == a.last;
            const qsizetype single = negative ? a.last : i;
            JetParameter p;
            p.column = a.column;
            p.rule = a.rule;
            // A value that is a single literal, number or date literal becomes one parameter
            // carrying the column and its rule, applied at binding by jetParameterValue.
            if (m_lift && single == a.last && t[single].type == TT::Literal && isClosedLiteral(t[single])) {
                p.text = jetLiteralText(t[single]);
                param(std::move(p), out);
                i = a.last;
                continue;
            }
            if (m_lift && single == a.last && t[single].type == TT::Number && numberParam(t[single].text, negative, &p)) {
                param(std::move(p), out);
                i = a.last;
                continue;
            }
            if (m_lift && single == a.last && t[single].type == TT::DateLiteral) {
                p.kind = JetParameter::Kind::Date;
                p.text = t[single].text.mid(1, t[single].text.size() - 2).toString();
                param(std::move(p), out);
                i = a.last;
                continue;
            }
            // Any other value expression under a typed rule is wrapped. jet_coerce( is written
            // here, and its closing arguments (kind, maximum length, column name) wait as a suffix
            // after the value's last token.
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
            // A double-quoted token is refused as a string; backquoted names are requoted.
            if (tok.text.startsWith(u'"'))
                return refuse(QStringLiteral("双引号字符串"));
            out += sqlName(bareJetName(tok));
            break;
        case TT::DateLiteral: {
            JetParameter p;
            p.kind = JetParameter::Kind::Date;
            p.text = tok.text.mid(1, tok.text.size() - 2).toString();
            // A #...# date is a parameter when lifting, and otherwise a jet_cdate call on its
            // text.
            if (m_lift)
                param(std::move(p), out);
            else
                out += QStringLiteral("jet_cdate(") + sqlLiteral(p.text) + u')';
            break;
        }
        case TT::Literal:
            // '' (the one closed literal of two characters) stays written: it
            // never varies, and a condition such as 地址 <> '' must match the
            // partial index built on it.
            if (m_lift && isClosedLiteral(tok) && tok.text.size() > 2) {
                JetParameter p;
                p.text = jetLiteralText(tok);
                param(std::move(p), out);
            } else {
                out += tok.text;
            }
            break;
        case TT::Number: {
            JetParameter p;
            if (m_lift && !isColumnPosition(i) && numberParam(tok.text, false, &p))
                param(std::move(p), out);
            else
                out += tok.text;
            break;
        }
        case TT::Punct: {
            const QChar c = tok.text.front(); // punctuation is one character
            if (c == u'&')
                return refuse(QStringLiteral("用 & 连接文本"));
            if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                // A closing parenthesis first closes the selects opened inside it, so "(select top
                // 3 ...)" gets its limit before the ")". Depth never drops below zero.
                out += closeLevels(levels, depth, out, out.size());
                if (depth > 0)
                    --depth;
            }
            out += c;
            break;
        }
        case TT::Word:
            if (!word(i))
                return false;
            break;
        case TT::Space:
            out += tok.text;
            break;
        }
        // Pending suffixes, such as jet_coerce's closing arguments, follow the token they were
        // registered after.
        const auto suffix = m_suffix.constFind(i);
        if (suffix != m_suffix.cend())
            out += *suffix;
    }
    if (!levels.isEmpty()) {
        // Clauses still open belong at the end, before trailing blanks and ';'.
        qsizetype end = out.size();
        while (end > 0 && (out[end - 1].isSpace() || out[end - 1] == u';'))
            --end;
        // Depth 0 closes every level still open.
        out.insert(end, closeLevels(levels, 0, out, end));
    }
    r.sql = out;
    return true;
}

} // namespace

JetTranslation translateJet(const QString& jetStatement, const JetColumnTypes* types)
{
    const Tokens tokens = tokenizeJet(jetStatement);
    // A page query has the word "top"; most statements are spared the pattern.
    if (std::any_of(tokens.cbegin(), tokens.cend(), [](const JetToken& tok) { return isJetWord(tok, "top"); })) {
        // The rewritten page query goes through the whole translation again.
        const QString page = nearerEndPage(jetStatement);
        if (!page.isEmpty())
            return translateJet(page, types);
    }
    JetTranslation result;
    // translateJetAlter fills result when it claims the statement as a column change.
    if (translateJetAlter(tokens, result))
        return result;
    Translator(tokens, jetStatement.size(), types, result).run();
    // A refusal keeps only its reason, so no partial text or parameters survive.
    if (result.kind == JetTranslation::Kind::Refused) {
        result.sql.clear();
        result.params.clear();
    }
    return result;
}
