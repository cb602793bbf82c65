/*
 * Keeps the form's controls and the order draft in step in both directions. At construction each
 * listed edit and drop-down writes its current text into the draft, and each later change of text
 * is forwarded to it. The draft's fieldChanged signal writes text back into a control only when it
 * differs, which keeps the round trip from repeating. The operator's own time edits and discount
 * or payment picks also go to the draft's rules, and the draft's state sets the settle button, the
 * read-only number and time fields and the ID box.
 */
#include "order/OrderFormBinding.h"

#include "common/Dialogs.h"
#include "session/OrderDraft.h"
#include "order/OrderFormControls.h"
#include "widgets/RefillingComboBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

struct EditField {
    // A pointer to member, so one table names each control both for reading at construction and
    // for writing back in ShowField, through ui.*.
    QLineEdit* OrderFormControls::*edit;
    OrderField field;
};

// Each field appears once; ShowField scans the whole table, so the order of the entries does not
// matter.
const EditField kEdits[] = {
    {&OrderFormControls::编辑框_编号, OrderField::Number},
    {&OrderFormControls::编辑框_时间, OrderField::Time},
    {&OrderFormControls::编辑框_减免份数, OrderField::DiscountCount},
    {&OrderFormControls::编辑框_减免金额, OrderField::DiscountAmount},
    {&OrderFormControls::编辑框_合计, OrderField::Total},
    {&OrderFormControls::编辑框_已支付, OrderField::Paid},
    {&OrderFormControls::编辑框_实付, OrderField::Charged},
    {&OrderFormControls::编辑框_时间2, OrderField::TableCode},
    {&OrderFormControls::编辑框_电话, OrderField::Telephone},
    {&OrderFormControls::编辑框_姓名, OrderField::Name},
    {&OrderFormControls::编辑框_地址, OrderField::Address},
};

struct ComboField {
    RefillingComboBox* OrderFormControls::*box;
    OrderField field;
};

// The drop-downs are read into the draft; their items and selection are the form's.
const ComboField kCombos[] = {
    {&OrderFormControls::组合框_票头, OrderField::Header},
    {&OrderFormControls::组合框_店铺名称, OrderField::ShopName},
    {&OrderFormControls::组合框_减免, OrderField::DiscountName},
    {&OrderFormControls::组合框_付款方式, OrderField::Payment},
    {&OrderFormControls::组合框_桌号, OrderField::Table},
};

} // namespace

OrderFormBinding::OrderFormBinding(QWidget& form, OrderFormControls& ui, OrderDraft& draft)
    : QObject(&form), m_form(form), m_ui(ui), m_draft(draft)
{
    for (const EditField& e : kEdits) {
        QLineEdit* edit = ui.*(e.edit);
        // Written before connecting, so the draft starts from what the control already holds, even
        // if it is empty.
        m_draft.setField(e.field, edit->text());
        connect(edit, &QLineEdit::textChanged, this,
                [this, f = e.field](const QString& text) { m_draft.setField(f, text); });
    }
    // textEdited fires only for typing, not for setText, so EditTime's rules run only on hand
    // edits, while textChanged above records every change.
    connect(ui.编辑框_时间, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_draft.EditTime(text); });
    connect(ui.编辑框_备注, &QPlainTextEdit::textChanged, this,
            [this] { m_draft.setField(OrderField::Note, m_ui.编辑框_备注->toPlainText()); });
    for (const ComboField& c : kCombos) {
        RefillingComboBox* box = ui.*(c.box);
        m_draft.setField(c.field, box->currentText());
        connect(box, &QComboBox::currentTextChanged, this,
                [this, f = c.field](const QString& text) { m_draft.setField(f, text); });
    }
    // activated fires only when the operator picks an item, even the same one again.
    // currentTextChanged above also fires on changes the program makes.
    connect(ui.组合框_减免, &QComboBox::activated, this,
            [this] { m_draft.ChooseDiscount(m_ui.组合框_减免->currentText()); });
    connect(ui.组合框_付款方式, &QComboBox::activated, this,
            [this] { m_draft.ChoosePayment(m_ui.组合框_付款方式->currentText()); });

    connect(&m_draft, &OrderDraft::fieldChanged, this,
            [this](OrderField f) { ShowField(static_cast<int>(f)); });
    connect(&m_draft, &OrderDraft::stateChanged, this, &OrderFormBinding::ShowState);
    connect(&m_draft, &OrderDraft::refused, this, [this](const QString& message) {
        showMessage(&m_form, message, DialogIcon::Warning);
    });
    // Shows the draft's state as it is before any signal arrives.
    ShowState();
}

void OrderFormBinding::ShowField(int field)
{
    OrderFormControls& ui = m_ui;
    const auto f = static_cast<OrderField>(field);
    const QString text = m_draft.field(f);
    // A text the draft changed while it was typed (a tab made a space) keeps its caret.
    if (f == OrderField::Note) {
        QPlainTextEdit* note = ui.编辑框_备注;
        // Writing only on a difference keeps setPlainText, and the textChanged it fires, from
        // running when the draft only echoes what was typed.
        if (note->toPlainText() != text) {
            const int caret = note->textCursor().position();
            note->setPlainText(text);
            QTextCursor cursor = note->textCursor();
            // The caret is clamped to the new length: a caret at 10 in a text now 7 long lands at
            // 7.
            cursor.setPosition(std::min(caret, static_cast<int>(text.size())));
            note->setTextCursor(cursor);
        }
        return;
    }
    for (const EditField& e : kEdits) {
        QLineEdit* edit = ui.*(e.edit);
        if (e.field == f && edit->text() != text) {
            const int caret = edit->cursorPosition();
            edit->setText(text);
            edit->setCursorPosition(caret);
        }
    }
}

void OrderFormBinding::ShowState()
{
    OrderFormControls& ui = m_ui;
    ui.按钮_打单结算->setText(m_draft.isModifyMode() ? QStringLiteral("修改(F12)")
                                                    : QStringLiteral("打单结算(F12)"));
    // Hidden while a stored order waits for its receipt; F12 still works then.
    ui.按钮_打单结算->setVisible(m_draft.awaitingReceiptId() == 0);
    // A stored order's number and time are the stored ones until it is printed or cleared.
    ui.编辑框_编号->setReadOnly(m_draft.awaitingReceiptId() != 0);
    ui.编辑框_时间->setReadOnly(m_draft.awaitingReceiptId() != 0);
    // The box keeps its last text when modify mode ends.
    if (m_draft.isModifyMode())
        ui.ID->setText(QString::number(m_draft.modifyId()));
}
