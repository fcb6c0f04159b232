#pragma once
// Easing curves applied inside each key-frame span of a movement.

#include <string>

namespace tern {

enum class TweenEasing { Linear, QuadIn, QuadOut, QuadInOut, SineIn, SineOut, SineInOut };

// Maps progress 0..1 through the curve; every curve keeps 0 at 0 and 1 at 1.
float applyEasing(TweenEasing easing, float t);
// The easing named in a skeleton file; false for an unknown name.
bool easingFromName(const std::string& name, TweenEasing& easing);

}  // namespace tern
