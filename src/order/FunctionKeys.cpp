#include "order/FunctionKeys.h"

#include "order/OrderFormControls.h"
#include "order/OrderLines.h"
#include "widgets/RefillingComboBox.h"
#include "session/OrderSession.h"

#include <QApplication>
#include <QKeyEvent>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

FunctionKeys::FunctionKeys(QWidget& form, OrderFormControls& ui, OrderSession& session, OrderLines& lines)
    : QObject(&form), m_form(form), m_ui(ui), m_session(session), m_lines(lines)
{
    m_pendingRelease.setSingleShot(true);
    m_pendingRelease.setInterval(kRepeatGapMs);
    connect(&m_pendingRelease, &QTimer::timeout, this, &FunctionKeys::DispatchPendingRelease);
    qApp->installEventFilter(this);
}

FunctionKeys::~FunctionKeys() { qApp->removeEventFilter(this); }

bool FunctionKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    if (m_pendingRelease.isActive() && event->type() == QEvent::KeyPress
        && (key < Qt::Key_F1 || key > Qt::Key_F12) && watched->isWidgetType())
        return TypedAfterPendingRelease(static_cast<QWidget*>(watched), *keyEvent);
    if (key < Qt::Key_F1 || key > Qt::Key_F12 || !watched->isWidgetType() || QApplication::activeWindow() != &m_form
        || InsidePrompt(static_cast<QWidget*>(watched)))
        return QObject::eventFilter(watched, event);
    if (keyEvent->isAutoRepeat())
        return true;
    if (event->type() == QEvent::KeyPress) {
        // Some X servers report a held key as release/press pairs without
        // the auto-repeat flag: the release just seen was not the last.
        if (m_pendingRelease.isActive() && key == m_pendingKey)
            m_pendingRelease.stop();
    } else {
        if (m_pendingRelease.isActive() && key != m_pendingKey)
            DispatchPendingRelease();
        m_pendingKey = key;
        m_pendingRelease.start();
    }
    return true; // the keys belong to the form: no field sees them
}

// A prompt open over the form (the quantity, say) lies inside its window; the
// form's keys wait until it is answered.
bool FunctionKeys::InsidePrompt(const QWidget* widget)
{
    for (const QWidget* w = widget; w && w != &m_form; w = w->parentWidget())
        if (qobject_cast<const QDialog*>(w))
            return true;
    return false;
}

bool FunctionKeys::TypedAfterPendingRelease(QWidget* receiver, const QKeyEvent& event)
{
    // The function key acts first, so that what is typed right after F3 or
    // F7 lands in the field the key moved to.
    DispatchPendingRelease();
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == receiver)
        return false;
    QKeyEvent moved(event.type(), event.key(), event.modifiers(), event.text(), event.isAutoRepeat(),
                    event.count());
    QCoreApplication::sendEvent(focus, &moved);
    return true;
}

void FunctionKeys::DispatchPendingRelease()
{
    m_pendingRelease.stop();
    Dispatch(m_pendingKey);
}

void FunctionKeys::Dispatch(int key)
{
    OrderFormControls& ui = m_ui;
    m_form.activateWindow();
    switch (key) {
    case Qt::Key_F1: ui.编辑框_项目代号->setFocus(); break;
    case Qt::Key_F2:
        ui.编辑框_时间2->setFocus();
        ui.编辑框_时间2->selectAll();
        break;
    case Qt::Key_F3: ui.编辑框_电话->setFocus(); break;
    case Qt::Key_F4: ui.组合框_减免->setFocus(); break;
    case Qt::Key_F5: ui.组合框_付款方式->setFocus(); break;
    case Qt::Key_F6: m_lines.FocusGrid(); break;
    case Qt::Key_F7:
        ui.编辑框_备注->setFocus();
        ui.编辑框_备注->selectAll();
        break;
    case Qt::Key_F10: m_session.AskClear(); break;
    case Qt::Key_F11: m_session.PrintOnly(); break;
    case Qt::Key_F12: m_session.SettleOrder(); break;
    default: break; // F8, F9: nothing
    }
}
