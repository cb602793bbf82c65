#pragma once

#include <QString>

class ReceiptPrinter;
class SettingsStore;
struct ReceiptContent;

// 打单 prints one copy; after settling the configured number of copies.
enum class PrintMode { PrintOnly, AfterSettling };

// Prints the receipt: the first copy after the printer dialog and with the
// pictures (data/stp.png, data/xtp.png), each further copy as its own job
// without dialog or pictures; every copy runs on over as many pages as it
// needs. Each job is named "小票 #" and the order number. The width comes
// from the configuration file at `iniPath`. False when the dialog was
// cancelled or a job did not start. `newSale` marks the receipt of an order
// settled just now (not 打单, a reprint or a changed order): its first copy
// opens the cash drawer when paid in cash, on a printer that has one.
bool PrintReceipt(ReceiptPrinter& printer, PrintMode mode, const ReceiptContent& content,
                  const SettingsStore& settings, const QString& iniPath, bool newSale = false);

// The printable width in 0.1 mm for the paper type, read from the
// configuration file and appended there with its default when missing. A
// value that is not a positive number gives the default.
int ReadPrintWidth(const SettingsStore& settings, const QString& iniPath);
