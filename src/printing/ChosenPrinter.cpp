/*
 * Hands each receipt print to either the system printer it owns or a direct ESC/POS printer built
 * from the settings. The choice is made only in startJob calls with the dialog. The jobs after it,
 * and page, endJob and whenDelivered, go to the printer chosen last. Options from setNextJob are
 * held and passed to that printer as each job starts.
 */
#include "printing/ChosenPrinter.h"

#include "printing/DirectPrinterSetting.h"
#include "printing/EscPosPrinter.h"

ChosenPrinter::ChosenPrinter(std::unique_ptr<ReceiptPrinter> systemPrinter, const SettingsStore& settings)
    : m_system(std::move(systemPrinter)), m_settings(settings), m_current(m_system.get())
{
}

ChosenPrinter::~ChosenPrinter() = default;

void ChosenPrinter::setNextJob(const JobOptions& options)
{
    // The first job of a print (the one with the dialog) is where the
    // printer is chosen; its options follow it there.
    m_next = options;
}

bool ChosenPrinter::startJob(bool showDialog, const QString& documentName)
{
    if (showDialog) {
        const std::optional<PrinterAddress> address = DirectPrinterSetting::chosen(m_settings);
        if (!address) {
            m_current = m_system.get();
        } else {
            // The direct printer is rebuilt only when the address text changes, so an unchanged
            // address keeps the same printer object.
            if (!m_direct || m_direct->address().toText() != address->toText())
                m_direct = std::make_unique<EscPosPrinter>(*address);
            m_current = m_direct.get();
        }
    }
    // m_next is not reset here, so the same options go to every later job until setNextJob changes
    // them.
    m_current->setNextJob(m_next);
    return m_current->startJob(showDialog, documentName);
}

ReceiptSurface& ChosenPrinter::page() { return m_current->page(); }

void ChosenPrinter::endJob() { m_current->endJob(); }

void ChosenPrinter::whenDelivered(const std::function<void(const Delivery&)>& done) { m_current->whenDelivered(done); }
