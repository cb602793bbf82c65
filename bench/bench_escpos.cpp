// Direct printing: laying out, rendering to one-bit dots and encoding as
// ESC/POS a 20-line and a 60-line receipt at 576 dots per line (80 mm paper,
// 8 dots per mm; target: under 20 ms for 60 lines). The counters give the
// stream's size against the raw image's (blank rows sent as feeds should save
// at least a third on a typical receipt).
#include "BenchSupport.h"

#include "printing/EscPosEncoder.h"
#include "printing/RasterReceipt.h"
#include "receipt/ReceiptContent.h"
#include "receipt/ReceiptLayout.h"
#include "receipt/ReceiptStyle.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

ReceiptContent receiptWithLines(int count)
{
    ReceiptContent c;
    c.orderNumber = QStringLiteral("128");
    c.header = QStringLiteral("微信点餐");
    c.shopName = QStringLiteral("白云快餐");
    c.payment = QStringLiteral("现金支付");
    c.orderTime = QStringLiteral("2024年3月5日12时30分");
    for (int i = 0; i < count; ++i)
        c.lines.append({QStringLiteral("红烧排骨饭加蛋") + QString::number(i), QStringLiteral("2"),
                        QStringLiteral("份"), QStringLiteral("36.5")});
    c.total = QStringLiteral("7295");
    c.paid = QStringLiteral("7300");
    c.name = QStringLiteral("张三");
    c.telephone = QStringLiteral("13055260000");
    c.address = QStringLiteral("北京市朝阳区建国路88号SOHO现代城A座1808室（前台代收）");
    c.notes = QStringLiteral("少辣，不要香菜。请尽快送达，谢谢！");
    return c;
}

void BM_RenderAndEncode(benchmark::State& state)
{
    const ReceiptStyle style = ReceiptStyle::fromLookup([](const QString& key) {
        if (key == u"设置类型")
            return QStringLiteral("1");
        if (key == u"字体大小")
            return QStringLiteral("9|9|9|9|9|9|12|9|9|12|12");
        if (key == u"勾选加粗")
            return QStringLiteral("0|0|0|0|0|0|1|0|0|1|1");
        return QString();
    });
    const ReceiptContent content = receiptWithLines(int(state.range(0)));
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
