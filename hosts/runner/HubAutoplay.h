#pragma once
// The autoplay's hands on the hub, as a player's: after a short look at each window it takes the day's
// reward, closes the week's settlement (confirm, then each reward card), taps the treasure box open and
// closed, and taps start twice (the first tap shows the item shop, the second starts the run). It
// touches only what the screen shows at the moment.

#include "engine/base/Geometry.h"

class MainScene;

class HubAutoplay {
public:
    // A player looks at a new window for a moment before touching it.
    static constexpr int kPause = 30;
    // Design points a player touches.
    static const tern::Point kStart;
    static const tern::Point kRewardTake;
    static const tern::Point kOpenBox;

    // After each frame: counts the look at what is on screen, and touches it once the look is over.
    // True when it touched.
    bool afterFrame();
    long getTaps() const { return taps_; }

private:
    // What is to be touched on the hub now; false while nothing is (a slide under way, another scene).
    bool target(const MainScene* hub, tern::Point& at, const void*& what) const;

    const void* looking_ = nullptr;
    int looked_ = 0;
    long taps_ = 0;
};
