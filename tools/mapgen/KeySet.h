#pragma once
// The states a search over jump presses has already reached on one frame, as fixed rows of whole
// numbers in an open-addressed table. The searches ask it tens of millions of times per level build, so
// it allocates only while it grows and forgets a frame's states at once (each slot carries the clear
// it was filled after). Only whether a key is in it counts: the search keeps the first state of each key.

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
            for (Slot& s : slots_) s.generation = 0;
            generation_ = 1;
        }
        size_ = 0;
        size_t width = 64;
        while (width < most * 2) width *= 2;
        if (slots_.size() < width) slots_.resize(width);
        mask_ = width - 1;
    }

    // Adds the key; false when it was there already.
    bool insert(const Key& key) {
        if ((size_ + 1) * 2 > mask_ + 1) widen();
        for (size_t i = hashOf(key) & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.generation != generation_) {
                s.generation = generation_;
                s.key = key;
                ++size_;
                return true;
            }
            if (s.key == key) return false;
        }
    }

private:
    struct Slot {
        Key key{};
        uint32_t generation = 0;
    };

    static size_t hashOf(const Key& key) {
        uint64_t h = 0x9e3779b97f4a7c15ull;
        for (int32_t v : key) h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ull + (h >> 29);
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
        return static_cast<size_t>(h);
    }

    // More keys than were asked room for: the table doubles and takes its keys along.
    void widen() {
        std::vector<Key> kept;
        for (size_t i = 0; i < slots_.size() && i <= mask_; ++i)
            if (slots_[i].generation == generation_) kept.push_back(slots_[i].key);
        clear(2 * (mask_ + 1));
        for (const Key& key : kept) insert(key);
    }

    std::vector<Slot> slots_;
    uint32_t generation_ = 1;
    size_t size_ = 0;
    size_t mask_ = 0;
};

}  // namespace mapgen
