// Purchases per second through the inventory, each one a durable transaction with its events.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "platform/InventoryService.h"
#include "platform/StoreConfig.h"

namespace {

// Purchases made in one iteration; the same number sizes the grant that pays for them and the item
// count reported at the end.
const int kPurchases = 10000;
const char* const kRevive = "itemid_good_revive_1";

struct EventCounter : InventoryEventReceiver {
    long events = 0;
    void onCurrencyBalanceChanged(const std::string&, int, int) override { ++events; }
    void onGoodBalanceChanged(const std::string&, int, int) override { ++events; }
    void onItemPurchased(const std::string&) override { ++events; }
};

// Climbs from this source file through platform and bench to the project root, one parent_path a
// level, and then into assets-src. The path comes from __FILE__, so moving this file to another
// depth means changing the number of steps.
std::string assetsDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets-src";
}

void BM_DurablePurchases(benchmark::State& state) {
    // A writable array, because mkdtemp replaces the six X's in place; from then on `pattern`
    // holds the real directory's path.
    char pattern[] = "/tmp/runner-inventory-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    tern::setLogLevel(tern::LogLevel::Error);
    tern::FileUtils::getInstance()->setAssetRoot(assetsDir());
    tern::FileUtils::getInstance()->setWritablePath(pattern);
    StoreConfig config;
    config.load();
    InventoryService* inventory = InventoryService::getInstance();
    if (!inventory->initialize(config.getStoreSecret())) {
        state.SkipWithError("the inventory did not open");
        return;
    }
    EventCounter counter;
    // The counter lives on this function's stack, so it has to be removed again before the
    // function returns.
    inventory->getEventDispatcher().addEventHandler(&counter);
    const int price = static_cast<int>(inventory->getItemPrice(kRevive));
    for (auto _ : state) {
        state.PauseTiming();
        // Granted with the clock stopped, so only the buying is timed. At a price of 5 this gives
        // 50,000, exactly what the iteration's 10,000 purchases cost.
        inventory->giveItem(kItemIdDiamond, kPurchases * price);
        state.ResumeTiming();
        for (int i = 0; i < kPurchases; ++i) inventory->buy(kRevive);
    }
    state.SetItemsProcessed(state.iterations() * kPurchases);
    state.counters["events"] =
        benchmark::Counter(static_cast<double>(counter.events), benchmark::Counter::kIsRate);
    inventory->getEventDispatcher().removeEventHandler(&counter);
    InventoryService::destroyInstance();
    std::filesystem::remove_all(pattern);
}
// Wall-clock time, since a durable write spends part of its time waiting for the disk, which CPU
// time would leave out.
BENCHMARK(BM_DurablePurchases)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
