#include "order/OrderClock.h"

#include "order/OrderFormControls.h"
#include "order/TimeFormatWindow.h"
#include "session/OrderSession.h"

#include <QLabel>
#include <QPushButton>

OrderClock::OrderClock(QWidget& form, OrderFormControls& ui, OrderSession& session)
    : m_form(form), m_ui(ui), m_session(session)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &OrderClock::Tick);
    connect(ui.按钮_时间设置, &QPushButton::clicked, this, &OrderClock::OpenTimeFormatWindow);
}

void OrderClock::start() { m_timer.start(); }

void OrderClock::stop() { m_timer.stop(); }

void OrderClock::Tick()
{
    m_blinkYellow = !m_blinkYellow;
    const QString colour = m_blinkYellow ? QStringLiteral("background-color: rgb(255, 255, 0);")
                                         : QStringLiteral("background-color: rgb(128, 224, 0);");
    m_ui.标签_使用教程->setStyleSheet(colour);
    m_ui.标签_无法打印->setStyleSheet(colour);
    m_session.Tick();
}

void OrderClock::OpenTimeFormatWindow()
{
    TimeFormatWindow window(m_session, &m_form);
    window.exec();
    m_session.ShowCurrentTime();
}
