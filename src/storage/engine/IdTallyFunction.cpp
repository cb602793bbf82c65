#include "storage/engine/IdTallyFunction.h"

#include "storage/CompensatedSum.h"

#include <sqlite3.h>

#include <algorithm>
#include <new>
#include <utility>

namespace {

struct Gathering {
    IdList ids;
    CompensatedSum first;
    CompensatedSum second;
};

void tallyStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* slot = static_cast<Gathering**>(sqlite3_aggregate_context(ctx, sizeof(Gathering*)));
    if (slot && !*slot)
        *slot = new (std::nothrow) Gathering;
    if (!slot || !*slot || !(*slot)->ids.append(sqlite3_value_int64(argv[0]))) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    // As sum() does, every value that is not null counts as a double; a null
    // reads as 0 and adds nothing.
    (*slot)->first.add(sqlite3_value_double(argv[1]));
    (*slot)->second.add(sqlite3_value_double(argv[2]));
}

void tallyFinal(sqlite3_context* ctx)
{
    auto* slot = static_cast<Gathering**>(sqlite3_aggregate_context(ctx, 0));
    IdTally& last = *static_cast<IdTally*>(sqlite3_user_data(ctx));
    last = IdTally();
    if (slot && *slot) {
        last.ids = std::move((*slot)->ids);
        last.firstSum = (*slot)->first.value();
        last.secondSum = (*slot)->second.value();
        delete *slot;
        *slot = nullptr;
    }
    // The rows come in the order of the index the query walks, by time under
    // a date filter: orders stored out of time order need sorting.
    if (!std::is_sorted(last.ids.begin(), last.ids.end()))
        std::sort(last.ids.begin(), last.ids.end());
    sqlite3_result_int64(ctx, last.ids.size());
}

} // namespace

void registerIdTally(sqlite3* db, IdTally* last)
{
    sqlite3_create_function_v2(db, "id_tally", 3, SQLITE_UTF8 | SQLITE_DIRECTONLY, last, nullptr, tallyStep,
                               tallyFinal, nullptr);
}
