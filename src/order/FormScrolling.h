#pragma once

#include <QObject>

class OrderForm;
class QWidget;

// Keeps the order form workable when its window is smaller than its layout:
// the end buttons (预览, F10 to F12) stay in view at the bottom of the visible
// part until the page is scrolled to their own place, and a field that gets
// the focus, by Tab or by a function key, is scrolled into view.
class FormScrolling : public QObject {
    Q_OBJECT
public:
    explicit FormScrolling(OrderForm& form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeepEndButtonsInView();
    void ShowFocusedField(QWidget* focused);

    OrderForm& m_form;
};
