#pragma once

#include <QList>
#include <QObject>
#include <utility>

struct OrderFormControls;
class QPushButton;
class QWidget;

// Keeps the order form workable when its window is smaller than its layout:
// the end buttons (预览, F10 to F12) stay in view at the bottom of the visible
// part (and within its width) until the page is scrolled to their own place,
// and a field that gets the focus, by Tab or by a function key, is scrolled
// into view.
class FormScrolling : public QObject {
    Q_OBJECT
public:
    FormScrolling(QWidget& form, OrderFormControls& ui);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeepEndButtonsInView();
    void ShowFocusedField(QWidget* focused);

    QWidget& m_form;
    OrderFormControls& m_ui;
    // The end buttons with their places on the page at full size.
    QList<std::pair<QPushButton*, int>> m_endButtons;
    bool m_twoRows = false; // the view is too narrow for the buttons' row
};
