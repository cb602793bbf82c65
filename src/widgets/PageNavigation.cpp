/*
 * Turns a list of labels and four Ctrl shortcuts into page commands that all end in one callback.
 * The constructor makes each label reachable by Tab, frames it while focused and filters its
 * events. It also binds Ctrl+Home, Ctrl+PageUp, Ctrl+PageDown and Ctrl+End on the window to fixed
 * turns. The filter turns a left click, Space or Enter on a label into the command whose value is
 * that label's position in the list.
 */
#include "widgets/PageNavigation.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>

PageNavigation::PageNavigation(QWidget* window, const QList<QLabel*>& labels, std::function<void(Command)> run)
    : QObject(window), m_labels(labels), m_run(std::move(run))
{
    for (QLabel* label : m_labels) {
        label->setCursor(Qt::PointingHandCursor);
        label->setFocusPolicy(Qt::TabFocus);
        // A label shows no focus of its own: a frame tells where Tab stands.
        label->setStyleSheet(QStringLiteral("QLabel { border: 1px solid transparent; padding: 0 2px; }"
                                            "QLabel:focus { border: 1px dotted palette(highlight); }"));
        label->installEventFilter(this);
    }
    const std::pair<QKeyCombination, Command> keys[] = {
        {Qt::CTRL | Qt::Key_Home, PageTurn::First},
        {Qt::CTRL | Qt::Key_PageUp, PageTurn::Previous},
        {Qt::CTRL | Qt::Key_PageDown, PageTurn::Next},
        {Qt::CTRL | Qt::Key_End, PageTurn::Last},
    };
    for (const auto& [key, command] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), window);
        // The command is copied into the lambda, because the loop's binding is gone once the
        // iteration ends.
        connect(shortcut, &QShortcut::activated, this, [this, command = command] { m_run(command); });
    }
}

bool PageNavigation::eventFilter(QObject* watched, QEvent* event)
{
    // Any watched object that is not one of the labels gives -1, whether or not it is a QLabel,
    // and passes through untouched.
    const int index = m_labels.indexOf(qobject_cast<QLabel*>(watched));
    if (index < 0)
        return QObject::eventFilter(watched, event);
    bool pressed = false;
    if (event->type() == QEvent::MouseButtonPress)
        pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        pressed = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    if (!pressed)
        return QObject::eventFilter(watched, event);
    // The label's index is cast straight to a command, so the labels must come in the command
    // enum's order; a reordered list would run the wrong turn.
    m_run(static_cast<Command>(index));
    return true;
}
