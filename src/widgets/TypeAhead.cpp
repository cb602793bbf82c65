#include "widgets/TypeAhead.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <memory>

namespace {

// A dialog shown inside another window takes the keyboard as a new window
// would: its first field, with its text selected.
void takeKeyboard(QWidget& dialog)
{
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus)) {
            child->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Stands in for Qt's application modality while one dialog runs. Only the
// innermost one acts, so a nested dialog takes the keys from its outer one too.
class EmulatedModality final : public QObject {
public:
    // After the dialog is shown, so its window exists.
    EmulatedModality(QDialog& dialog, QEventLoop& loop, QWidget* focusBefore)
        : m_dialog(&dialog), m_window(dialog.windowHandle()), m_loop(loop), m_focusBefore(focusBefore),
          m_outer(s_innermost)
    {
        s_innermost = this;
        qApp->installEventFilter(this);
    }
    ~EmulatedModality() override { s_innermost = m_outer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (this != s_innermost || !m_dialog)
            return false;
        if (event->type() == QEvent::Hide) {
            // Enter, Esc, the close button and hide() all end here; a window
            // system hide (minimised) does not.
            if (watched == m_dialog && !event->spontaneous()) {
                // A dialog inside another window gives the keyboard back at once,
                // before the keys typed behind the closing one are handled.
                if (!m_dialog->isWindow() && m_focusBefore && m_focusBefore->isVisible())
                    m_focusBefore->setFocus(Qt::OtherFocusReason);
                m_loop.quit();
            }
            return false;
        }
        // Keys typed behind the one that closed the dialog are still handled
        // in this loop; they go where they were aimed, not into the closed dialog.
        if (m_dialog->isHidden())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (!isOtherWindow(watched))
                return false;
            // Qt may hand a forwarded key on to the window's focus again: it is
            // the dialog's, never the other widget's.
            if (!m_forwarding)
                forwardKey(static_cast<QKeyEvent*>(event));
            return true;
        case QEvent::ShortcutOverride:
            // Accepted, so the other window's shortcuts leave the key alone.
            if (!isOtherWindow(watched))
                return false;
            event->accept();
            return true;
        case QEvent::Shortcut:
            return !ownedByDialog(watched);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!isOtherWindow(watched))
                return false;
            m_dialog->raise();
            m_dialog->activateWindow();
            // Inside another window the click has already moved the keyboard away.
            if (!m_dialog->isWindow())
                takeKeyboard(*m_dialog);
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return isOtherWindow(watched);
        case QEvent::Close:
            // The window manager's close button on another window.
            if (!watched->isWindowType() || !event->spontaneous() || ownedByDialog(watched))
                return false;
            event->ignore();
            return true;
        default:
            return false;
        }
    }

private:
    // The dialog, its children and the windows it opened (menus, pop-ups).
    bool ownedByDialog(QObject* object) const
    {
        for (QObject* o = object; o; o = o->parent())
            if (o == m_dialog)
                return true;
        auto* window = qobject_cast<QWindow*>(object);
        for (; window; window = window->transientParent())
            if (window == m_window)
                return true;
        return false;
    }

    bool isOtherWindow(QObject* object) const
    {
        return (object->isWidgetType() || object->isWindowType()) && !ownedByDialog(object);
    }

    // Where the key would have gone had the dialog had the keyboard already.
    void forwardKey(const QKeyEvent* key)
    {
        QWidget* target = m_dialog->focusWidget();
        // Inside another window the focus may have gone outside the dialog (a
        // click there); the key still belongs to the dialog.
        if (!target || !ownedByDialog(target))
            target = m_dialog.data();
        const std::unique_ptr<QKeyEvent> copy(key->clone());
        m_forwarding = true;
        QCoreApplication::sendEvent(target, copy.get());
        m_forwarding = false;
    }

    // Held as a widget: while its parent deletes it, the dialog still gets
    // events after its QDialog part is gone, and a QPointer<QDialog> would then
    // cast it to a type it no longer is.
    QPointer<QWidget> m_dialog;
    // Kept apart: the dialog may be half destroyed when its parent deletes it.
    QPointer<QWindow> m_window;
    QEventLoop& m_loop;
    QPointer<QWidget> m_focusBefore;
    bool m_forwarding = false;
    EmulatedModality* m_outer;
    static inline EmulatedModality* s_innermost = nullptr;
};

} // namespace

int execWithTypeAhead(QDialog& dialog, QWidget* focusBefore)
{
    const QPointer<QDialog> alive(&dialog);
    const QPointer<QWidget> parent = dialog.parentWidget();
    QEventLoop loop;
    QObject::connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    {
        dialog.setWindowModality(Qt::NonModal);
        dialog.show();
        if (!dialog.isWindow())
            takeKeyboard(dialog);
        EmulatedModality modality(dialog, loop, focusBefore);
        loop.exec();
    }
    if (parent && parent->isVisible())
        parent->window()->activateWindow();
    return alive ? dialog.result() : QDialog::Rejected;
}
