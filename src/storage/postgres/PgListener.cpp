#include "storage/postgres/PgListener.h"

#include "common/LogCategories.h"

#include <libpq-fe.h>

#include <QSocketNotifier>

#include <algorithm>

const char* const kListenForShopChanges =
    "do $$ begin execute format('listen %I', 'marovell.' || md5(current_schema())); end $$";

namespace {

// After a loss, the next attempt to listen.
constexpr int kRetryMs = 3000;

} // namespace

PgListener::PgListener(QObject* parent) : QObject(parent)
{
    m_retry.setSingleShot(true);
    m_deadline.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &PgListener::Connect);
    connect(&m_deadline, &QTimer::timeout, this, [this] { Lose("no answer within the connect limit"); });
}

PgListener::~PgListener()
{
    StopWatching();
    if (m_conn)
        PQfinish(m_conn);
}

void PgListener::start(const QString& connectionText, const QString& schema, int connectSeconds)
{
    m_connectionText = connectionText;
    m_schema = schema;
    m_connectSeconds = connectSeconds;
    Connect();
}

void PgListener::Connect()
{
    StopWatching();
    if (m_conn)
        PQfinish(m_conn);
    const QByteArray target = m_connectionText.toUtf8();
    const QByteArray options = m_schema.isEmpty() ? QByteArray() : "-c search_path=" + m_schema.toUtf8();
    // Named after its shop, so the server's list of sessions tells whose it is.
    const QByteArray name = QString(QStringLiteral("marovell listener ") + m_schema).trimmed().toUtf8();
    // Keepalives tell a server that vanished without a word (a cable, a
    // sleeping host) within a minute, instead of the system's hours.
    const char* keys[] = {"dbname", "application_name", "client_encoding", "options", "keepalives_idle",
                          "keepalives_interval", "keepalives_count", nullptr};
    const char* values[] = {target.constData(), name.constData(), "UTF8", options.constData(), "20", "10", "3",
                            nullptr};
    m_conn = PQconnectStartParams(keys, values, 1);
    if (!m_conn || PQstatus(m_conn) == CONNECTION_BAD)
        return Lose(m_conn ? PQerrorMessage(m_conn) : "out of memory");
    // The server's parting words (a restart) are not printed; the loss is logged.
    PQsetNoticeProcessor(m_conn, [](void*, const char*) {}, nullptr);
    m_state = State::Connecting;
    // A connection made without waiting keeps no time limit of its own.
    m_deadline.start(std::max(1, m_connectSeconds) * 1000);
    Watch(true, &PgListener::ContinueConnecting);
}

void PgListener::ContinueConnecting()
{
    switch (PQconnectPoll(m_conn)) {
    case PGRES_POLLING_READING: return Watch(false, &PgListener::ContinueConnecting);
    case PGRES_POLLING_WRITING: return Watch(true, &PgListener::ContinueConnecting);
    case PGRES_POLLING_OK: break;
    default: return Lose(PQerrorMessage(m_conn));
    }
    if (PQsetnonblocking(m_conn, 1) != 0 || !PQsendQuery(m_conn, kListenForShopChanges))
        return Lose(PQerrorMessage(m_conn));
    m_state = State::Subscribing;
    Watch(false, &PgListener::ReadSocket);
}

void PgListener::ReadSocket()
{
    if (!PQconsumeInput(m_conn))
        return Lose(PQerrorMessage(m_conn));
    // The answer to LISTEN, while subscribing; nothing else is ever asked.
    while (m_state == State::Subscribing && !PQisBusy(m_conn)) {
        pg_result* result = PQgetResult(m_conn);
        if (!result) {
            m_state = State::Listening;
            m_deadline.stop();
            emit listening();
            break;
        }
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        const QByteArray why = PQresultErrorMessage(result);
        PQclear(result);
        if (!ok)
            return Lose(why.constData());
    }
    bool any = false;
    while (PGnotify* n = PQnotifies(m_conn)) {
        m_heard.push_back({QString::fromUtf8(n->extra), n->be_pid});
        PQfreemem(n);
        any = true;
    }
    if (any)
        emit heard();
    if (m_conn && PQstatus(m_conn) == CONNECTION_BAD)
        Lose(PQerrorMessage(m_conn));
}

void PgListener::Lose(const char* why)
{
    qCInfo(lcStorage) << "not listening for other tills' changes:" << QString::fromUtf8(why).trimmed();
    StopWatching();
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
    m_state = State::Idle;
    m_deadline.stop();
    m_retry.start(kRetryMs);
}

void PgListener::Watch(bool forWriting, void (PgListener::*next)())
{
    StopWatching();
    const int socket = PQsocket(m_conn);
    if (socket < 0)
        return Lose("no socket");
    m_notifier = new QSocketNotifier(socket, forWriting ? QSocketNotifier::Write : QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, next);
}

void PgListener::StopWatching()
{
    if (!m_notifier)
        return;
    // It may be the one whose signal runs now.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
}
