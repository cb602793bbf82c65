#pragma once

#include <QObject>
#include <QTimer>

class Connection;
class PgConnection;
class PgListener;

// What other tills changed in the shop, told within a second or two so that
// the windows showing it can show it too. On a shop's server it listens on a
// connection of its own for the announcements the tables make (PgListener);
// on the data folder's file there is one till only: it holds nothing and
// tells nothing. Each signal comes at most once per half second however many
// writes were made; after the listener was away, all of them come.
class ShopChanges : public QObject {
    Q_OBJECT
public:
    explicit ShopChanges(Connection& db, QObject* parent = nullptr);
    ~ShopChanges() override;

    // Whether other tills' changes are heard now: never on the file; on a
    // server once the listener is connected, a moment after the start.
    bool isWatching() const;

signals:
    // 存单 or 存单详单: orders added, changed or deleted.
    void ordersChanged();
    void customersChanged();
    // 菜单
    void itemsChanged();
    // The name lists: 票头设置, 店名, 减免, 单位, 桌号.
    void namesChanged();

private:
    enum Kind { Orders = 1, Customers = 2, Items = 4, Names = 8, All = 15 };

    void TakeAnnouncements();
    void Mark(int kinds);
    void Tell();

    PgConnection* m_server = nullptr;
    PgListener* m_listener = nullptr;
    bool m_listenedBefore = false;
    int m_pending = 0;
    QTimer m_gather;
};
