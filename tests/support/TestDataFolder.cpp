/*
 * Sets up a temporary program folder for a test: AppPaths is pointed at it, then the database
 * there is opened and migrated. The helpers turn database failures into test failures that carry
 * the database's last error text.
 */
#include "support/TestDataFolder.h"

#include "common/AppPaths.h"
#include "storage/Schema.h"

#include <gtest/gtest.h>

TestDataFolder::TestDataFolder()
{
    // Set before the open, because iniPath() below is read from AppPaths.
    AppPaths::setProgramDir(m_dir.path());
    const DatabaseStartup startup = OpenAndMigrateDatabase(m_db, m_dir.path(), iniPath());
    EXPECT_EQ(startup.result, DatabaseOpenResult::Opened) << m_db.lastError().toStdString();
    m_decimals = startup.quantityDecimals;
}

TestDataFolder::~TestDataFolder() { m_db.close(); }

QString TestDataFolder::iniPath() const { return AppPaths::iniPath(); }

void TestDataFolder::exec(const QString& statement)
{
    EXPECT_TRUE(m_db.execute(statement))
        << statement.toStdString() << ": " << m_db.lastError().toStdString();
}

QString TestDataFolder::scalar(const QString& query) { return FirstField(m_db, query).value_or(QString()); }
