#pragma once
// The measured loop of a benchmark of steady frames: one frame an iteration, with the heap allocations
// of a frame reported as "allocs_per_frame" (the goal is none) and the frames as the items processed.
// It brings in the counting allocator, so it too goes in the one source of a benchmark program.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "bench/support/CountingAllocator.h"

namespace benchsupport {

// The caller plays its own warm-up frames first, past first plays and capacity growth.
template <typename PlayFrame>
void measureSteadyFrames(benchmark::State& state, PlayFrame&& playFrame) {
    std::size_t before = allocations();
    std::size_t frames = 0;
    for (auto _ : state) {
        playFrame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations() - before) / static_cast<double>(frames) : 0;
    state.SetItemsProcessed(static_cast<int64_t>(frames));
}

}  // namespace benchsupport
