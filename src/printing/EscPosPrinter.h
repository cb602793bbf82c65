#pragma once

#include "printing/PrinterAddress.h"
#include "receipt/ReceiptPrinter.h"

#include <QImage>
#include <QObject>
#include <QThread>
#include <QVector>

#include <memory>
#include <optional>

class RasterReceipt;

// ReceiptPrinter that sends straight to an ESC/POS printer: each job is drawn
// to a one-bit image at the printer's resolution, encoded and sent on a
// thread of its own, so the window stays responsive. On links that answer,
// the printer's status is asked before and after the receipt; a job counts as
// printed once its last byte is accepted and the status is clean.
class EscPosPrinter final : public QObject, public ReceiptPrinter {
public:
    explicit EscPosPrinter(const PrinterAddress& address, QObject* parent = nullptr);
    ~EscPosPrinter() override;

    void setNextJob(const JobOptions& options) override;
    bool startJob(bool showDialog, const QString& documentName) override;
    ReceiptSurface& page() override;
    void endJob() override;
    void whenDelivered(const std::function<void(const Delivery&)>& done) override;

    // Sends a one-bit image (set bits black, as wide as the printer's line)
    // as a job of its own, such as a test receipt.
    void sendImage(const QImage& image, const QString& documentName);

    const PrinterAddress& address() const { return m_address; }
    // The image of the last job ended, as it was sent.
    const QImage& lastImage() const { return m_lastImage; }

    // The one-bit image and the dots of its line for a job laid out
    // `layoutWidth` (0.1 mm) wide; an empty text when it fits, else why not.
    static QString CheckWidth(const PrinterAddress& address, int layoutWidth, bool paper58);

private:
    struct Waiter {
        qsizetype from, to;
        std::function<void(const Delivery&)> done;
    };

    void send(const QImage& image, const QString& documentName, int drawerPin);
    void finished(qsizetype job, const QString& failure);
    void settleWaiters();

    PrinterAddress m_address;
    JobOptions m_next;
    JobOptions m_current;
    QString m_documentName;
    std::unique_ptr<RasterReceipt> m_page;
    QImage m_lastImage;
    QThread m_sender;
    QObject* m_senderContext = nullptr; // lives on m_sender
    // One entry per job ended: empty while it is on its way, then "" when
    // printed or the reason it was not.
    QVector<std::optional<QString>> m_results;
    QVector<Waiter> m_waiters;
    qsizetype m_covered = 0; // jobs some waiter already covers
};

// Sends one encoded receipt over a fresh link: opens it, asks the status,
// sends, asks again. Blocking; the failure text, or empty when printed.
QString SendReceipt(const PrinterAddress& address, const QString& jobName, const QByteArray& bytes);
// Opens the link and, where the printer answers, asks its status. Blocking
// within the connect limit; the failure text, or empty when it is ready.
QString ProbePrinter(const PrinterAddress& address);
