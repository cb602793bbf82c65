#pragma once

#include "receipt/ReceiptPrinter.h"

#include <QPainter>
#include <QPrinter>
#include <functional>
#include <memory>

class PagedSurface;
class PainterSurface;
class QWidget;

// ReceiptPrinter on a QPrinter. The program sets no paper size or
// orientation, and no margin beyond the printer's own minimum: the printer's
// own settings apply. A receipt taller than the printable height continues
// on further pages.
class QtReceiptPrinter final : public ReceiptPrinter {
public:
    // Asks the operator for the printer; true when confirmed.
    using PrinterChooser = std::function<bool(QPrinter&)>;

    // Without a chooser the QPrintDialog is shown, parented to `parent`.
    explicit QtReceiptPrinter(QWidget* parent = nullptr, PrinterChooser chooser = {});
    ~QtReceiptPrinter() override;

    bool startJob(bool showDialog, const QString& documentName) override;
    ReceiptSurface& page() override;
    void endJob() override;

    QPrinter& printer() { return m_printer; }

private:
    QWidget* m_parent;
    PrinterChooser m_chooser;
    QPrinter m_printer;
    QPainter m_painter;
    std::unique_ptr<PainterSurface> m_surface;
    std::unique_ptr<PagedSurface> m_pages;
};
