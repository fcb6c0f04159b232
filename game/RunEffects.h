#pragma once
// What the run's world shows over itself: the perfect-hit flash, the mist of a misty chunk and the
// veil of a change of scenery. The run's effects layer implements it.

class RunEffects {
public:
    virtual ~RunEffects() = default;

    virtual void showPerfectEffect() = 0;
    virtual void showMist(float seconds) = 0;
    virtual void showChangeSceneryAnim(float fadeIn, float hold, float fadeOut) = 0;
};
