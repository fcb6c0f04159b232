#pragma once
// The states a search over jump presses has already reached on one frame, as fixed rows of whole
// numbers in an open-addressed table. The searches ask it tens of millions of times per level build, so
// it allocates only while it grows and forgets a frame's states at once (each slot carries the frame
// it was filled on). Only whether a key is in it counts: the search keeps the first state of each key.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mapgen {

template <size_t N>
class KeySet {
public:
    using Key = std::array<int32_t, N>;

    // Forgets every key.
    void clear() {
        if (++generation_ == 0) {
            for (Slot& s : slots_) s.generation = 0;
            generation_ = 1;
        }
        size_ = 0;
    }

    // Adds the key; false when it was there already.
    bool insert(const Key& key) {
        if ((size_ + 1) * 2 > slots_.size()) grow();
        size_t mask = slots_.size() - 1;
        for (size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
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
        for (int32_t v : key) {
            h ^= static_cast<uint32_t>(v);
            h *= 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }
        return static_cast<size_t>(h);
    }

    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
        uint32_t kept = generation_;
        generation_ = 1;
        size_ = 0;
        for (const Slot& s : old)
            if (s.generation == kept) insert(s.key);
    }

    std::vector<Slot> slots_;
    uint32_t generation_ = 1;
    size_t size_ = 0;
};

}  // namespace mapgen
