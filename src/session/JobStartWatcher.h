#pragma once

#include "receipt/ReceiptPrinter.h"

#include <functional>

// Passes a print through to a printer and says, once, when its first job
// has started: from then on the receipt counts as printed.
class JobStartWatcher final : public ReceiptPrinter {
public:
    JobStartWatcher(ReceiptPrinter& printer, std::function<void()> started)
        : m_printer(printer), m_started(std::move(started))
    {
    }

    bool startJob(bool showDialog, const QString& documentName) override
    {
        if (!m_printer.startJob(showDialog, documentName))
            return false;
        if (m_started) {
            auto started = std::move(m_started);
            m_started = nullptr;
            started();
        }
        return true;
    }
    void setNextJob(const JobOptions& options) override { m_printer.setNextJob(options); }
    ReceiptSurface& page() override { return m_printer.page(); }
    void endJob() override { m_printer.endJob(); }

private:
    ReceiptPrinter& m_printer;
    std::function<void()> m_started;
};
