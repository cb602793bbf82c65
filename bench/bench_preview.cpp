// Preview redraw of a 20-line order: style read from the settings store,
// layout and drawing onto the 5000-pixel canvas (target: under 5 ms).
#include "BenchSupport.h"

#include "common/AppPaths.h"
#include "receipt/PrintPreview.h"
#include "storage/Schema.h"
#include "storage/SettingsStore.h"
#include "storage/engine/Database.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Twenty lines named 鱼香肉丝0 to 鱼香肉丝19, each one portion at 18.
ReceiptContent twentyLineOrder()
{
    ReceiptContent c;
    c.orderNumber = QStringLiteral("12");
    c.header = QStringLiteral("微信点餐");
    c.shopName = QStringLiteral("白云快餐");
    c.payment = QStringLiteral("现金");
    c.orderTime = QStringLiteral("12:30:05");
    for (int i = 0; i < 20; ++i)
        c.lines.append({QStringLiteral("鱼香肉丝") + QString::number(i), QStringLiteral("1"),
                        QStringLiteral("份"), QStringLiteral("18")});
    // Totals are fixed texts rather than computed: 20 × 18 = 360, paid 400.
    c.total = QStringLiteral("360");
    c.paid = QStringLiteral("400");
    c.telephone = QStringLiteral("13055260000");
    c.address = QStringLiteral("建国路88号");
    return c;
}

void BM_PreviewRedraw20Lines(benchmark::State& state)
{
    QTemporaryDir dir;
    // Set before the database is opened, so iniPath() points into the temporary folder.
    AppPaths::setProgramDir(dir.path());
    Database db;
    // The benchmark is skipped and returns before the timing loop if the database cannot be opened
    // and migrated.
    if (OpenAndMigrateDatabase(db, dir.path(), AppPaths::iniPath()).result != DatabaseOpenResult::Opened) {
        state.SkipWithError("database");
        return;
    }
    SettingsStore settings(db);
    // A shown 600 × 737 host widget gives the preview a visible parent.
    QWidget form;
    form.resize(600, 737);
    form.show();
    const ReceiptContent content = twentyLineOrder();
    // Parented to form, so Qt deletes it together with form. The content lambda captures content
    // by reference, which stays valid because content outlives form. The second callback ignores
    // its argument.
    auto* preview = new PrintPreview(&form, settings, [&] { return content; }, [](int) {});
    preview->show(); // writes the default pictures on the first redraw
    for (auto _ : state)
        preview->RefreshPreview();
    // The database is closed explicitly before the locals are destroyed in reverse order.
    db.close();
}
BENCHMARK(BM_PreviewRedraw20Lines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
