#pragma once
// A limit of so many events per period for each key (a client address, an account): a bucket per key
// that holds up to `count` events and refills at count per period. Over the limit, the caller learns
// how many whole seconds to wait for the next one. Safe to call from several request threads at once;
// the keys are spread over shards, each with its own lock, so threads rarely wait for each other.

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ranking {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // A count of 0 lets everything through.
    RateLimiter(int count, std::chrono::seconds period);

    // 0 when the key may have one more event now (it is counted); otherwise the seconds until it may.
    int take(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point at;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    static constexpr size_t kShards = 64;
    // A shard with more keys than this drops those whose buckets have refilled (they are as new).
    static constexpr size_t kSweepAbove = 4096;

    double refilled(const Bucket& bucket, Clock::time_point now) const;
    void sweep(Shard& shard, Clock::time_point now);

    int count_;
    double perSecond_;
    std::array<Shard, kShards> shards_;
};

}  // namespace ranking
