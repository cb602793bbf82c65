/*
 * Provides test support for a PostgreSQL server named by MAROVELL_TEST_PG. Each PgTestShop gets
 * its own schema and each PgTestDatabase its own database, and both are dropped in their
 * destructors through a separate admin connection.
 */
#include "support/PgTestServer.h"

#include "storage/postgres/PgSchema.h"

#include <QCoreApplication>

#include <atomic>

QString PgTestServer::uri() { return qEnvironmentVariable("MAROVELL_TEST_PG"); }

// Only the exact value "true" makes a missing server a failure.
bool PgTestServer::required() { return qEnvironmentVariable("CI") == u"true"; }

PgTestShop::~PgTestShop()
{
    // An empty name means open never ran, so there is nothing to drop.
    if (m_schema.isEmpty())
        return;
    PgConnection admin;
    if (admin.open(PgTestServer::uri()))
        admin.executeScript(QStringLiteral("drop schema if exists ") + m_schema + QStringLiteral(" cascade"));
}

bool PgTestShop::open(PgConnection& db, const QString& iniPath, QString* error)
{
    static std::atomic<int> made{0};
    // The process ID and a process-wide atomic counter keep schema names apart across test
    // programs sharing the server and across shops within one program.
    m_schema = QStringLiteral("test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    PgConnection admin;
    if (!admin.open(PgTestServer::uri())
        || !admin.executeScript(QStringLiteral("drop schema if exists ") + m_schema + QStringLiteral(" cascade; create schema ")
                                + m_schema)) {
        *error = admin.lastError();
        return false;
    }
    // The caller's connection is opened on the new schema, and the shop is prepared in it from
    // iniPath.
    if (!db.open(PgTestServer::uri(), {}, m_schema) || !PreparePostgresShop(db, iniPath)) {
        *error = db.lastError();
        return false;
    }
    return true;
}

bool PgTestDatabase::create(const QString& name, QString* error)
{
    m_name = QStringLiteral("%1_%2").arg(name).arg(QCoreApplication::applicationPid());
    if (!m_admin.open(PgTestServer::uri())
        || !m_admin.executeScript(QStringLiteral("drop database if exists ") + m_name + QStringLiteral(" with (force)"))
        || !m_admin.executeScript(QStringLiteral("create database ") + m_name)) {
        *error = m_admin.lastError();
        // Clearing the name keeps the destructor from dropping anything.
        m_name.clear();
        return false;
    }
    // The new database's URI is the server's with its ///postgres path swapped for the new name.
    m_uri = PgTestServer::uri().replace(QStringLiteral("///postgres"), QStringLiteral("///") + m_name);
    return true;
}

PgTestDatabase::~PgTestDatabase()
{
    if (!m_name.isEmpty() && m_admin.isOpen())
        m_admin.executeScript(QStringLiteral("drop database if exists ") + m_name + QStringLiteral(" with (force)"));
}

// Returns an empty string when FirstField yields no value.
QString firstField(PgConnection& db, const QString& query) { return FirstField(db, query).value_or(QString()); }
