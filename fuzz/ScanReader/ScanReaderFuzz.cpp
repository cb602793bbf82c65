// Scanned texts come from the scanner or the keyboard into the code box. The
// first byte chooses the label format and the quantity decimals, the rest is
// the text: a line always has a positive, finite quantity and amount, a
// refusal always says why, and only a scanner's digits are read at all.
#include "FuzzCheck.h"
#include "scanning/ScanReader.h"

#include <cmath>

namespace {

const QVector<MenuItem> items = {
    {QStringLiteral("苹果"), 12.8, QStringLiteral("012"), QStringLiteral("pg"), QStringLiteral("公斤")},
    {QStringLiteral("香蕉"), 6, QStringLiteral("00000000000000000000013"), QStringLiteral("xj"), QStringLiteral("斤")},
    {QStringLiteral("带鱼"), 0, QStringLiteral("14"), QStringLiteral("dy"), QStringLiteral("两")},
    {QStringLiteral("西瓜"), 3, QStringLiteral("16"), QStringLiteral("xg"), QStringLiteral("个")},
    {QStringLiteral("可乐"), 3.5, QStringLiteral("301"), QStringLiteral("kl"), QStringLiteral("瓶"),
     QStringLiteral("6901234567892")},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    ScaleLabelFormat format;
    format.codeLength = 4 + data[0] % 3;
    format.value = (data[0] & 4) ? LabelValue::Price : LabelValue::Weight;
    format.enabled = !(data[0] & 8);
    const int decimals = (data[0] >> 4) % 4;
    const QString text = fuzzText(data + 1, size - 1);
    const ScanResult result = ReadScan(text, items, format, decimals);
    if (!IsScanText(text))
        FUZZ_CHECK(result.outcome == ScanOutcome::NotAScan);
    if (result.outcome == ScanOutcome::Line) {
        FUZZ_CHECK(!result.name.isEmpty());
        FUZZ_CHECK(std::isfinite(result.quantity) && result.quantity > 0);
        FUZZ_CHECK(!result.amount || (std::isfinite(*result.amount) && *result.amount >= 0));
    }
    FUZZ_CHECK((result.outcome == ScanOutcome::Refused) == !result.message.isEmpty());
    return 0;
}
