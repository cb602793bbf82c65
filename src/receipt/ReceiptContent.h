#pragma once

#include "storage/OrderRecord.h"

#include <QString>
#include <QVector>

// The order form's fields at the moment a receipt is drawn.
struct ReceiptContent {
    QString orderNumber, header, shopName, payment, orderTime;
    // Grid rows after the heading row, in grid order, blank rows included.
    QVector<OrderLine> lines;
    QString discountName, discountCount, discountAmount, total, paid;
    QString table, name, telephone, address, notes;
};
