#pragma once

#include "storage/OrderStore.h"

#include <QObject>

class OrderForm;

// The end of the work on an order: settle (store and print), print only,
// and clear the form.
class Settling : public QObject {
    Q_OBJECT
public:
    explicit Settling(OrderForm& form);

    void SettleOrder();
    void PrintOnly();
    void ClearForm();
    // The clear button and F10: asks first.
    void AskClearForm();

private:
    void SettleNewOrder();
    // The stored order whose receipt is still missing: the form as it now
    // stands is written over it, then printed.
    void SettleAwaitingOrder();
    void SettleChangedOrder();
    // Prints the stored order on the form; the form is cleared once printed.
    void PrintStoredOrder();
    // The form shows the number and time as stored (a typed " 07" is stored
    // as 7), so that every receipt of the order prints the stored order.
    void ShowAsStored(qint64 id);
    // True when the change to a stored order was stored; else tells the operator why not.
    bool StoredChange(OrderStore::ChangeOutcome outcome);
    // False, after telling the operator, when the grid holds no line.
    bool CheckHasLines();

    OrderForm& m_form;
};
