#pragma once

#include <QString>

#include <functional>

class ReceiptSurface;

// The receipt printer as PrintReceipt uses it: each job is drawn in 0.1 mm
// units from the top left of the printable area and runs on over as many
// pages as the receipt needs.
class ReceiptPrinter {
public:
    virtual ~ReceiptPrinter() = default;

    // Opens a job named `documentName` (as the print queue lists it) and its
    // first page. With the dialog the operator picks the printer; false when
    // cancelled or when no job could be started. The printer picked stays
    // chosen for later jobs.
    virtual bool startJob(bool showDialog, const QString& documentName) = 0;
    // The open job, drawn with the receipt's own running y.
    virtual ReceiptSurface& page() = 0;
    // What the next job is, for a printer that needs more than its drawing:
    // the layout's width in 0.1 mm and whether it opens the cash drawer.
    struct JobOptions {
        int layoutWidth = 0;
        bool paper58 = true;
        bool openDrawer = false;
    };
    // Called before each startJob; a print queue needs none of it.
    virtual void setNextJob(const JobOptions& options) { (void)options; }
    // Finishes the last page and hands the job to the printer.
    virtual void endJob() = 0;

    // How the jobs handed over so far fared: printed, or why not.
    struct Delivery {
        bool printed = true;
        QString failure;
    };
    // Runs `done` once every job ended so far has reached the paper, or has
    // failed. A print queue takes the job at once; a printer that is sent to
    // directly answers later, from the window's thread, once the last byte is
    // accepted and its status is clean.
    virtual void whenDelivered(const std::function<void(const Delivery&)>& done) { done({}); }
};
