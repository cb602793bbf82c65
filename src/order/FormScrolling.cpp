#include "order/FormScrolling.h"

#include "order/OrderFormControls.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

// The end buttons' row on the page, and the room kept around it when it floats.
constexpr int kEndButtonsTop = 640;
constexpr int kEndButtonsHeight = 30;
constexpr int kFloatingGap = 4;

} // namespace

FormScrolling::FormScrolling(QWidget& form, OrderFormControls& ui) : QObject(&form), m_form(form), m_ui(ui)
{
    for (QPushButton* button : {ui.按钮_预览, ui.按钮_清空, ui.按钮_打单结算1, ui.按钮_打单结算})
        m_endButtons.append({button, button->x()});
    QScrollArea* scroll = ui.滚动区;
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &FormScrolling::KeepEndButtonsInView);
    connect(scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, &FormScrolling::KeepEndButtonsInView);
    scroll->viewport()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { ShowFocusedField(now); });
}

bool FormScrolling::eventFilter(QObject* watched, QEvent* event)
{
    // Once the scroll area has followed the new size: a smaller window still
    // shows the field being worked.
    if (event->type() == QEvent::Resize) {
        QTimer::singleShot(0, this, [this] {
            KeepEndButtonsInView();
            ShowFocusedField(m_form.focusWidget());
        });
    }
    return QObject::eventFilter(watched, event);
}

void FormScrolling::KeepEndButtonsInView()
{
    const QScrollArea* scroll = m_ui.滚动区;
    const QRect visible(QPoint(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value()),
                        scroll->viewport()->size());
    const int top = std::min(kEndButtonsTop, visible.bottom() + 1 - kEndButtonsHeight - kFloatingGap);
    // A view narrower than the row takes it in two rows of two, F11 and F12 below.
    const int left = m_endButtons.first().second;
    const int rowEnd = m_endButtons.last().second + m_endButtons.last().first->width();
    const bool twoRows = visible.width() < rowEnd - left + 2 * kFloatingGap;
    m_twoRows = twoRows;
    const int right = twoRows ? m_endButtons[1].second + m_endButtons[1].first->width() : rowEnd;
    // Sideways the buttons move left as far as their right end must, their left end first.
    int shift = std::min(0, visible.right() + 1 - kFloatingGap - right);
    shift = std::max(shift, std::min(0, visible.left() + kFloatingGap - left));
    for (int i = 0; i < m_endButtons.size(); ++i) {
        QPushButton* button = m_endButtons[i].first;
        if (twoRows)
            button->move(m_endButtons[i % 2].second + shift, top - (i < 2 ? kEndButtonsHeight + kFloatingGap : 0));
        else
            button->move(m_endButtons[i].second + shift, top);
        // Floating, they lie over what they pass.
        button->raise();
    }
}

void FormScrolling::ShowFocusedField(QWidget* focused)
{
    QScrollArea* scroll = m_ui.滚动区;
    if (!focused || !scroll->widget()->isAncestorOf(focused))
        return;
    // The whole field (not only its caret), clear of the floating end buttons below it.
    const QRect field(focused->mapTo(scroll->widget(), QPoint()), focused->size());
    const int buttonRows = m_twoRows ? 2 : 1;
    const int besideRoom = std::max(0, (scroll->viewport()->width() - field.width()) / 2);
    const int belowRoom = std::max(0, (scroll->viewport()->height() - field.height()) / 2);
    scroll->ensureVisible(
        field.center().x(), field.center().y(), field.width() / 2 + std::min(20, besideRoom),
        field.height() / 2 + std::min(buttonRows * (kEndButtonsHeight + kFloatingGap) + kFloatingGap, belowRoom));
}
