#include "order/FormScrolling.h"

#include "order/OrderForm.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The end buttons' row on the page, and the room kept below it when it floats.
constexpr int kEndButtonsTop = 640;
constexpr int kEndButtonsHeight = 30;
constexpr int kFloatingGap = 4;

} // namespace

FormScrolling::FormScrolling(OrderForm& form) : QObject(&form), m_form(form)
{
    QScrollArea* scroll = form.ui().滚动区;
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &FormScrolling::KeepEndButtonsInView);
    scroll->viewport()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { ShowFocusedField(now); });
}

bool FormScrolling::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        KeepEndButtonsInView();
    return QObject::eventFilter(watched, event);
}

void FormScrolling::KeepEndButtonsInView()
{
    const OrderFormControls& ui = m_form.ui();
    const int visibleBottom = ui.滚动区->verticalScrollBar()->value() + ui.滚动区->viewport()->height();
    const int top = std::min(kEndButtonsTop, visibleBottom - kEndButtonsHeight - kFloatingGap);
    for (QPushButton* button : {ui.按钮_预览, ui.按钮_清空, ui.按钮_打单结算1, ui.按钮_打单结算}) {
        button->move(button->x(), top);
        // Floating, they lie over what they pass.
        button->raise();
    }
}

void FormScrolling::ShowFocusedField(QWidget* focused)
{
    QScrollArea* scroll = m_form.ui().滚动区;
    if (!focused || !scroll->widget()->isAncestorOf(focused))
        return;
    // Clear of the floating end buttons below it.
    scroll->ensureWidgetVisible(focused, 20, kEndButtonsHeight + 2 * kFloatingGap);
}
