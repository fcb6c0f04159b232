#pragma once
// The states a search over jump presses has already reached on one frame, as fixed rows of whole
// numbers in an open-addressed table. The searches ask it tens of millions of times per level build, so
// it allocates only while it grows and forgets a frame's states at once (each slot carries the clear it
// was filled after). A slot's clear and hash sit apart from its key in a narrow array, so most probes
// touch only that array. Only whether a key is in it counts: the search keeps the first state of a key.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mapgen {

template <size_t N>
class KeySet {
public:
    using Key = std::array<int32_t, N>;

    // Forgets every key and makes room for `most` new ones in a table no wider than they need, so that
    // a small frame's keys stay within a few cache lines however wide an earlier frame was.
    void clear(size_t most) {
        if (++generation_ == 0) {
            std::fill(tags_.begin(), tags_.end(), 0);
            generation_ = 1;
        }
        size_ = 0;
        size_t width = 64;
        while (width < most * 2) width *= 2;
        if (tags_.size() < width) {
            tags_.resize(width, 0);
            keys_.resize(width);
        }
        mask_ = width - 1;
    }

    // Adds the key; false when it was there already.
    bool insert(const Key& key) {
        if ((size_ + 1) * 2 > mask_ + 1) widen();
        uint64_t hash = hashOf(key);
        uint64_t tag = static_cast<uint64_t>(generation_) << 32 | (hash >> 32);
        for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
            if (tags_[i] >> 32 != generation_) {
                tags_[i] = tag;
                keys_[i] = key;
                ++size_;
                return true;
            }
            if (tags_[i] == tag && keys_[i] == key) return false;
        }
    }

private:
    static uint64_t hashOf(const Key& key) {
        uint64_t h = 0;
        for (size_t i = 0; i < N; i += 2) {
            uint64_t pair = static_cast<uint32_t>(key[i]);
            if (i + 1 < N) pair |= static_cast<uint64_t>(static_cast<uint32_t>(key[i + 1])) << 32;
            h ^= pair * (0x9e3779b97f4a7c15ull + 2 * i);
        }
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
        return h;
    }

    // More keys than were asked room for: the table doubles and takes its keys along.
    void widen() {
        std::vector<Key> kept;
        for (size_t i = 0; i < tags_.size() && i <= mask_; ++i)
            if (tags_[i] >> 32 == generation_) kept.push_back(keys_[i]);
        clear(2 * (mask_ + 1));
        for (const Key& key : kept) insert(key);
    }

    std::vector<uint64_t> tags_;  // the clear a slot was filled after, and the high half of its key's hash
    std::vector<Key> keys_;
    uint32_t generation_ = 1;
    size_t size_ = 0;
    size_t mask_ = 0;
};

}  // namespace mapgen
