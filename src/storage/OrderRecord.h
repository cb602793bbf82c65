#pragma once

#include <QString>
#include <QVector>

// Columns of the ordered-items grid; row 0 holds their headers.
enum OrderLineColumn { NameColumn = 0, QuantityColumn = 1, UnitColumn = 2, AmountColumn = 3 };

// One line of an order (a row of 存单详单, of the items grid, of the
// receipt): name, quantity, unit, line amount, as texts.
struct OrderLine {
    QString name;
    QString quantity;
    QString unit;
    QString amount;

    QString cell(int column) const;
    void setCell(int column, const QString& text);
    // A row is a line when its name, blanks trimmed, is not empty.
    bool isLine() const { return !name.trimmed().isEmpty(); }
};

// One order of 存单 with its lines, every field as the order form shows it;
// the same record goes from the form to the store, the receipt and back.
// The store turns the number fields into valid numbers when it writes them.
struct OrderRecord {
    QString number;
    QString header;
    QString shopName;
    QString time;
    QString discountName;
    QString discountCount;
    QString discountAmount;
    QString total;
    QString payment;
    QString paid;
    QString charged;
    QString table;
    QString telephone;
    QString name;
    QString address;
    QString note;
    // The number is the one the form proposed, not one the operator typed:
    // a database several tills share may give the order another (see
    // Connection::takeOrderNumber).
    bool numberProposed = false;
    // Made once for an order on the form and sent with every settle of it:
    // a settle sent again after its answer was lost stores nothing twice.
    // Empty for orders that were never on a form.
    QString settleKey;
    QVector<OrderLine> lines;
};
