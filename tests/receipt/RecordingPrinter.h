#pragma once

#include "RecordingSurface.h"

#include "receipt/ReceiptPrinter.h"

#include <QVector>

#include <functional>

// Records each job on one endless page; can refuse the dialog or a later job,
// and can hold its delivery report until the test releases it, or fail it.
class RecordingPrinter final : public ReceiptPrinter {
public:
    struct Job {
        bool dialog = false;
        bool ended = false;
        QString name;
        RecordingSurface page;
    };

    bool startJob(bool showDialog, const QString& documentName) override
    {
        if (showDialog && cancelDialog)
            return false;
        if (jobs.size() == failJob)
            return false;
        jobs.append({showDialog, false, documentName, {}});
        return true;
    }
    ReceiptSurface& page() override { return jobs.last().page; }
    void endJob() override { jobs.last().ended = true; }

    void whenDelivered(const std::function<void(const Delivery&)>& done) override
    {
        if (holdDelivery)
            heldDelivery = done;
        else
            done(failDelivery ? Delivery{false, failure} : Delivery{});
    }
    // Answers the delivery held back: printed, or failed with `failure`.
    void deliver(bool printed)
    {
        auto done = std::move(heldDelivery);
        heldDelivery = nullptr;
        if (done)
            done(printed ? Delivery{} : Delivery{false, failure});
    }

    bool cancelDialog = false;
    bool holdDelivery = false;
    bool failDelivery = false;
    QString failure = QStringLiteral("打印机缺纸");
    std::function<void(const Delivery&)> heldDelivery;
    qsizetype failJob = -1; // index of the job that fails to start
    QVector<Job> jobs;
};
