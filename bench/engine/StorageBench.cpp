#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace {

// A settings store the size of the game's profile (40 keys), flushed after one value changed, as the
// settings screen does on every switch.
void BM_FlushFortyKeys(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "runner-bench-XXXXXX").string();
    if (!::mkdtemp(dir.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    tern::FileUtils::getInstance()->setWritablePath(dir);
    tern::UserDefault::destroyInstance(false);
    tern::UserDefault* store = tern::UserDefault::getInstance();
    for (int i = 0; i < 40; ++i) {
        std::string key = "profile_key_" + std::to_string(i);
        store->setStringForKey(key.c_str(), "value of " + key);
    }
    int counter = 0;
    for (auto _ : state) {
        store->setIntegerForKey("profile_key_0", ++counter);
        benchmark::DoNotOptimize(store->flush());
    }
    tern::UserDefault::destroyInstance(false);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FlushFortyKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
