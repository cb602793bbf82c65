// 客户设置 with 1,000,000 customers: each page and each search loads in
// under 100 ms (count query, page query, list model and layout).
#include "BenchSupport.h"
#include "CustomerGenerator.h"

#include "customers/CustomersWindow.h"
#include "storage/CustomerFilter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

// Row count handed to GenerateCustomers; BM_CustomerPage's arguments 1, 2500 and 5000 are page
// numbers within the listing of these rows.
constexpr int kCustomers = 1000000;

// Built once and shared by every benchmark in this file. The window is declared last, so it is
// destroyed before searchFilter and the data folder it was built on.
struct CustomersSetup {
    BenchDataFolder data;
    CustomerFilter searchFilter;
    std::unique_ptr<CustomersWindow> window;

    CustomersSetup()
    {
        // Rows are generated before the window exists, so its first load already sees all of them.
        GenerateCustomers(data, kCustomers);
        // The callback ignores its arguments, so nothing it is asked to do runs during a
        // measurement.
        window = std::make_unique<CustomersWindow>(data.db, searchFilter, nullptr, [](QWidget*, const QString&) {});
        window->show();
        // Lets the show's pending layout and paint finish before any timing starts.
        QCoreApplication::processEvents();
    }
    void jumpTo(int page)
    {
        // Drives the window as a user would, by typing into the box and clicking the button. Both
        // widgets are looked up by object name on every call, so the window must keep children
        // named 编辑框1 and 跳到_.
        window->findChild<QLineEdit*>(QStringLiteral("编辑框1"))->setText(QString::number(page));
        window->findChild<QPushButton*>(QStringLiteral("跳到_"))->click();
        QCoreApplication::processEvents();
    }
    void search(const QString& text)
    {
        window->findChild<QLineEdit*>(QStringLiteral("编辑框2"))->setText(text);
        // Search() is called directly after the text is set, without going through any button.
        window->Search();
        QCoreApplication::processEvents();
    }
};

// Reset by the callback that main passes to RunQtBenchmarks.
std::unique_ptr<CustomersSetup> shared;

CustomersSetup& setup()
{
    if (!shared)
        shared = std::make_unique<CustomersSetup>();
    return *shared;
}

// Page state.range(0) of the 5,000 pages of everyone.
void BM_CustomerPage(benchmark::State& state)
{
    CustomersSetup& s = setup();
    // Cleared first, because a search benchmark may have run earlier on the same shared setup.
    s.searchFilter = CustomerFilter{};
    for (auto _ : state)
        s.jumpTo(int(state.range(0)));
}
BENCHMARK(BM_CustomerPage)->Arg(1)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SearchByTelephone(benchmark::State& state)
{
    CustomersSetup& s = setup();
    for (auto _ : state)
        s.search(QStringLiteral("13000765432"));
    // Cleared after the loop, so a later benchmark does not inherit this search.
    s.searchFilter = CustomerFilter{};
}
BENCHMARK(BM_SearchByTelephone)->Unit(benchmark::kMillisecond);

void BM_SearchByName(benchmark::State& state)
{
    CustomersSetup& s = setup();
    for (auto _ : state)
        s.search(QStringLiteral("客户4321"));
    s.searchFilter = CustomerFilter{};
}
BENCHMARK(BM_SearchByName)->Unit(benchmark::kMillisecond);

// Opening the window: page 1 of everyone.
void BM_OpenCustomersWindow(benchmark::State& state)
{
    CustomersSetup& s = setup();
    s.searchFilter = CustomerFilter{};
    for (auto _ : state) {
        // A new window on the shared database in each iteration. Its destruction at the end of the
        // loop body is part of the timing.
        CustomersWindow window(s.data.db, s.searchFilter, nullptr, [](QWidget*, const QString&) {});
        window.show();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OpenCustomersWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv, [] { shared.reset(); });
}
