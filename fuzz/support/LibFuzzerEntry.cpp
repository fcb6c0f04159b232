// libFuzzer's entry for a program linked with exactly one target.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "fuzz/support/FuzzTarget.h"

namespace {
fuzz::TargetFunction g_target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (fuzz::targets().size() != 1) {
        std::fprintf(stderr, "a fuzz program links exactly one target, this one has %zu\n",
                     fuzz::targets().size());
        std::abort();
    }
    g_target = fuzz::targets().begin()->second;
    // Broken input is the normal case here; a log line for each would cost more than the parse.
    tern::setLogLevel(tern::LogLevel::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_target(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
