#include "session/ShopChanges.h"

#include "storage/postgres/PgConnection.h"
#include "storage/postgres/PgListener.h"

namespace {

// Writes within this time are told once.
constexpr int kGatherMs = 500;

} // namespace

ShopChanges::ShopChanges(Connection& db, QObject* parent) : QObject(parent)
{
    m_gather.setSingleShot(true);
    m_gather.setInterval(kGatherMs);
    connect(&m_gather, &QTimer::timeout, this, &ShopChanges::Tell);
    m_server = dynamic_cast<PgConnection*>(&db);
    if (!m_server)
        return;
    m_listener = new PgListener(this);
    connect(m_listener, &PgListener::heard, this, &ShopChanges::TakeAnnouncements);
    connect(m_listener, &PgListener::listening, this, [this] {
        // Back after a loss: what was written meanwhile was not heard.
        if (std::exchange(m_listenedBefore, true)) {
            m_server->noteAnnouncedChange();
            Mark(All);
        }
    });
    m_listener->start(m_server->connectionTarget(), m_server->schema(), m_server->limits().connect);
}

ShopChanges::~ShopChanges() = default;

bool ShopChanges::isWatching() const { return m_listener && m_listener->isListening(); }

void ShopChanges::TakeAnnouncements()
{
    const int own = m_server->serverProcess();
    int kinds = 0;
    for (const PgAnnouncement& a : m_listener->takeAnnouncements()) {
        // This program's own writes: its windows show them already.
        if (a.serverProcess == own)
            continue;
        if (a.table == u"存单" || a.table == u"存单详单")
            kinds |= Orders;
        else if (a.table == u"客户")
            kinds |= Customers;
        else if (a.table == u"菜单")
            kinds |= Items;
        else
            kinds |= Names;
    }
    if (kinds == 0)
        return;
    // Figures the connection keeps are read again, even before it hears the same.
    m_server->noteAnnouncedChange();
    Mark(kinds);
}

void ShopChanges::Mark(int kinds)
{
    m_pending |= kinds;
    if (!m_gather.isActive())
        m_gather.start();
}

void ShopChanges::Tell()
{
    const int kinds = std::exchange(m_pending, 0);
    if (kinds & Orders)
        emit ordersChanged();
    if (kinds & Customers)
        emit customersChanged();
    if (kinds & Items)
        emit itemsChanged();
    if (kinds & Names)
        emit namesChanged();
}
