#pragma once

#include "receipt/ReceiptPrinter.h"

#include <QString>

#include <memory>

class EscPosPrinter;
class SettingsStore;

// The receipt printer the order form prints on: at the start of each print
// (the job with the dialog) it looks up which printer is chosen, the system
// print dialog or a direct printer, and passes the print on to it, so that
// a change in 打印设置 counts from the next receipt on.
class ChosenPrinter final : public ReceiptPrinter {
public:
    ChosenPrinter(std::unique_ptr<ReceiptPrinter> systemPrinter, const SettingsStore& settings);
    ~ChosenPrinter() override;

    void setNextJob(const JobOptions& options) override;
    bool startJob(bool showDialog, const QString& documentName) override;
    ReceiptSurface& page() override;
    void endJob() override;
    void whenDelivered(const std::function<void(const Delivery&)>& done) override;

private:
    std::unique_ptr<ReceiptPrinter> m_system;
    const SettingsStore& m_settings;
    std::unique_ptr<EscPosPrinter> m_direct; // kept while its address stays chosen
    JobOptions m_next;
    ReceiptPrinter* m_current;
};
