/*
 * Keeps the delivery fields of the order draft in step with the form. A change to the draft's
 * table code refills the table box and writes the matching table name back into the draft. A
 * change to its telephone looks up the customer and fills in name and address. The save button
 * stores the typed customer. LoadTableList must run first, or no table code finds a name.
 */
#include "order/DeliveryDetails.h"

#include "session/OrderDraft.h"
#include "order/OrderFormControls.h"
#include "widgets/RefillingComboBox.h"
#include "storage/CustomerStore.h"
#include "storage/TableStore.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

DeliveryDetails::DeliveryDetails(OrderFormControls& ui, OrderDraft& draft, Connection& db,
                                 std::function<void()> readFailed)
    : m_ui(ui), m_draft(draft), m_db(db), m_readFailed(std::move(readFailed))
{
    connect(&draft, &OrderDraft::fieldChanged, this, [this](OrderField field) {
        if (field == OrderField::TableCode)
            TableCodeChanged();
        else if (field == OrderField::Telephone)
            TelephoneChanged();
    });
    connect(ui.按钮_保存客户, &QPushButton::clicked, this, &DeliveryDetails::SaveCustomer);
}

void DeliveryDetails::LoadTableList() { m_tables = TableStore(m_db).LoadTableList(); }

void DeliveryDetails::TableCodeChanged()
{
    RefillingComboBox* box = m_ui.组合框_桌号;
    const QString code = m_draft.field(OrderField::TableCode);
    {
        // Blocked so that clearing and refilling the box raises none of its own change signals
        // while the list is half built.
        const QSignalBlocker blocker(box);
        box->clear();
        int current = -1;
        // Names and codes are read as parallel lists by the same index, and the loop ends at the
        // first code equal to the draft's.
        for (qsizetype i = 0; i < m_tables.names.size() && current < 0; ++i) {
            box->addItem(m_tables.names[i]);
            if (m_tables.codes[i] == code)
                current = box->count() - 1;
        }
        // Index -1 when no code matched, so no item is current.
        box->setCurrentIndex(current);
    }
    m_draft.setField(OrderField::Table, box->currentText());
}

void DeliveryDetails::TelephoneChanged()
{
    OrderDraft& draft = m_draft;
    const std::optional<CustomerStore::NameAndAddress> found =
        CustomerStore(m_db).FindByTelephone(draft.field(OrderField::Telephone).trimmed());
    // Unread is not unknown: name and address stay as typed.
    if (!found) {
        m_readFailed();
        return;
    }
    draft.setField(OrderField::Name, found->name);
    draft.setField(OrderField::Address, found->address);
}

void DeliveryDetails::SaveCustomer()
{
    const QString telephone = m_ui.编辑框_电话->text().trimmed();
    const QString name = m_ui.编辑框_姓名->text().trimmed();
    const QString address = m_ui.编辑框_地址->text().trimmed();
    // A telephone alone is never saved: a name or an address must be given with it.
    if (telephone.isEmpty() || (name.isEmpty() && address.isEmpty()))
        return;
    // No message either way: a known customer is simply left as it is.
    CustomerStore(m_db).SaveCustomerIfNew(telephone, name, address);
}
