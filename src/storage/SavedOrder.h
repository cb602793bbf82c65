#pragma once

#include <QString>
#include <QVector>

// One row of 存单详单 as the grid shows it: all texts.
struct SavedOrderLine {
    QString name;
    QString quantity;
    QString unit;
    QString amount;
};

// One order of 存单 with its lines, every field as the order form shows it.
// The store turns the number fields into valid numbers when it writes them.
struct SavedOrder {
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
    QVector<SavedOrderLine> lines;
};
