#pragma once

#include "storage/CustomerFilter.h"

#include <QString>
#include <QVector>
#include <optional>

class Connection;

// Reads and writes table 客户.
class CustomerStore {
public:
    explicit CustomerStore(Connection& db) : m_db(db) {}

    struct NameAndAddress {
        QString name;
        QString address;
    };
    // The first customer in table order with exactly this telephone; empty
    // texts when there is none, nothing when the table could not be read.
    std::optional<NameAndAddress> FindByTelephone(const QString& telephone);
    // Adds the customer unless the telephone is known; a known customer is
    // left unchanged. False only when a statement failed.
    bool SaveCustomerIfNew(const QString& telephone, const QString& name, const QString& address);
    // A settled order's customer: a new telephone is added with one order,
    // a known one gets its order count raised and its last order time set.
    bool CountOrder(const QString& telephone, const QString& name, const QString& address,
                    const QString& time);

    // The customer window's reads and writes.
    struct Row {
        QString id;
        QString telephone;
        QString name;
        QString address;
    };
    // Every customer in table order; an empty list when the query fails.
    QVector<Row> ReadAllCustomers();
    // The number of customers the filter matches; nothing when the query fails.
    std::optional<int> CountCustomers(const CustomerFilter& filter);
    // The page of `take` customers ending at row `upper` in ID order of the
    // `count` the filter matches, newest first; nothing when the query fails.
    std::optional<QVector<Row>> ReadCustomerPage(const CustomerFilter& filter, int upper, int take, int count);
    // The first customer with exactly this telephone; nothing when none.
    std::optional<NameAndAddress> LookUpCustomer(const QString& telephone);
    bool InsertCustomer(const QString& telephone, const QString& name, const QString& address);
    // Changes name and address of every customer with this telephone.
    bool UpdateCustomer(const QString& telephone, const QString& name, const QString& address);
    bool DeleteCustomer(const QString& telephone);

private:
    std::optional<QVector<Row>> ReadRows(const QString& query);

    Connection& m_db;
};
