/*
 * Models the timing error of a person's presses. offsetPatterns lists the offsets to try, drawing
 * from Jitter when there are too many to enumerate, and pressFrame turns one offset into an actual
 * frame.
 */
#include "game/model/PersonModel.h"

#include <algorithm>

namespace personmodel {

Jitter::Jitter(uint32_t seed, int reach)
    : state_(seed * 2654435761u + 0x6d2b79f5u), reach_(std::max(0, reach)) {
    // Xorshift would stay at zero forever.
    if (state_ == 0) state_ = 1;
}

int Jitter::draw() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    auto span = static_cast<uint32_t>(2 * reach_ + 1);
    return static_cast<int>(state_ % span) - reach_;
}

// The latest bound wins: planned 100, offset -4, shown 90 and last 80 give max(96, 105, 86) = 105.
int pressFrame(int planned, int offset, int shown, int last) {
    return std::max({planned + offset, shown + kReactionFrames, last + kMinPressGap});
}

std::vector<std::vector<int>> offsetPatterns(int presses, int reach) {
    std::vector<std::vector<int>> out;
    // One empty pattern, not an empty list.
    if (presses <= 0) return {{}};
    long span = 2L * reach + 1;
    long combinations = 1;
    // Stops once past the limit, before further factors can overflow. At reach 4, three presses
    // make 729 combinations and are enumerated; four make 6561 and are sampled.
    for (int i = 0; i < presses && combinations <= kMaxCombinations; ++i) combinations *= span;
    if (combinations <= kMaxCombinations) {
        std::vector<int> offsets(static_cast<size_t>(presses), -reach);
        for (long n = 0; n < combinations; ++n) {
            out.push_back(offsets);
            // Counts like an odometer: an offset past reach wraps to -reach and carries into the
            // next.
            for (size_t i = 0; i < offsets.size() && ++offsets[i] > reach; ++i) offsets[i] = -reach;
        }
        return out;
    }
    // The all-early and all-late patterns, and each press alone at either extreme, then random draws.
    for (int sign : {-1, 1}) out.emplace_back(static_cast<size_t>(presses), sign * reach);
    for (int i = 0; i < presses; ++i)
        for (int sign : {-1, 1}) {
            std::vector<int> one(static_cast<size_t>(presses), 0);
            one[static_cast<size_t>(i)] = sign * reach;
            out.push_back(one);
        }
    Jitter jitter(kSampleSeed, reach);
    // The fixed patterns count towards the sample: four presses leave 990 draws.
    while (out.size() < static_cast<size_t>(kSampleSize)) {
        std::vector<int> drawn(static_cast<size_t>(presses));
        for (int& o : drawn) o = jitter.draw();
        out.push_back(drawn);
    }
    return out;
}

}  // namespace personmodel
