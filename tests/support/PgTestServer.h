#pragma once

#include "storage/postgres/PgConnection.h"

#include <QString>

// The test run's PostgreSQL server, named by MAROVELL_TEST_PG (.ci/run
// starts one). Outside CI its cases are skipped when none is named; under
// CI (CI=true) a missing server fails them.
namespace PgTestServer {
QString uri();
bool required();
} // namespace PgTestServer

// A fresh schema on the test server holding a new shop (the template's
// tables, rows and settings), dropped again at the end.
class PgTestShop {
public:
    PgTestShop() = default;
    ~PgTestShop();
    PgTestShop(const PgTestShop&) = delete;
    PgTestShop& operator=(const PgTestShop&) = delete;

    // Opens `db` on a new schema; false with the reason in *error.
    bool open(PgConnection& db, const QString& iniPath, QString* error);
    QString schema() const { return m_schema; }

private:
    QString m_schema;
};

// A whole database of its own on the test server, dropped at the end: a
// shop created in it (a copy's target), and what counts the connections of
// a database sees only the test's own.
class PgTestDatabase {
public:
    PgTestDatabase() = default;
    ~PgTestDatabase();
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    // `name` is made unique to the test program; false with the reason in *error.
    bool create(const QString& name, QString* error);
    QString uri() const { return m_uri; }

private:
    PgConnection m_admin;
    QString m_name;
    QString m_uri;
};

// The first field of the first row of `query` on `db`, empty when none.
QString firstField(PgConnection& db, const QString& query);

// In a fixture's SetUp: skips the test, or fails it under CI, when no
// server is named.
#define MAROVELL_REQUIRE_PG_SERVER()                                                            \
    do {                                                                                        \
        if (PgTestServer::uri().isEmpty()) {                                                    \
            if (PgTestServer::required())                                                       \
                FAIL() << "CI=true but no PostgreSQL server: MAROVELL_TEST_PG is not set";      \
            GTEST_SKIP() << "no PostgreSQL server (set MAROVELL_TEST_PG, as .ci/run does)";     \
        }                                                                                       \
    } while (false)
