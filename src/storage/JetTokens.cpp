/*
 * Splits a Jet statement into typed tokens so that the translator can walk it without re-parsing
 * text, and supplies small helpers that match, step over and unwrap those tokens. tokenizeJet
 * scans left to right and picks the token kind from its first character. Any character that starts
 * no other kind becomes a one-character Punct token. An opening bracket, quote or # with no
 * closing partner is also treated this way. The helpers take indices into that list, and
 * skipJetSpace, previousJetNonSpace and isJetPunct accept positions one past either end.
 */
#include "storage/JetTokens.h"

namespace {

// Characters above 127 count as word characters, so a non-ASCII identifier becomes a single Word
// token.
bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c.unicode() > 127; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c.unicode() > 127; }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

JetTokens tokenizeJet(const QString& s)
{
    JetTokens tokens;
    tokens.reserve(s.size() / 3 + 8);
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        // j starts one past i and only moves forward, so every token holds at least one character
        // and the loop always advances.
        qsizetype j = i + 1;
        JetTokenType type = JetTokenType::Punct;
        if (c == u'\'') {
            // '...' with '' as an escaped quote; an unclosed literal runs to the end.
            type = JetTokenType::Literal;
            while (j < n) {
                if (s[j] == u'\'') {
                    // For 'it''s', the doubled quote is skipped as a pair and the scan stops just
                    // after the final quote.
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
            const QChar close = c == u'[' ? u']' : c;
            // No escape is recognised inside names: the first matching closing character ends the
            // token.
            const qsizetype end = s.indexOf(close, i + 1);
            if (end >= 0) {
                type = c == u'[' ? JetTokenType::Bracket : JetTokenType::Quoted;
                j = end + 1;
            }
        } else if (c == u'#') {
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
        tokens.append({type, s.mid(i, j - i)});
        i = j;
    }
    return tokens;
}

bool isJetWord(const JetToken& t, const char* word)
{
    return t.type == JetTokenType::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isJetPunct(const JetTokens& tokens, qsizetype i, QChar c)
{
    // The bounds check lets callers pass -1 from previousJetNonSpace or tokens.size() from
    // skipJetSpace without testing first.
    return i >= 0 && i < tokens.size() && tokens[i].type == JetTokenType::Punct && tokens[i].text == c;
}

QString jetText(const JetTokens& tokens, qsizetype from, qsizetype to)
{
    QString out;
    for (qsizetype i = from; i < to; ++i)
        out += tokens[i].text;
    return out;
}

qsizetype skipJetSpace(const JetTokens& tokens, qsizetype i)
{
    while (i < tokens.size() && tokens[i].type == JetTokenType::Space)
        ++i;
    return i;
}

// Gives the index of the nearest non-blank token before i, or -1 when only blanks precede it.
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
        return t.text;
    // Drops the first and last characters, so [Order Date] gives Order Date.
    QString inner = t.text.mid(1, t.text.size() - 2);
    if (t.type == JetTokenType::Quoted)
        inner.replace(t.text.left(1) + t.text.left(1), t.text.left(1));
    return inner;
}

QString jetLiteralText(const JetToken& t)
{
    // The trailing quote is removed only if present, so an unclosed literal keeps its last
    // character; 'it''s' gives it's.
    QString inner = t.text.mid(1);
    if (inner.endsWith(u'\''))
        inner.chop(1);
    inner.replace(QLatin1String("''"), QLatin1String("'"));
    return inner;
}
