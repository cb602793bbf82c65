#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQLite statement, finalized when the guard goes. prepare()
// refuses text after the first statement, so a statement never runs half.
class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3* db) : m_db(db) {}
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // On failure error() tells why and the guard holds no statement.
    bool prepare(const QByteArray& sql);
    bool prepare(const QString& sql) { return prepare(sql.toUtf8()); }
    // SQLITE_ROW, SQLITE_DONE or an error code; error() is set on errors.
    int step();
    // Runs the statement to its end; true when it ended without error.
    bool run();
    // Clears the bindings too.
    void reset();
    void finalize();
    // Binds UTF-8 text that SQLite reads in place, sparing it a copy: the
    // bytes are kept here until reset() or finalize().
    int bindText(int index, QByteArray utf8);

    sqlite3_stmt* handle() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }
    QString error() const { return m_error; }
    // The extended result code of the last failure, 0 when none.
    int errorCode() const { return m_code; }

    // Convenience reads of the current row for the engine's own queries.
    QString columnText(int index) const;

private:
    void fail(int code);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QList<QByteArray> m_texts; // bound by bindText()
    QString m_error;
    int m_code = 0;
};
