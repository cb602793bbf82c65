// Letter code of a 32-character item name: it runs on every keystroke in the
// add dialog's name box. Target: under 50 µs.
#include "reference/LetterCode.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LetterCodeChinese32(benchmark::State& state)
{
    // 32 characters: level-1 and level-2 Chinese characters, full-width
    // brackets, digits and letters.
    const QString name = QStringLiteral("（精品）芙蓉王香烟蓝色硬盒攸县香干焖鸭煸四季豆500g装Coke");
    if (name.size() != 32)
        state.SkipWithError("the name is not 32 characters long");
    for (auto _ : state)
        benchmark::DoNotOptimize(LetterCode(name));
}
BENCHMARK(BM_LetterCodeChinese32)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
