#include "reference/LetterCode.h"
#include "storage/engine/Database.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(LetterCode, NamesGiveTheirCodes)
{
    const struct {
        const char* name;
        const char* code;
    } cases[] = {
        {"红烧排骨饭", "hspgf"},
        {"香菇猪肉水饺", "xgzrsj"},
        {"芙蓉王香烟蓝色硬盒", "frwxylsyh"},
        {"鸡腿500g", "jt500g"},
        {"（小）鸡腿", "xjt"},                // full-width brackets give nothing
        {"Coke 330ML", "Coke 330ML"},         // ASCII stays as typed, case kept
        {"", ""},
        {"啊", "a"}, {"剥", "b"}, {"座", "z"}, // first, a boundary, last of level 1
        {"亍", "c"}, {"齄", "z"},             // first and last of level 2
        {"攸县香干", "yxxg"}, {"焖煸", "mb"}, // level 2 by their readings
        {"嗯", "n"},                           // a reading without an initial or vowel
        {"ＡＢ１", ""},                        // full-width letters and digits
        {"鍀㐀😀", ""},                        // GBK beyond GB2312, four-byte GB18030
        {"a'b\"c", "a'b\"c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LetterCode(QString::fromUtf8(c.name)), QString::fromUtf8(c.code)) << c.name;
}

TEST(LetterCode, ByteWalkOnRawBytes)
{
    // A lone lead byte at the end gives nothing; a byte up to 0x28 after a
    // lead byte is output as it is and the lead byte stays pending.
    EXPECT_EQ(LetterCodeOfGbk(QByteArray("ab\xBA")), QByteArray("ab"));
    EXPECT_EQ(LetterCodeOfGbk(QByteArray("\xBA(\xEC")), QByteArray("(h"));
    EXPECT_EQ(LetterCodeOfGbk(QByteArray("\xBA\xEC" "1")), QByteArray("h1"));
}

TEST(LetterCode, EverySampleItemMatchesItsStoredCode)
{
    TestDataFolder data;
    Database& db = data.db();
    ASSERT_TRUE(db.openQuery(QStringLiteral("Select * from 菜单")));
    int items = 0;
    for (; !db.atEnd(); db.moveNext()) {
        const QString name = db.text(QStringLiteral("菜名"));
        EXPECT_EQ(LetterCode(name), db.text(QStringLiteral("字母"))) << name.toStdString();
        ++items;
    }
    db.closeQuery();
    EXPECT_EQ(items, 28);
}

} // namespace
