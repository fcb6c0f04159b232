#pragma once
// Runs independent jobs 0..count-1 on all cores (at most 16 threads); each job writes only its own slot
// of the caller's results, so the result does not depend on the order.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace mapgen {

template <typename Job>
void parallelFor(size_t count, Job job) {
    std::atomic<size_t> nextJob{0};
    auto worker = [&] {
        for (size_t n = nextJob++; n < count; n = nextJob++) job(n);
    };
    std::vector<std::thread> workers;
    unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    for (unsigned i = 0; i < threads; ++i) workers.emplace_back(worker);
    for (std::thread& t : workers) t.join();
}

}  // namespace mapgen
