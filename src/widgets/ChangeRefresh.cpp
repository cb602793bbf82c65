/*
 * Defers a window's refresh after a ShopChanges signal until no other modal dialog or popup is
 * open. A helper object parented to the window receives the signal. While something else is in
 * front, the helper restarts a single-shot timer that checks again every half second, and it calls
 * the refresh once the way is clear.
 */
#include "widgets/ChangeRefresh.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

// How often a waiting refresh looks whether its window is free again.
constexpr int kWaitMs = 500;

class ChangeRefresh : public QObject {
public:
    ChangeRefresh(QWidget* window, std::function<void()> refresh)
        : QObject(window), m_window(window), m_refresh(std::move(refresh))
    {
        m_wait.setSingleShot(true);
        m_wait.setInterval(kWaitMs);
        connect(&m_wait, &QTimer::timeout, this, &ChangeRefresh::Changed);
    }

    // Restarting the timer when it is already running only pushes the next check back. Several
    // changes that arrive while a dialog is open therefore lead to a single refresh.
    void Changed()
    {
        const QWidget* modal = QApplication::activeModalWidget();
        // A modal dialog that is the window itself does not delay the refresh; any popup does.
        if ((modal && modal != m_window) || QApplication::activePopupWidget()) {
            m_wait.start();
            return;
        }
        m_refresh();
    }

private:
    QWidget* m_window;
    std::function<void()> m_refresh;
    QTimer m_wait;
};

} // namespace

void RefreshOnChange(QWidget* window, ShopChanges* changes, void (ShopChanges::*signal)(),
                     std::function<void()> refresh)
{
    if (!changes)
        return;
    // Parenting the helper to the window ties it to the window's lifetime, and the connection ends
    // when the helper is destroyed.
    auto* helper = new ChangeRefresh(window, std::move(refresh));
    QObject::connect(changes, signal, helper, &ChangeRefresh::Changed);
}
