#pragma once
// The autoplay's hands in the tutorial, as a player's: when a lesson stops the world it looks at the
// pointing finger for a moment and presses the button the finger points at. In the tutorial the halves
// of the screen do nothing, so every press touches a lesson button itself, and only while the lessons
// leave that button shown and pressable.

#include "engine/base/Geometry.h"
#include "game/model/GuideModel.h"

class HudLayer;

class GuideAutoplay {
public:
    // A player reads the lesson's text for a moment before pressing.
    static constexpr int kPause = 20;

    // Before a frame of a stopped tutorial: presses what the finger points at once the look is over.
    void followPrompt(const HudLayer& hud);
    // Touches the button when it can be pressed; false when a lesson keeps it locked.
    static bool press(const HudLayer& hud, guidemodel::Button button);
    static bool isOpen(const HudLayer& hud, guidemodel::Button button);
    // Where the button the lesson's finger points at is, when a lesson shows one that can be pressed.
    static bool promptedAt(const HudLayer& hud, tern::Point& at);
    long getLessons() const { return lessons_; }

private:
    int looked_ = 0;
    long lessons_ = 0;
};
