/*
 * Reads a tokenized Jet "alter table" statement into a JetTranslation. A type change of an
 * existing column comes back as table, column and raw type for the engine to carry out. An added
 * column becomes ready SQLite text, with its type mapped by jetDeclaredType. Any other statement
 * is left untranslated.
 */
#include "storage/engine/JetAlter.h"

#include "storage/SqlQuoting.h"

namespace {

using Tokens = JetTokens;
using TT = JetTokenType;

} // namespace

// Each step skips spaces and then checks one keyword or name. The result is written only after
// every check has passed, so a false return leaves it as it was.
bool translateJetAlter(const Tokens& tokens, JetTranslation& result)
{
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
    // The type is all the text after the column name, with trailing semicolons cut: "text(50);"
    // gives "text(50)". A missing type refuses the statement.
    QString type = jetText(tokens, i + 1, tokens.size()).trimmed();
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
        // A plain word goes in as written, while a bracketed or quoted name is re-quoted by
        // sqlName. So "add [Unit Price] double" yields ADD COLUMN with the quoted name and the
        // type DOUBLE.
        const QString column = columnToken.type == TT::Word ? columnToken.text.toString() : sqlName(bareJetName(columnToken));
        result.sql = QStringLiteral("ALTER TABLE ") + sqlName(table) + QStringLiteral(" ADD COLUMN ") + column
            + u' ' + jetDeclaredType(type);
    }
    return true;
}


// Only the leading run of letters, digits and underscores is matched, case-insensitively. Numeric,
// date and bit types drop whatever follows. Text types keep it upper-cased, so "text(50)" becomes
// VARCHAR(50) and "memo" becomes plain VARCHAR. An unknown name keeps its rest too:
// "decimal(10,2)" becomes DECIMAL(10,2).
QString jetDeclaredType(const QString& jetType)
{
    const QString t = jetType.trimmed();
    qsizetype nameEnd = 0;
    while (nameEnd < t.size() && (t[nameEnd].isLetterOrNumber() || t[nameEnd] == u'_'))
        ++nameEnd;
    const QString name = t.left(nameEnd).toLower();
    const QString rest = t.mid(nameEnd).trimmed();
    const QString upperRest = rest.toUpper();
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

