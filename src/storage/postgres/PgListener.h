#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

#include <utility>

class QSocketNotifier;
struct pg_conn;

// Makes a session hear the shop's announcements: every statement that writes
// one of the tables other tills show names the table on the channel of the
// shop's schema, "marovell." and the md5 of its name, when it commits (the
// triggers of PgSchema).
extern const char* const kListenForShopChanges;

// A write another session announced: the table and the server's process
// that made it (PgConnection::serverProcess).
struct PgAnnouncement {
    QString table;
    int serverProcess = 0;
};

// A connection of its own to the shop that only listens, driven by the event
// loop: it is made, read and made again without ever waiting for the server,
// so a server that went away costs the windows nothing. Lost, it is made
// again every few seconds, quietly.
class PgListener : public QObject {
    Q_OBJECT
public:
    explicit PgListener(QObject* parent = nullptr);
    ~PgListener() override;
    PgListener(const PgListener&) = delete;
    PgListener& operator=(const PgListener&) = delete;

    // The shop as PgConnection::open took it (PgConnection::connectionTarget,
    // schema); an attempt to connect is given up after `connectSeconds`.
    void start(const QString& connectionText, const QString& schema, int connectSeconds);
    bool isListening() const { return m_state == State::Listening; }
    // The announcements heard since the last call, oldest first.
    QVector<PgAnnouncement> takeAnnouncements() { return std::exchange(m_heard, {}); }

signals:
    // takeAnnouncements() has something.
    void heard();
    // Listening, at first or again: writes made while not listening were not heard.
    void listening();

private:
    enum class State { Idle, Connecting, Subscribing, Listening };

    void Connect();
    void ContinueConnecting();
    void ReadSocket();
    void Lose(const char* why);
    // Waits for the socket to be readable (or writable) and calls `next`.
    void Watch(bool forWriting, void (PgListener::*next)());
    void StopWatching();

    QString m_connectionText;
    QString m_schema;
    int m_connectSeconds = 5;
    pg_conn* m_conn = nullptr;
    State m_state = State::Idle;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_retry;    // the next attempt after a loss
    QTimer m_deadline; // an attempt that takes longer than the connect limit
    QVector<PgAnnouncement> m_heard;
};
