#pragma once
// What the server tells its operator at /metrics, in the Prometheus text format: requests by route and
// status, a latency histogram, refusals by reason, store errors and accounts issued; the open
// connections and the store's account count are read when the page is written. Counting is lock-free,
// so request threads never wait on it.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace ranking {

class ServerMetrics {
public:
    // What a page also shows, read at the moment it is written.
    struct Gauges {
        size_t openConnections = 0;
        // -1 when the store cannot count its accounts cheaply.
        long long accounts = -1;
    };

    void countRequest(const std::string& path, int status, int64_t microseconds);
    // `reason` is one of the service's refusal reasons; an unknown one counts as "other".
    void countRefusal(const std::string& reason);
    void countStoreError() { storeErrors_.fetch_add(1, std::memory_order_relaxed); }
    void countAccountIssued() { accountsIssued_.fetch_add(1, std::memory_order_relaxed); }

    std::string text(const Gauges& gauges) const;

    static constexpr std::array<const char*, 7> kRoutes = {"queryrole", "updaterole", "tmpsort", "settle",
                                                           "healthz",   "metrics",    "other"};
    static constexpr std::array<int, 12> kStatuses = {200, 400, 404, 405, 408, 411,
                                                      413, 414, 429, 431, 500, 503};
    static constexpr std::array<const char*, 8> kReasons = {
        "bad_request",          "unknown_hero",  "bad_level",    "run_beyond_reach",
        "diamond_beyond_reach", "account_limit", "update_limit", "other"};
    // Upper bounds of the latency buckets, in seconds.
    static constexpr std::array<double, 12> kBuckets = {0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005,
                                                        0.01,   0.025,   0.05,   0.1,   0.5,    2.5};

private:
    static size_t routeIndex(const std::string& path);
    static size_t statusIndex(int status);

    // The slot after the listed statuses counts every other status.
    std::array<std::array<std::atomic<uint64_t>, kStatuses.size() + 1>, kRoutes.size()> requests_{};
    std::array<std::atomic<uint64_t>, kBuckets.size() + 1> latency_{};
    std::atomic<uint64_t> latencyMicroseconds_{0};
    std::array<std::atomic<uint64_t>, kReasons.size()> refusals_{};
    std::atomic<uint64_t> storeErrors_{0};
    std::atomic<uint64_t> accountsIssued_{0};
};

}  // namespace ranking
