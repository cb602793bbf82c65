/*
 * Splits a Jet statement into tokens that view its text in order, each token starting where the
 * previous one ended, and reads them back. tokenizeJet classifies each run by its first character.
 * Unclosed quotes, brackets and # either run to the end (for ') or fall back to one-character
 * punctuation. jetText relies on the tokens lying side by side to cut a range out as one span. The
 * name and literal helpers strip delimiters.
 */
#include "storage/engine/JetTokens.h"

namespace {

// Any non-ASCII character counts as a letter; testing that first spares the
// Unicode tables for Chinese names.
bool isWordStart(QChar c) { return c.unicode() > 127 || c.isLetter() || c == u'_'; }
bool isWordChar(QChar c) { return c.unicode() > 127 || c.isLetterOrNumber() || c == u'_'; }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

JetTokens tokenizeJet(const QString& s)
{
    JetTokens tokens;
    tokens.reserve(s.size() / 2 + 8);
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        qsizetype j = i + 1;
        // Any character not claimed below becomes a one-character Punct token, so "<=" arrives as
        // two tokens.
        JetTokenType type = JetTokenType::Punct;
        if (c == u'\'') {
            // '...' with '' as an escaped quote; an unclosed literal runs to the end.
            type = JetTokenType::Literal;
            while (j < n) {
                if (s[j] == u'\'') {
                    if (j + 1 < n && s[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
        } else if (c == u'[' || c == u'"' || c == u'`') {
            // An unclosed [, " or ` finds no match and stays a one-character Punct, and tokenizing
            // resumes after it. A bracket closes at the first ], with no nesting.
            const QChar close = c == u'[' ? u']' : c;
            const qsizetype end = s.indexOf(close, i + 1);
            if (end >= 0) {
                type = c == u'[' ? JetTokenType::Bracket : JetTokenType::Quoted;
                j = end + 1;
            }
        } else if (c == u'#') {
            // A lone # likewise stays punctuation; otherwise everything up to the next # is one
            // date literal.
            const qsizetype end = s.indexOf(u'#', i + 1);
            if (end >= 0) {
                type = JetTokenType::DateLiteral;
                j = end + 1;
            }
        } else if (c.isSpace()) {
            type = JetTokenType::Space;
            while (j < n && s[j].isSpace())
                ++j;
        } else if (isAsciiDigit(c) || (c == u'.' && i + 1 < n && isAsciiDigit(s[i + 1]))) {
            type = JetTokenType::Number;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'.' || s[j] == u'_'))
                ++j;
        } else if (isWordStart(c)) {
            type = JetTokenType::Word;
            while (j < n && isWordChar(s[j]))
                ++j;
        }
        // The view points into s, which is why the statement must outlive its tokens.
        tokens.append({type, QStringView(s).mid(i, j - i)});
        i = j;
    }
    return tokens;
}

QString jetText(const JetTokens& tokens, qsizetype from, qsizetype to)
{
    // An empty or reversed range gives empty text.
    if (from >= to)
        return {};
    // The tokens lie next to each other in the statement's text.
    const QChar* begin = tokens[from].text.data();
    // The span ends where the last token's view ends.
    const QChar* end = tokens[to - 1].text.data() + tokens[to - 1].text.size();
    return QStringView(begin, end - begin).toString();
}

qsizetype skipJetSpace(const JetTokens& tokens, qsizetype i)
{
    while (i < tokens.size() && tokens[i].type == JetTokenType::Space)
        ++i;
    return i;
}

// Index of the last non-blank token before i, or -1 when there is none.
qsizetype previousJetNonSpace(const JetTokens& tokens, qsizetype i)
{
    --i;
    while (i >= 0 && tokens[i].type == JetTokenType::Space)
        --i;
    return i;
}

bool isJetName(const JetToken& t)
{
    return t.type == JetTokenType::Word || t.type == JetTokenType::Bracket || t.type == JetTokenType::Quoted;
}

QString bareJetName(const JetToken& t)
{
    if (t.type == JetTokenType::Word)
        return t.text.toString();
    // The first and last characters are dropped, so [金额] gives 金额.
    QString inner = t.text.mid(1, t.text.size() - 2).toString();
    if (t.type == JetTokenType::Quoted) {
        const QChar quote = t.text.front();
        inner.replace(QString(2, quote), QString(quote));
    }
    return inner;
}

QString jetLiteralText(const JetToken& t)
{
    // The closing quote is dropped only if present, so the unclosed 'abc gives abc and 'it''s'
    // gives it's.
    QStringView inner = t.text.mid(1);
    if (inner.endsWith(u'\''))
        inner.chop(1);
    QString text = inner.toString();
    text.replace(QLatin1String("''"), QLatin1String("'"));
    return text;
}
