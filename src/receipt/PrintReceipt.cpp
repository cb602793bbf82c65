/*
 * Prints one order's receipt through a ReceiptPrinter, and gives the print width for the paper
 * type. The style, the width and the top and bottom pictures are read once from the settings. They
 * are shared by a first job, opened after the printer dialog and drawn with the pictures, and by
 * one further job for each extra copy configured after settling. Each job keeps the order
 * setNextJob, startJob, ReceiptLayout on page(), then endJob.
 */
#include "receipt/PrintReceipt.h"

#include "common/AppPaths.h"
#include "common/Numbers.h"
#include "receipt/PaperType.h"
#include "receipt/PngImage.h"
#include "receipt/ReceiptContent.h"
#include "receipt/ReceiptLayout.h"
#include "receipt/ReceiptPrinter.h"
#include "receipt/ReceiptStyle.h"
#include "storage/ConfigFile.h"
#include "storage/SettingsStore.h"

#include <QImage>

namespace {

// A disabled option gives a null image without reading the file, and ReceiptLayout's picture check
// then skips it.
QImage pictureIfEnabled(const ReceiptStyle& style, ReceiptOptionIndex option, const QString& path)
{
    return style.option(option).enabled ? loadPng(path) : QImage();
}

} // namespace

int ReadPrintWidth(const SettingsStore& settings, const QString& iniPath)
{
    const bool mm58 = ReadPaperType(settings) == PaperType::Mm58;
    const QString key = mm58 ? QStringLiteral("58小票打印宽度") : QStringLiteral("80小票打印宽度");
    // On 58 mm paper the key is the 58 one with default 480; otherwise it is the 80 one with
    // default 700, both in 0.1 mm.
    const int fallback = mm58 ? 480 : 700;
    const int width = textToInt(ReadConfigEntry(iniPath, key, QString::number(fallback), true));
    // 0, a negative or a non-numeric width would leave nothing to lay out on
    // or draw left of the page.
    return width > 0 ? width : fallback;
}

bool PrintReceipt(ReceiptPrinter& printer, PrintMode mode, const ReceiptContent& content,
                  const SettingsStore& settings, const QString& iniPath, bool newSale)
{
    const ReceiptStyle style = ReceiptStyle::fromSettings(settings);
    const int width = ReadPrintWidth(settings, iniPath);
    const QImage top = pictureIfEnabled(style, ReceiptOptionIndex::TopPicture, AppPaths::topPicturePath());
    const QImage bottom =
        pictureIfEnabled(style, ReceiptOptionIndex::BottomPicture, AppPaths::bottomPicturePath());

    // Named so that the operator can tell receipts apart in the print queue.
    const QString documentName = QStringLiteral("小票 #") + content.orderNumber;
    ReceiptPrinter::JobOptions options;
    options.layoutWidth = width;
    options.paper58 = ReadPaperType(settings) == PaperType::Mm58;
    options.openDrawer = newSale && mode == PrintMode::AfterSettling && content.payment == u"现金支付";
    printer.setNextJob(options);
    // A cancelled dialog or a failed start prints nothing, not even the extra copies.
    if (!printer.startJob(true, documentName))
        return false;
    ReceiptLayout(printer.page(), width, style, content, &top, &bottom, ReceiptTarget::Printer);
    printer.endJob();

    // Only AfterSettling reads the copy count. The loop starts at 2 because the first copy is
    // already out, so a count of 3 prints copies 2 and 3, and any count of 1 or less adds none.
    const int copies =
        mode == PrintMode::AfterSettling ? textToInt(settings.ReadSetting(QStringLiteral("打印份数"))) : 1;
    options.openDrawer = false;
    for (int copy = 2; copy <= copies; ++copy) {
        printer.setNextJob(options);
        // A failure here returns false even though the earlier copies were already handed to the
        // printer.
        if (!printer.startJob(false, documentName))
            return false;
        ReceiptLayout(printer.page(), width, style, content, nullptr, nullptr, ReceiptTarget::Printer);
        printer.endJob();
    }
    return true;
}
