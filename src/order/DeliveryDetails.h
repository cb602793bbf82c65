#pragma once

#include "storage/TableStore.h"

#include <QObject>
#include <QStringList>
#include <functional>

class Connection;
class OrderDraft;
struct OrderFormControls;

// Table code and name, the delivery customer (telephone, name, address) and
// the note. A known telephone fills in the customer's name and address.
class DeliveryDetails : public QObject {
    Q_OBJECT
public:
    // `readFailed` tells the operator that a customer could not be read.
    DeliveryDetails(OrderFormControls& ui, OrderDraft& draft, Connection& db, std::function<void()> readFailed);

    void LoadTableList();
    const TableList& tableList() const { return m_tables; }

    void TableCodeChanged();
    void TelephoneChanged();
    void SaveCustomer();

private:
    OrderFormControls& m_ui;
    OrderDraft& m_draft;
    Connection& m_db;
    std::function<void()> m_readFailed;
    TableList m_tables;
};
