#include "receipt/QtReceiptPrinter.h"

#include "receipt/PagedSurface.h"
#include "receipt/PainterSurface.h"

#include <QPrintDialog>

namespace {

constexpr double kTenthMillimetresPerMillimetre = 10.0;

// Qt gives a new printer page margins of its own (10 pt) that no receipt
// printer asks for; only the printer's own minimum should remain.
void useOnlyThePrintersMargins(QPrinter& printer)
{
    if (!printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter)) {
        const QPageLayout layout = printer.pageLayout();
        printer.setPageMargins(layout.minimumMargins(), layout.units());
    }
}

} // namespace

QtReceiptPrinter::QtReceiptPrinter(QWidget* parent, PrinterChooser chooser)
    : m_parent(parent), m_chooser(std::move(chooser)), m_printer(QPrinter::HighResolution)
{
}

QtReceiptPrinter::~QtReceiptPrinter()
{
    m_pages.reset();
    m_surface.reset();
    if (m_painter.isActive())
        m_painter.end();
}

bool QtReceiptPrinter::startJob(bool showDialog, const QString& documentName)
{
    if (showDialog) {
        if (m_chooser) {
            if (!m_chooser(m_printer))
                return false;
        } else {
            QPrintDialog dialog(&m_printer, m_parent);
            if (dialog.exec() != QDialog::Accepted)
                return false;
        }
    }
    useOnlyThePrintersMargins(m_printer);
    m_printer.setDocName(documentName);
    if (!m_painter.begin(&m_printer))
        return false;
    // The painter's origin is the top left of the printable area; one
    // logical unit becomes 0.1 mm at the printer's resolution.
    const double devicePerTenthMm = m_printer.resolution() / 254.0;
    m_painter.scale(devicePerTenthMm, devicePerTenthMm);
    m_surface = std::make_unique<PainterSurface>(m_painter, PainterSurface::kTenthMillimetresPerPoint);
    const int pageHeight =
        int(m_printer.pageRect(QPrinter::Millimeter).height() * kTenthMillimetresPerMillimetre);
    m_pages = std::make_unique<PagedSurface>(*m_surface, pageHeight, [this] { return m_printer.newPage(); });
    return true;
}

ReceiptSurface& QtReceiptPrinter::page() { return *m_pages; }

void QtReceiptPrinter::endJob()
{
    m_pages.reset();
    m_surface.reset();
    m_painter.end();
}
