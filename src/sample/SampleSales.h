#pragma once

#include "storage/CustomerStore.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class Connection;

// What a run of invented sales draws on, all read before the first order.
struct SampleSalesInputs {
    struct Item {
        QString name;
        QString unit;
        QString price; // the price text of 菜单, "%.6g"
    };
    QVector<Item> items;
    QStringList tables;
    QVector<CustomerStore::Row> customers;
    int year = 0;
};

// Why the inputs cannot make a year of orders, or empty text when they can:
// an order only reaches its target with an item of a positive price, and a
// delivery needs a customer whenever fewer than 100 tables take every order.
QString SampleSalesRefusal(const SampleSalesInputs& inputs);

enum class SampleSalesResult { Stored, Cancelled, Failed };

// Writes settled orders with their lines for every day of the inputs' year,
// all in one transaction: either the whole year is stored or nothing is.
// `month` is told each month before it is filled and cancels the run by
// returning false. The same seed makes the same orders.
SampleSalesResult WriteSampleSales(Connection& db, const SampleSalesInputs& inputs, quint32 seed,
                                   const std::function<bool(int month)>& month);
