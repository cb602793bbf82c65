// Direct printing: laying out, rendering to one-bit dots and encoding as
// ESC/POS a 20-line and a 60-line receipt at 576 dots per line (80 mm paper,
// 8 dots per mm; target: under 20 ms for 60 lines). The counters give the
// stream's size against the raw image's (blank rows sent as feeds should save
// at least a third on a typical receipt).
#include "BenchSupport.h"
#include "SampleReceipt.h"

#include "printing/EscPosEncoder.h"
#include "printing/RasterReceipt.h"
#include "receipt/ReceiptContent.h"
#include "receipt/ReceiptLayout.h"
#include "receipt/ReceiptStyle.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

void BM_RenderAndEncode(benchmark::State& state)
{
    const ReceiptStyle style = firstStartStyle();
    const ReceiptContent content = receiptWithLines(int(state.range(0)), QStringLiteral("现金支付"));
    qsizetype streamBytes = 0, imageBytes = 0;
    for (auto _ : state) {
        RasterReceipt receipt(8.0);
        ReceiptLayout(receipt, 700, style, content, nullptr, nullptr, ReceiptTarget::Printer);
        const QImage image = receipt.render(576);
        const QByteArray stream = EncodeEscPos(image, {PrinterAddress::Cut::Partial, 2, 8.0});
        benchmark::DoNotOptimize(stream.data());
        streamBytes = stream.size();
        imageBytes = qsizetype(image.height()) * 576 / 8;
    }
    state.counters["stream_bytes"] = double(streamBytes);
    state.counters["raw_image_bytes"] = double(imageBytes);
    state.counters["stream_share"] = double(streamBytes) / double(imageBytes);
}
BENCHMARK(BM_RenderAndEncode)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
