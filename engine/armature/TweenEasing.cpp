/*
 * Turns linear progress into eased progress with one closed formula per curve, and finds a curve
 * by name in a fixed table, keeping no state between calls.
 */
#include "engine/armature/TweenEasing.h"

#include <cmath>

namespace tern {

namespace {
constexpr float kHalfPi = static_cast<float>(M_PI) / 2;

struct NamedEasing {
    const char* name;
    TweenEasing easing;
};
constexpr NamedEasing kNames[] = {
    {"linear", TweenEasing::Linear},       {"quadIn", TweenEasing::QuadIn}, {"quadOut", TweenEasing::QuadOut},
    {"quadInOut", TweenEasing::QuadInOut}, {"sineIn", TweenEasing::SineIn}, {"sineOut", TweenEasing::SineOut},
    {"sineInOut", TweenEasing::SineInOut},
};
}  // namespace

float applyEasing(TweenEasing easing, float t) {
    switch (easing) {
        case TweenEasing::Linear:
            return t;
        case TweenEasing::QuadIn:
            return t * t;
        case TweenEasing::QuadOut:
            return t * (2 - t);
        case TweenEasing::QuadInOut:
            // Two parabolas meet in the middle: 0.25 gives 0.125, 0.75 gives 0.875, and both
            // halves give 0.5 at 0.5.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case TweenEasing::SineIn:
            return 1 - std::cos(t * kHalfPi);
        case TweenEasing::SineOut:
            return std::sin(t * kHalfPi);
        case TweenEasing::SineInOut:
            return 0.5f * (1 - std::cos(t * 2 * kHalfPi));
    }
    return t;
}

// The match is exact and case-sensitive; on false, `easing` keeps the value the caller put there.
bool easingFromName(const std::string& name, TweenEasing& easing) {
    for (const NamedEasing& entry : kNames) {
        if (name == entry.name) {
            easing = entry.easing;
            return true;
        }
    }
    return false;
}

}  // namespace tern
