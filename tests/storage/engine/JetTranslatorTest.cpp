/*
 * Checks translateJet, which turns a statement written in the Jet dialect into SQLite text plus a
 * list of lifted parameters, and jetDeclaredType, which normalises a column type name. A table of
 * statement pairs drives a parameterised suite whose test names come from sqlCaseName. The other
 * tests check, in turn: the kind and target column of each lifted literal; the coercion wrapped
 * around a computed value when a JetColumnTypes is passed; the refusal of statements SQLite would
 * read differently; and the recognition of ALTER COLUMN.
 */
#include "storage/engine/JetAlter.h"
#include "storage/engine/JetTranslator.h"

#include <gtest/gtest.h>

namespace {

// One statement as the program writes it and the exact SQLite text expected for it, both as UTF-8
// literals.
struct SqlCase {
    const char* jet;
    const char* sqlite;
};

// A failing case shows its statement, not its bytes.
void PrintTo(const SqlCase& c, std::ostream* out) { *out << c.jet; }

// Statements as the windows write them, and what SQLite is given.
const SqlCase sqlCases[] = {
    // note-column probe and migration
    {"Select [备注] from [存单]", "Select \"备注\" from \"存单\""},
    {"alter table [存单] add 备注 varchar(255)", "ALTER TABLE \"存单\" ADD COLUMN 备注 VARCHAR(255)"},
    // settings: literals become parameters
    {"Select 记录信息 from 记录 where 记录内容='小票类型'", "Select 记录信息 from 记录 where 记录内容=?1"},
    {"Select 记录内容 from 记录", "Select 记录内容 from 记录"},
    {"update 记录 set 记录信息 = '9|9' where 记录内容 = '字体大小'", "update 记录 set 记录信息 = ?1 where 记录内容 = ?2"},
    {"insert into 记录 (记录内容,记录信息) values ('票头','微信点餐')",
        "insert into 记录 (记录内容,记录信息) values (?1,?2)"},
    // order number and daily totals (two blanks after where); cdate of a literal is one parameter
    {"Select max(编号) from 存单 where  时间>cdate('2024年3月5日') and 时间<=cdate('2024年3月6日')",
        "Select max(编号) from 存单 where  时间>?1 and 时间<=?2"},
    {"select count(*) from 存单 where  时间>CDate('2024年3月5日') and 时间<=cdate (时间)",
        "select count(*) from 存单 where  时间>?1 and 时间<=jet_cdate (时间)"},
    // settling
    {"insert into 存单 (编号,时间,是否结算,备注) values (3,'03-07 09:05','1','')",
        "insert into 存单 (编号,时间,是否结算,备注) values (?1,?2,?3,?4)"},
    {"Select * from 存单 where 时间=#03-07 09:05# and 编号=3", "Select * from 存单 where 时间=?1 and 编号=?2"},
    {"Delete * from 存单详单 where 存单ID =12", "Delete from 存单详单 where 存单ID =?1"},
    {"update 存单 set 编号=-3,时间='2024/03/07 09:05' where ID =12",
        "update 存单 set 编号=?1,时间=?2 where ID =?3"},
    // name lists
    {"delete * from 票头设置 where 票头 = '淘点点'", "delete from 票头设置 where 票头 = ?1"},
    {"DELETE  *  FROM 单位", "DELETE FROM 单位"},
    // history page query: "top n" stays a written limit
    {"select top 5 * from (select top 20 * from 存单 order by 时间)order by 时间 desc",
        "select * from (select * from 存单 order by 时间 limit 20)order by 时间 desc limit 5"},
    {"select top 3 菜名 from 菜单;", "select 菜名 from 菜单 limit 3;"},
    // grouped queries are asked for their groups in ascending order; a
    // format() compared with a date prefix also gets the matching time range
    {"select count(*),format(时间,'yyyy-mm'),sum(实付) from 存单 where format(时间,'yyyy')='2024'  group by format(时间,'yyyy-mm')",
        "select count(*),jet_format(时间,'yyyy-mm'),sum(实付) from 存单 where (jet_format(时间,'yyyy')=?1 and 时间>=?2 and 时间<?3)  group by jet_format(时间,'yyyy-mm') order by jet_format(时间,'yyyy-mm')"},
    {"select count(*),sum(实付) from 存单 where format(时间,'yyyy-mm')>='2024-01'and format(时间,'yyyy-mm')<'2024-04' group by format(时间,'yyyy')",
        "select count(*),sum(实付) from 存单 where (jet_format(时间,'yyyy-mm')>=?1 and 时间>=?1)and (jet_format(时间,'yyyy-mm')<?2 and 时间<?2) group by jet_format(时间,'yyyy') order by jet_format(时间,'yyyy')"},
    {"select 菜名,count(*) from 存单详单 group by 菜名 having count(*)>1 order by 2 desc",
        "select 菜名,count(*) from 存单详单 group by 菜名 having count(*)>?1 order by 2 desc"},
    {"select 菜名 from 存单详单 group by 菜名 having count(*)>1",
        "select 菜名 from 存单详单 group by 菜名 having count(*)>?1 order by 菜名"},
    {"Select 存单.ID,编号 from 存单,存单详单 where 存单详单.存单ID = 存单.ID",
        "Select 存单.ID,编号 from 存单,存单详单 where 存单详单.存单ID = 存单.ID"},
    // keywords
    {"update 存单 set 是否结算=True where 备注<>false", "update 存单 set 是否结算=1 where 备注<>0"},
    // string-literal safety: nothing inside '...' changes, it is one parameter
    {"insert into 菜单 (菜名) values ('a#1#b top 5 [x] delete * from cdate( it''s true & \"x\" like *')",
        "insert into 菜单 (菜名) values (?1)"},
};

TEST(JetTranslator, LiftsLiteralsWithTheirTargetColumns)
{
    // Parameters come out in the order the literals appear, and each value is bound to the column
    // at the same place in the insert's column list.
    const JetTranslation t = translateJet(QString::fromUtf8(
        "insert into 存单 (编号,时间,合计,备注) values (-3,#2024-03-05#, 1.5e3, 'it''s')"));
    // ASSERT rather than EXPECT, so that a short list stops the test before params[3] is read out
    // of range.
    ASSERT_EQ(t.params.size(), 4);
    // The sign belongs to the literal: -3 is one Integer and not a minus applied to a parameter.
    EXPECT_EQ(t.params[0].kind, JetParameter::Kind::Integer);
    EXPECT_EQ(t.params[0].integer, -3);
    EXPECT_EQ(t.params[0].column, QStringLiteral("编号"));
    // A #...# literal becomes a Date whose text is what stood between the hashes.
    EXPECT_EQ(t.params[1].kind, JetParameter::Kind::Date);
    EXPECT_EQ(t.params[1].text, QStringLiteral("2024-03-05"));
    // 1.5e3 is read as the Real value 1500.
    EXPECT_EQ(t.params[2].kind, JetParameter::Kind::Real);
    EXPECT_EQ(t.params[2].real, 1500.0);
    // The doubled quote inside the literal comes out as a single quote.
    EXPECT_EQ(t.params[3].text, QStringLiteral("it's"));
    EXPECT_EQ(t.params[3].column, QStringLiteral("备注"));

    // A literal that is compared in a where clause, not stored in a column, carries no column
    // name.
    const JetTranslation where = translateJet(QString::fromUtf8("select * from 客户 where 电话='138' and 订餐次数>2"));
    ASSERT_EQ(where.params.size(), 2);
    EXPECT_TRUE(where.params[0].column.isEmpty()); // compared, not stored: no column rule
}

TEST(JetTranslator, ComputedValuesObeyTheirColumnsRule)
{
    // Each table is given the same two columns in this order, and 订餐次数 is the only SHORT column;
    // every other column is VARCHAR(16).
    struct Types final : JetColumnTypes {
        QStringList columns(const QString&) const override { return {QStringLiteral("电话"), QStringLiteral("订餐次数")}; }
        ColumnRule rule(const QString&, const QString& column) const override
        {
            return columnRuleOf(column == u"订餐次数" ? QStringLiteral("SHORT") : QStringLiteral("VARCHAR(16)"));
        }
    } types;
    // The assigned expression is computed, so it is wrapped in jet_coerce, which carries the
    // column's rule and name. The where literal stays a plain parameter, ?2.
    const JetTranslation t = translateJet(QString::fromUtf8("update 客户 set 订餐次数 = 订餐次数+1 where 电话='1'"), &types);
    EXPECT_EQ(t.sql.toStdString(), "update 客户 set 订餐次数 = jet_coerce(订餐次数+?1,3,0,'订餐次数') where 电话=?2");
    // With no column list, values are matched to columns() by position: the second value, 2, lands
    // on 订餐次数 and takes its SHORT rule.
    const JetTranslation values = translateJet(QString::fromUtf8("insert into 客户 values ('138', 2)"), &types);
    ASSERT_EQ(values.params.size(), 2);
    EXPECT_EQ(values.params[1].column, QStringLiteral("订餐次数"));
    EXPECT_EQ(values.params[1].rule.kind, ColumnKind::Short);
}

TEST(JetTranslator, RefusesWhatSqliteWouldRunWithAnotherMeaning)
{
    // Each of these is valid SQLite text with a different meaning. In SQLite & is bitwise AND,
    // like uses % and _ rather than * and ?, and double quotes name an identifier rather than a
    // string. "top n percent" has no limit form.
    const char* refused[] = {
        "select 姓名 & 地址 from 客户",
        "select * from 客户 where 姓名 like '张*'",
        "select * from 客户 where 姓名 like '张?'",
        "select * from 客户 where 姓名 = \"张三\"",
        "select top 10 percent * from 存单",
    };
    // A refusal must give a reason and no SQL, so that nothing is run.
    for (const char* jet : refused) {
        const JetTranslation t = translateJet(QString::fromUtf8(jet));
        EXPECT_EQ(t.kind, JetTranslation::Kind::Refused) << jet;
        EXPECT_FALSE(t.error.isEmpty()) << jet;
        EXPECT_TRUE(t.sql.isEmpty()) << jet;
    }
    // The same like with SQLite's own wildcard is translated and not refused.
    EXPECT_EQ(translateJet(QString::fromUtf8("select * from 客户 where 姓名 like '张%'")).kind, JetTranslation::Kind::Sql);
}

class JetSqlTest : public ::testing::TestWithParam<SqlCase> {};

TEST_P(JetSqlTest, Translates)
{
    const SqlCase& c = GetParam();
    // The statements hold Chinese identifiers, hence fromUtf8. The expected text is compared
    // exactly, whitespace included.
    const JetTranslation t = translateJet(QString::fromUtf8(c.jet));
    EXPECT_EQ(t.kind, JetTranslation::Kind::Sql);
    EXPECT_EQ(t.sql.toStdString(), std::string(c.sqlite));
}

// The case's place and the statement's leading keywords ("03_Select_from"):
// test names allow only letters, digits and underscores.
std::string sqlCaseName(const ::testing::TestParamInfo<SqlCase>& info)
{
    // The index prefix alone keeps every name unique. Padding it to two digits makes cases 0 to 99
    // sort in table order.
    std::string name = std::to_string(info.index);
    if (info.index < 10)
        name.insert(0, 1, '0');
    int words = 0;
    bool inWord = false;
    // Only ASCII letters count, so bracketed or Chinese names add nothing. Case 1, "alter table
    // [存单] add ...", becomes "01_alter_table_add", and case 6 becomes "06_Select_max_from".
    for (const char* c = info.param.jet; *c; ++c) {
        const bool letter = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z');
        if (letter && !inWord) {
            // The fourth word stops the scan before it adds anything, so a name holds at most
            // three words.
            if (++words > 3)
                break;
            name += '_';
        }
        if (letter)
            name += *c;
        inWord = letter;
    }
    return name;
}

// Each sqlCases entry becomes its own test under ProgramStatements, named by sqlCaseName.
INSTANTIATE_TEST_SUITE_P(ProgramStatements, JetSqlTest, ::testing::ValuesIn(sqlCases), sqlCaseName);

TEST(JetTranslator, AlterColumnIsRecognized)
{
    struct Case {
        const char* jet;
        const char* table;
        const char* column;
    };
    // The third case adds brackets, capitals and a trailing semicolon. All three must give a bare
    // table and column name and a type that normalises to DOUBLE.
    const Case cases[] = {
        {"alter table 存单详单 alter column 数量 double", "存单详单", "数量"},
        {"alter table 存单 alter column 实付 double", "存单", "实付"},
        {"ALTER TABLE [存单] ALTER COLUMN [已付] DOUBLE;", "存单", "已付"},
    };
    for (const Case& c : cases) {
        const JetTranslation t = translateJet(QString::fromUtf8(c.jet));
        EXPECT_EQ(t.kind, JetTranslation::Kind::AlterColumn) << c.jet;
        EXPECT_EQ(t.table.toStdString(), c.table);
        EXPECT_EQ(t.column.toStdString(), c.column);
        EXPECT_EQ(jetDeclaredType(t.type).toStdString(), "DOUBLE");
    }
}

TEST(JetTranslator, DeclaredTypes)
{
    // Names are uppercased, text(n) becomes VARCHAR(n), and any size or precision in parentheses
    // is kept.
    EXPECT_EQ(jetDeclaredType(QStringLiteral("double")), QStringLiteral("DOUBLE"));
    EXPECT_EQ(jetDeclaredType(QStringLiteral("varchar(255)")), QStringLiteral("VARCHAR(255)"));
    EXPECT_EQ(jetDeclaredType(QStringLiteral("text(16)")), QStringLiteral("VARCHAR(16)"));
    EXPECT_EQ(jetDeclaredType(QStringLiteral("short")), QStringLiteral("SHORT"));
    EXPECT_EQ(jetDeclaredType(QStringLiteral("decimal(18,0)")), QStringLiteral("DECIMAL(18,0)"));
}

} // namespace
