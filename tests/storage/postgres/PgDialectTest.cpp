/*
 * Checks the free functions that turn the shop's SQLite-style SQL into PostgreSQL text.
 * postgresDialect rewrites ?N placeholders to $N, lowercases double-quoted names and turns the
 * LIKE keyword into ilike, but leaves single-quoted literals and words that merely contain "like"
 * as they are. postgresColumnType maps column type names to PostgreSQL types. insertedTable takes
 * the target table out of an insert statement. The last case shows that only the page-walk query's
 * key lookup is rewritten to = any(array(...)).
 */
#include "storage/postgres/PgDialect.h"

#include <gtest/gtest.h>

TEST(PgDialect, PlaceholdersNamesAndLikeOutsideLiteralsOnly)
{
    // Each pair is an input and its expected output. In the second case "?1and" gains a space
    // after $1 so the placeholder does not run into the keyword. In the fifth case the doubled
    // quote keeps the literal open, so its ?1 stays, and "likely" is not the keyword.
    const struct {
        const char* sqlite;
        const char* postgres;
    } cases[] = {
        {"select * from 存单 where ID=?1 and 编号=?12", "select * from 存单 where ID=$1 and 编号=$12"},
        {"delete from 菜单 where 代码 =?1and 菜名 = ?2", "delete from 菜单 where 代码 =$1 and 菜名 = $2"},
        {"select \"存单ID\",\"Id\" from x", "select \"存单id\",\"id\" from x"},
        {"select 'a?1 \"B\" like' from x where y LIKE ?1", "select 'a?1 \"B\" like' from x where y ilike $1"},
        {"select 'it''s ?1' , likely from x", "select 'it''s ?1' , likely from x"},
    };
    // Streaming the input names the failing case in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(postgresDialect(QString::fromUtf8(c.sqlite)), QString::fromUtf8(c.postgres)) << c.sqlite;
}

TEST(PgDialect, JetColumnTypesAndInsertedTables)
{
    EXPECT_EQ(postgresColumnType(QStringLiteral("double")), QStringLiteral("double precision"));
    // Type names match whatever their case, so "SINGLE" maps just as "single" would.
    EXPECT_EQ(postgresColumnType(QStringLiteral("SINGLE")), QStringLiteral("real"));
    // A varchar keeps its length, is lowercased and gets the "C" collation appended.
    EXPECT_EQ(postgresColumnType(QStringLiteral("VARCHAR(16)")), QStringLiteral("varchar(16) collate \"C\""));
    EXPECT_EQ(postgresColumnType(QStringLiteral("datetime")), QStringLiteral("jet_datetime"));
    EXPECT_EQ(insertedTable(QStringLiteral("insert into 客户  (电话) values ('1')")), QStringLiteral("客户"));
    // Leading blanks, upper case and square brackets around the name are all accepted, and the
    // brackets are stripped.
    EXPECT_EQ(insertedTable(QStringLiteral(" INSERT INTO [存单详单](a) values (1)")), QStringLiteral("存单详单"));
    // A statement that is not an insert yields an empty string.
    EXPECT_EQ(insertedTable(QStringLiteral("update 客户 set a=1")), QString());
}

TEST(PgDialect, PageWalkLooksItsRowsUpByKeyAndOtherSubqueriesStay)
{
    const QString page = QStringLiteral(
        "with jet_n(n) as materialized (select count(*) from (select 1 from 存单 where (地址<>?1) limit 400) as "
        "jet_rows) select * from 存单 where \"id\" in (select \"id\" from 存单 where (地址<>?1) order by \"id\" limit "
        "(select case when n < 200 then n else 200 end from jet_n) offset (select case when n > 200 then n - 200 "
        "else 0 end from jet_n)) order by \"id\" desc");
    // Only the outer "id" in (select "id" ...) becomes = any(array(...)), which adds one closing
    // parenthesis. The ?1 inside the materialized count becomes $1 as well.
    EXPECT_EQ(postgresDialect(page),
              QStringLiteral("with jet_n(n) as materialized (select count(*) from (select 1 from 存单 where (地址<>$1) "
                             "limit 400) as jet_rows) select * from 存单 where \"id\" = any(array(select \"id\" from 存单 "
                             "where (地址<>$1) order by \"id\" limit (select case when n < 200 then n else 200 end from "
                             "jet_n) offset (select case when n > 200 then n - 200 else 0 end from jet_n))) order by "
                             "\"id\" desc"));
    // An in-subquery on another column with unquoted names comes back unchanged.
    const QString other = QStringLiteral("select * from 存单 where id in (select 存单id from 存单详单) order by id desc");
    EXPECT_EQ(postgresDialect(other), other);
}
