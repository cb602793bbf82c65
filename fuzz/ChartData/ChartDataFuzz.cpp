// The chart files lie in a folder other programs may write to: any bytes
// read as a chart or as none, and a chart's numbers stay within what the
// view can draw.
#include "FuzzCheck.h"
#include "reports/ChartData.h"

namespace {

bool within(int value, int largest) { return value >= 0 && value <= largest; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    if (const auto pie = ParsePieChart(bytes)) {
        FUZZ_CHECK(pie->pies.size() <= kLargestChartList);
        for (const PieChartData::Pie& p : pie->pies)
            FUZZ_CHECK(within(p.titleSize, kLargestChartFontSize) && p.values.size() <= kLargestChartList);
    }
    if (const auto line = ParseLineChart(bytes)) {
        FUZZ_CHECK(within(line->tagSize, kLargestChartFontSize));
        FUZZ_CHECK(within(line->legendTextSize, kLargestChartFontSize));
        FUZZ_CHECK(within(line->intervals, kLargestChartIntervals));
        FUZZ_CHECK(within(line->decimals, kLargestChartDecimals));
        FUZZ_CHECK(within(line->pointRadius, kLargestChartStroke));
        for (const LineChartData::Paragraph& p : line->paragraphs)
            FUZZ_CHECK(within(p.size, kLargestChartFontSize));
        for (const LineChartData::Serie& s : line->series)
            FUZZ_CHECK(within(s.thickness, kLargestChartStroke));
        FUZZ_CHECK(line->periods.size() <= kLargestChartList);
    }
    return 0;
}
