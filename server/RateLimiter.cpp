/*
 * Keeps a token count per key without a timer: take works out what has accrued since the key's
 * last call, then spends a token or answers the wait. The key's hash picks a shard, whose lock
 * covers sweep and bucket alike.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ranking {

RateLimiter::RateLimiter(int count, std::chrono::seconds period)
    : count_(std::max(count, 0)),
      perSecond_(period.count() > 0 ? static_cast<double>(count_) / static_cast<double>(period.count()) : 0) {
}

double RateLimiter::refilled(const Bucket& bucket, Clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - bucket.at).count();
    // Callers read the clock before they get the lock, so `now` may lie before bucket.at; a
    // negative span must not take tokens away.
    return std::min(static_cast<double>(count_), bucket.tokens + std::max(seconds, 0.0) * perSecond_);
}

void RateLimiter::sweep(Shard& shard, Clock::time_point now) {
    for (auto it = shard.buckets.begin(); it != shard.buckets.end();) {
        if (refilled(it->second, now) >= count_)
            it = shard.buckets.erase(it);
        else
            ++it;
    }
}

int RateLimiter::take(const std::string& key, Clock::time_point now) {
    if (count_ == 0 || perSecond_ <= 0) return 0;
    Shard& shard = shards_[std::hash<std::string>()(key) % kShards];
    std::lock_guard<std::mutex> lock(shard.mutex);
    // Sweep before the bucket is added: a new bucket is full, so a later sweep would erase it and
    // leave the reference below dangling.
    if (shard.buckets.size() > kSweepAbove) sweep(shard, now);
    Bucket& bucket = shard.buckets.try_emplace(key, Bucket{static_cast<double>(count_), now}).first->second;
    bucket.tokens = refilled(bucket, now);
    bucket.at = now;
    if (bucket.tokens >= 1) {
        bucket.tokens -= 1;
        return 0;
    }
    // With 0.5 tokens at 0.4 a second the wait is 1.25 s, answered as 2.
    return std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) / perSecond_)));
}

}  // namespace ranking
