#pragma once

#include <QObject>

class OrderDraft;
class QWidget;
struct OrderFormControls;

// Keeps the order form's fields and the order draft in step: what the
// operator types goes into the draft, what the draft's rules write shows in
// the fields, and the draft's state shows as the settle button's caption and
// visibility and in the box ID.
class OrderFormBinding : public QObject {
    Q_OBJECT
public:
    OrderFormBinding(QWidget& form, OrderFormControls& ui, OrderDraft& draft);

private:
    void ShowField(int field);
    void ShowState();

    QWidget& m_form;
    OrderFormControls& m_ui;
    OrderDraft& m_draft;
};
