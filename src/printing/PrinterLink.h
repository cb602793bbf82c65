#pragma once

#include "printing/PrinterAddress.h"

#include <QByteArray>
#include <QString>

#include <memory>

// One connection to a receipt printer, used from one thread and blocking
// within the time limits given. Failures come back as the Chinese text the
// operator reads; an empty text means success.
class PrinterLink {
public:
    virtual ~PrinterLink() = default;

    virtual QString open(int timeoutMs) = 0;
    // Whether the printer can answer on this link (real-time status).
    virtual bool answers() const { return false; }
    // Whether silence to the status request means no news rather than a
    // printer that is off: a USB printer may take requests and never answer.
    virtual bool maySilence() const { return false; }
    // Sends `request` and waits for `count` bytes; fewer when it fell silent.
    virtual QByteArray ask(const QByteArray& request, int count, int timeoutMs);
    // All of `bytes`, accepted by the printer (or its queue) within the limit.
    virtual QString send(const QByteArray& bytes, int timeoutMs) = 0;

    // The link for the address's kind, not yet open.
    static std::unique_ptr<PrinterLink> For(const PrinterAddress& address, const QString& jobName);
};

// What to tell the operator when a device file cannot be opened for the
// reason errno `error`: for a missing right, which group grants it.
QString DeviceOpenFailureText(const QString& path, int error);
