// Receipt timings for the printer: wrapping, laying out and drawing a
// 200-line receipt at 0.1 mm units (target: under 20 ms), and printing a
// 60-line receipt over several 58 x 297 mm pages into a PDF through QPrinter
// (target: under 200 ms).
#include "BenchSupport.h"
#include "SampleReceipt.h"

#include "receipt/PainterSurface.h"
#include "receipt/QtReceiptPrinter.h"
#include "receipt/ReceiptContent.h"
#include "receipt/ReceiptLayout.h"
#include "receipt/ReceiptStyle.h"
#include "receipt/WrapText.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_WrapText(benchmark::State& state)
{
    const QString text = receiptWithLines(0).address.repeated(4);
    for (auto _ : state)
        benchmark::DoNotOptimize(WrapText(text, 31));
}
BENCHMARK(BM_WrapText);

void BM_PrinterLayout200Lines(benchmark::State& state)
{
    const ReceiptContent content = receiptWithLines(200);
    const ReceiptStyle style = firstStartStyle();
    QImage page(480, 12000, QImage::Format_RGB32); // stands in for the printer page
    for (auto _ : state) {
        QPainter painter(&page);
        PainterSurface surface(painter, PainterSurface::kTenthMillimetresPerPoint);
        benchmark::DoNotOptimize(
            ReceiptLayout(surface, 480, style, content, nullptr, nullptr, ReceiptTarget::Printer));
    }
}
BENCHMARK(BM_PrinterLayout200Lines)->Unit(benchmark::kMillisecond);

void BM_PrintLongReceiptToPdf(benchmark::State& state)
{
    const ReceiptContent content = receiptWithLines(60);
    const ReceiptStyle style = firstStartStyle();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
    QtReceiptPrinter printer(nullptr, [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        p.setPageSize(QPageSize(QSizeF(58, 297), QPageSize::Millimeter));
        return true;
    });
    for (auto _ : state) {
        if (!printer.startJob(true, QStringLiteral("小票 #128"))) {
            state.SkipWithError("the PDF printer did not start");
            break;
        }
        ReceiptLayout(printer.page(), 480, style, content, nullptr, nullptr, ReceiptTarget::Printer);
        printer.endJob();
    }
}
BENCHMARK(BM_PrintLongReceiptToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
