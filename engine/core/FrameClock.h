#pragma once
// The time step of each frame: fixed (tests, headless host) or measured from the wall clock (desktop).

#include <chrono>

namespace tern {

class FrameClock {
public:
    // A positive step makes every tick return exactly that step.
    explicit FrameClock(double fixedStep = 0) : fixedStep_(fixedStep) {}

    // Seconds since the previous tick (the fixed step when set); a long stall counts as `maxStep`.
    float tick(double maxStep = 0.1) {
        if (fixedStep_ > 0) return static_cast<float>(fixedStep_);
        auto now = std::chrono::steady_clock::now();
        double dt = started_ ? std::chrono::duration<double>(now - last_).count() : 0.0;
        started_ = true;
        last_ = now;
        return static_cast<float>(dt > maxStep ? maxStep : dt);
    }
    bool isFixed() const { return fixedStep_ > 0; }

private:
    double fixedStep_;
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace tern
