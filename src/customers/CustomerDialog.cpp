/*
 * A modal form for adding or editing one customer: three length-limited fields and one button
 * whose slot depends on the mode. Add and Change pass the typed input to the customer store
 * functions and branch on the outcome; a known telephone while adding, or an unknown one while
 * changing, becomes a question whose Yes takes the other path. Inserted and Changed report the
 * result. The hooks let the owner reload its page or show the changed customer, and a successful
 * change closes the dialog before its message appears over the owner.
 */
#include "customers/CustomerDialog.h"

#include "common/Dialogs.h"
#include "widgets/LengthLimit.h"
#include "storage/CustomerStore.h"
#include "storage/Connection.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The lengths of 电话, 姓名 and 地址 in table 客户.
constexpr int kTelephoneLength = 16;
constexpr int kNameLength = 16;
constexpr int kAddressLength = 255;

void tell(QWidget* parent, const QString& text)
{
    showMessage(parent, text, DialogIcon::Information);
}

} // namespace

CustomerDialog::CustomerDialog(Mode mode, Connection& db, QWidget* owner, Hooks hooks)
    : QDialog(owner), m_db(db), m_owner(owner), m_hooks(std::move(hooks))
{
    const bool adding = mode == Mode::Add;
    const QString title = adding ? QStringLiteral("客户添加") : QStringLiteral("客户修改");
    setObjectName(title);
    setWindowTitle(title);
    setModal(true);

    m_telephone = new QLineEdit(this);
    m_telephone->setObjectName(QStringLiteral("编辑框3"));
    LimitLength(m_telephone, kTelephoneLength);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("编辑框2"));
    LimitLength(m_name, kNameLength);
    m_address = new QPlainTextEdit(this);
    m_address->setObjectName(QStringLiteral("编辑框1"));
    m_address->setTabChangesFocus(true);
    m_address->setFixedHeight(64);
    LimitLength(m_address, kAddressLength);
    auto* button = new QPushButton(adding ? QStringLiteral("添加") : QStringLiteral("修改"), this);
    button->setObjectName(QStringLiteral("按钮1"));
    // The mode is fixed at construction: the one button is wired to Add or to Change, never both.
    connect(button, &QPushButton::clicked, this, adding ? &CustomerDialog::Add : &CustomerDialog::Change);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("客户电话："), m_telephone);
    form->addRow(QStringLiteral("客户姓名："), m_name);
    form->addRow(QStringLiteral("客户地址："), m_address);
    form->addRow(button);
    resize(360, sizeHint().height());
}

void CustomerDialog::ShowCustomer(const QString& telephone, const QString& name, const QString& address)
{
    m_telephone->setText(telephone);
    m_name->setText(name);
    m_address->setPlainText(address);
    m_name->setFocus();
    // ShowCustomer only fills the fields; showing the dialog is left to the caller, and setVisible
    // then sets the caret again.
    m_name->setCursorPosition(int(m_name->text().size()));
}

void CustomerDialog::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // Showing the dialog focuses the name as a Tab would, which selects all
    // of it: the caret goes back to the end, so the first key typed adds to
    // the name instead of replacing it.
    if (visible && focusWidget() == m_name) {
        m_name->deselect();
        m_name->end(false);
    }
}

CustomerInput CustomerDialog::typed() const
{
    return {m_telephone->text(), m_name->text(), m_address->toPlainText()};
}

void CustomerDialog::Add()
{
    // A store is made on the shared connection at each press; the dialog keeps none between
    // presses.
    CustomerStore store(m_db);
    const CustomerInput input = typed();
    const CustomerResult result = AddCustomer(store, input);
    if (result.outcome == CustomerOutcome::Exists) {
        // The question is built from the trimmed telephone and the stored customer the result
        // found.
        const QString question = KnownTelephoneQuestion(input.trimmed().telephone, result);
        // No is the default: Enter must not change a stored customer.
        if (Dialogs::current().message(this, QStringLiteral("提示"), question, DialogIcon::Warning,
                                       DialogButtons::YesNo, DialogAnswer::No)
            == DialogAnswer::Yes)
            Changed(UpdateKnownCustomer(store, input), input);
        // On No nothing is stored, and the dialog stays open with the input as typed.
        return;
    }
    // Every other outcome of the add, success included, is reported by Inserted.
    Inserted(result.outcome);
}

void CustomerDialog::Change()
{
    CustomerStore store(m_db);
    const CustomerInput input = typed();
    const CustomerResult result = ChangeCustomer(store, input);
    if (result.outcome == CustomerOutcome::NotFound) {
        // The telephone was edited to a number no customer has: the old
        // customer stays, the new number may be added beside it.
        if (Dialogs::current().message(this, QStringLiteral("提示"), UnknownTelephoneQuestion(),
                                       DialogIcon::Question, DialogButtons::YesNo, DialogAnswer::Yes)
            == DialogAnswer::Yes)
            Inserted(InsertNewCustomer(store, input));
        return;
    }
    Changed(result.outcome, input);
}

void CustomerDialog::Inserted(CustomerOutcome outcome)
{
    // A failed outcome is told in an information box, and the fields keep the input so it can be
    // corrected.
    if (outcome != CustomerOutcome::Added) {
        tell(this, CustomerMessage(outcome));
        return;
    }
    // After a successful add the owner's page reloads and the fields empty for the next customer,
    // while the dialog stays open.
    m_hooks.reloadPage();
    m_telephone->clear();
    m_name->clear();
    m_address->clear();
    showMessage(this, CustomerMessage(outcome), DialogIcon::None);
}

void CustomerDialog::Changed(CustomerOutcome outcome, const CustomerInput& input)
{
    if (outcome != CustomerOutcome::Changed) {
        tell(this, CustomerMessage(outcome));
        return;
    }
    // The owner is shown the trimmed input, not the text as typed.
    m_hooks.showChanged(input.trimmed());
    // accept() closes the dialog first, so the message below is parented to the owner rather than
    // to the closing dialog.
    accept();
    showMessage(m_owner, CustomerMessage(outcome), DialogIcon::None);
}
