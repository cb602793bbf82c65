#include "printing/DirectPrinterSetting.h"

#include "common/LogCategories.h"
#include "storage/SettingsStore.h"

namespace {

QString& runOverride()
{
    static QString address;
    return address;
}

} // namespace

namespace DirectPrinterSetting {

QString key() { return QStringLiteral("小票打印机地址"); }

void overrideForThisRun(const QString& address) { runOverride() = address.trimmed(); }

QString addressText(const SettingsStore& settings)
{
    return runOverride().isEmpty() ? settings.ReadSetting(key()).trimmed() : runOverride();
}

std::optional<PrinterAddress> chosen(const SettingsStore& settings)
{
    const QString text = addressText(settings);
    if (text.isEmpty())
        return std::nullopt;
    QString error;
    std::optional<PrinterAddress> address = PrinterAddress::parse(text, &error);
    // The window stores only addresses that parse; one edited by hand falls
    // back on the print dialog rather than leaving the shop without receipts.
    if (!address)
        qCWarning(lcPrinting) << "stored printer address" << text << "refused:" << error;
    return address;
}

} // namespace DirectPrinterSetting
