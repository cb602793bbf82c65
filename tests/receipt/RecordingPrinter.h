#pragma once

#include "RecordingSurface.h"

#include "receipt/ReceiptPrinter.h"

#include <QVector>

// Records each job on one endless page; can refuse the dialog or a later job.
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

    bool cancelDialog = false;
    qsizetype failJob = -1; // index of the job that fails to start
    QVector<Job> jobs;
};
