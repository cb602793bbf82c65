#pragma once

#include <QObject>
#include <QTimer>

class OrderSession;
class QWidget;
struct OrderFormControls;

// The form's one-second clock: the session's time field and midnight, the
// blinking help links, and the time-format window.
class OrderClock : public QObject {
    Q_OBJECT
public:
    OrderClock(QWidget& form, OrderFormControls& ui, OrderSession& session);

    void start();
    void stop();
    void Tick();
    // Opens the time-format window; the new format shows at once.
    void OpenTimeFormatWindow();

private:
    QWidget& m_form;
    OrderFormControls& m_ui;
    OrderSession& m_session;
    QTimer m_timer;
    bool m_blinkYellow = false;
};
