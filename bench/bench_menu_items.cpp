// Opening 菜单设置 with 10,000 items in 菜单: the listing query, the model
// and the first layout of the list. Target: under 200 ms.
#include "BenchSupport.h"

#include "reference/MenuItemsWindow.h"

#include <QApplication>
#include <memory>

namespace {

constexpr int kItems = 10000;

std::unique_ptr<BenchDataFolder> shared;

BenchDataFolder& data()
{
    // Built on the first call only. The recursive query counts i from 1 to kItems. For i = 42 it
    // stores code '00042', letters 'sp42' and price 42 % 97 + 0.5 = 42.5.
    if (!shared) {
        shared = std::make_unique<BenchDataFolder>();
        shared->script(QStringLiteral(
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO 菜单 (代码, 字母, 菜名, 价格, 单位) "
                           "SELECT printf('%05d', i), 'sp' || i, '商品' || i, i % 97 + 0.5, '份' FROM n;")
                           .arg(kItems));
    }
    return *shared;
}

void BM_OpenMenuItemsWindow(benchmark::State& state)
{
    BenchDataFolder& folder = data();
    for (auto _ : state) {
        // A fresh window in each iteration. Only the hide is untimed; its destruction at the end
        // of the loop body is timed.
        MenuItemsWindow window(folder.db, nullptr);
        window.show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenMenuItemsWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Drops the shared data folder through the callback given to RunQtBenchmarks.
    return RunQtBenchmarks(argc, argv, [] { shared.reset(); });
}
