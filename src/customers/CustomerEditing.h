#pragma once

#include <QString>

class CustomerStore;

// What the operator typed into a customer dialog, trimmed on use.
struct CustomerInput {
    QString telephone;
    QString name;
    QString address;
    CustomerInput trimmed() const { return {telephone.trimmed(), name.trimmed(), address.trimmed()}; }
};

enum class CustomerOutcome {
    AddressEmpty,
    TelephoneEmpty,
    NameEmpty,
    Exists,   // add: the telephone is known; the stored name and address come with it
    NotFound, // change: no customer has the telephone
    Failed,   // the statement failed
    Added,
    Changed,
};

struct CustomerResult {
    CustomerOutcome outcome;
    QString storedName;
    QString storedAddress;
};

// The check messages and the messages of a failure and of the two successes.
QString CustomerMessage(CustomerOutcome outcome);
// The question when an added customer's telephone is known.
QString KnownTelephoneQuestion(const QString& telephone, const CustomerResult& known);
// The question when a changed customer's telephone is new.
QString UnknownTelephoneQuestion();

// Add: checks, then the insert unless the telephone is known (Exists).
CustomerResult AddCustomer(CustomerStore& store, const CustomerInput& input);
// Change: checks, then the update of the customer with the telephone, or
// NotFound when there is none.
CustomerResult ChangeCustomer(CustomerStore& store, const CustomerInput& input);
// The Yes answers: the known customer is changed, the new one inserted.
CustomerOutcome UpdateKnownCustomer(CustomerStore& store, const CustomerInput& input);
CustomerOutcome InsertNewCustomer(CustomerStore& store, const CustomerInput& input);
