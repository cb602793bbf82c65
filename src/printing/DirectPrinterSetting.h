#pragma once

#include "printing/PrinterAddress.h"

#include <QString>

#include <optional>

class SettingsStore;

// Which printer receipts go to: the direct printer's address, stored with
// the print settings, or given for one run with --printer. Empty: the
// system's print dialog, as without direct printing.
namespace DirectPrinterSetting {

// The settings key of the stored address.
QString key();
// An address given for this run wins over the stored one.
void overrideForThisRun(const QString& address);
// The address in use: the run's, else the stored one.
QString addressText(const SettingsStore& settings);
// The direct printer in use; none when printing goes through the system
// dialog or the stored address does not parse.
std::optional<PrinterAddress> chosen(const SettingsStore& settings);

} // namespace DirectPrinterSetting
