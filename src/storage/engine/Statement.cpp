/*
 * Runs one prepared statement for its owner: prepare() replaces any earlier statement and refuses
 * extra text, step() and run() record the connection's message on errors, and reset() readies the
 * statement for new bindings. Text bound through bindText() is kept in m_texts, so SQLite can read
 * it in place until reset() or finalize() clears the list. Moving hands the handle over and leaves
 * the source empty, so exactly one guard finalizes each statement.
 */
#include "storage/engine/Statement.h"

#include <sqlite3.h>

#include <utility>

Statement::~Statement() { finalize(); }

// The source is left with a null handle, so its destructor finalizes nothing.
Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)), m_texts(std::move(other.m_texts)),
      m_error(other.m_error), m_code(other.m_code)
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        // Any statement this guard already holds is finalized before the other's is taken over.
        finalize();
        m_db = other.m_db;
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_texts = std::move(other.m_texts);
        m_error = other.m_error;
        m_code = other.m_code;
    }
    return *this;
}

void Statement::finalize()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    m_texts.clear();
}

void Statement::fail(int code)
{
    m_code = code;
    // With a connection the message is SQLite's full text for the last error; without one it is
    // only the generic text for the code.
    m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
}

bool Statement::prepare(const QByteArray& sql)
{
    finalize();
    m_error.clear();
    m_code = 0;
    if (!m_db) {
        m_code = SQLITE_MISUSE;
        m_error = QStringLiteral("数据库未打开");
        return false;
    }
    const char* tail = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and run many times.
    const int rc = sqlite3_prepare_v3(m_db, sql.constData(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        fail(rc);
        finalize();
        return false;
    }
    // SQLite reports OK with no statement when the text holds only whitespace or comments.
    if (!m_stmt) {
        m_code = SQLITE_MISUSE;
        m_error = QStringLiteral("空语句");
        return false;
    }
    const char* end = sql.constData() + sql.size();
    // Only semicolons and whitespace may follow the first statement: for "select 1; select 2" the
    // scan reaches the 's' of the second select and the whole prepare is refused.
    for (const char* p = tail; p && p < end; ++p) {
        if (*p != ';' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
            finalize();
            m_code = SQLITE_MISUSE;
            m_error = QStringLiteral("语句后面还有多余的内容：") + QString::fromUtf8(p, end - p);
            return false;
        }
    }
    return true;
}

int Statement::step()
{
    // Without a statement this returns SQLITE_MISUSE and leaves error() as it was.
    if (!m_stmt)
        return SQLITE_MISUSE;
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(rc);
    return rc;
}

bool Statement::run()
{
    int rc;
    // Any rows are stepped past and dropped.
    while ((rc = step()) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}

void Statement::reset()
{
    if (m_stmt) {
        // Bindings are cleared before the kept texts are dropped, so no bound pointer is left
        // aimed at freed bytes.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    m_texts.clear(); // keeps its capacity for the next run
}

int Statement::bindText(int index, QByteArray utf8)
{
    // The list may grow, but a QByteArray's heap data does not move with it, so the pointer passed
    // with SQLITE_STATIC stays valid until reset() or finalize() clears the list.
    m_texts.append(std::move(utf8));
    const QByteArray& text = m_texts.last();
    return sqlite3_bind_text(m_stmt, index, text.constData(), static_cast<int>(text.size()), SQLITE_STATIC);
}

QString Statement::columnText(int index) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    // Reads the byte count so the whole UTF-8 value is kept; a NULL column gives a null QString.
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index)) : QString();
}
