/*
 * Sizes and centres dialogs as they first appear. The filter, on the application while this object
 * lives, passes each Show sent by show() to Place. It does so only for a top-level QDialog whose
 * position code has not set. Place widens the window to fit its title and finds the nearest
 * visible owner window, then centres on it and clamps into the screen's available area.
 */
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>

namespace {

// A title bar's buttons, icon and margins, beside its text.
constexpr int kTitleBarRoom = 130;

// The window manager's frame is not known before a window is first shown.
constexpr int kTitleBarHeight = 30;

} // namespace

WindowPlacement::WindowPlacement(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

WindowPlacement::~WindowPlacement() { qApp->removeEventFilter(this); }

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow() && !dialog->testAttribute(Qt::WA_Moved))
            Place(dialog);
    }
    return QObject::eventFilter(watched, event);
}

int WindowPlacement::TitleWidth(const QWidget* window)
{
    const QString title = window->windowTitle();
    if (title.trimmed().isEmpty())
        return 0;
    QFont font = window->font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarRoom;
}

void WindowPlacement::Place(QWidget* window)
{
    const int titleWidth = TitleWidth(window);
    // The maximum is raised before the minimum, so the new minimum never exceeds it.
    if (window->maximumWidth() < titleWidth)
        window->setMaximumWidth(titleWidth);
    if (window->minimumWidth() < titleWidth)
        window->setMinimumWidth(titleWidth);
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();

    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    while (owner && !owner->isVisible())
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = owner ? owner->frameGeometry() : screen->availableGeometry();
    // The place given is the inside's: the title bar goes above it.
    QPoint inside = area.center() - QPoint(window->width() / 2, (window->height() - kTitleBarHeight) / 2);
    const QRect available = screen->availableGeometry();
    // max keeps the upper bound from falling below the lower, so a window wider than the screen is
    // pinned to its left edge rather than clamped with an empty range.
    inside.setX(std::clamp(inside.x(), available.left(), std::max(available.left(), available.right() - window->width())));
    inside.setY(std::clamp(inside.y(), available.top() + kTitleBarHeight,
                           std::max(available.top() + kTitleBarHeight, available.bottom() - window->height())));
    window->move(inside);
}
