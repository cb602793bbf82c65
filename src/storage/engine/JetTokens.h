#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The tokens of a Jet statement; concatenating their texts gives it back.
enum class JetTokenType { Literal, Bracket, Quoted, DateLiteral, Word, Number, Space, Punct };

struct JetToken {
    JetTokenType type;
    QStringView text; // the source text of the token, delimiters included
};

using JetTokens = QList<JetToken>;

// The tokens view the statement's text: it must outlive them.
JetTokens tokenizeJet(const QString& statement);
JetTokens tokenizeJet(QString&&) = delete;

// Inline with the length known: the translator asks these of every token.
inline bool isJetWord(const JetToken& t, QLatin1StringView word)
{
    // Most words differ in length: that check spares the case-blind compare.
    return t.type == JetTokenType::Word && t.text.size() == word.size()
        && t.text.compare(word, Qt::CaseInsensitive) == 0;
}
template <qsizetype N>
bool isJetWord(const JetToken& t, const char (&word)[N])
{
    return isJetWord(t, QLatin1StringView(word, N - 1));
}
inline bool isJetPunct(const JetTokens& tokens, qsizetype i, QChar c)
{
    return i >= 0 && i < tokens.size() && tokens[i].type == JetTokenType::Punct && tokens[i].text.size() == 1
        && tokens[i].text.front() == c;
}
// Index of the next token at or after i that is not a blank; tokens.size() when none.
qsizetype skipJetSpace(const JetTokens& tokens, qsizetype i);
// The statement text of tokens [from, to).
QString jetText(const JetTokens& tokens, qsizetype from, qsizetype to);
qsizetype previousJetNonSpace(const JetTokens& tokens, qsizetype i);
bool isJetName(const JetToken& t);
// The bare name of a word, [bracketed] or `quoted` name token.
QString bareJetName(const JetToken& t);
// The text of a '...' literal without its quotes, '' read as one quote.
QString jetLiteralText(const JetToken& t);
