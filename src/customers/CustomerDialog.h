#pragma once

#include "customers/CustomerEditing.h"

#include <QDialog>
#include <functional>

class Connection;
class QLineEdit;
class QPlainTextEdit;

// 客户添加 and 客户修改: telephone, name and address, and one button. The
// add dialog stays open for the next customer; the change dialog closes
// after a successful change.
class CustomerDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Change };

    // What the owning window does after a write: reload its current page
    // after an insert, show a changed customer's new name and address.
    struct Hooks {
        std::function<void()> reloadPage;
        std::function<void(const CustomerInput&)> showChanged;
    };

    CustomerDialog(Mode mode, Connection& db, QWidget* owner, Hooks hooks);
    // Change: the boxes take the selected customer, caret at the end of the name.
    void ShowCustomer(const QString& telephone, const QString& name, const QString& address);
    void setVisible(bool visible) override;

private:
    void Add();
    void Change();
    CustomerInput typed() const;
    void Inserted(CustomerOutcome outcome);
    void Changed(CustomerOutcome outcome, const CustomerInput& input);

    Connection& m_db;
    QWidget* m_owner;
    Hooks m_hooks;
    QLineEdit* m_telephone;
    QLineEdit* m_name;
    QPlainTextEdit* m_address;
};
