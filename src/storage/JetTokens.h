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

bool isJetWord(const JetToken& t, const char* word);
bool isJetPunct(const JetTokens& tokens, qsizetype i, QChar c);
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
