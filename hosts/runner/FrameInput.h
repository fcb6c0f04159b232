#pragma once
// Turns host input (script events, desktop mouse and keys, the autoplay player) into engine events.

#include <string>

#include "engine/base/Geometry.h"

struct ScriptEvent;

namespace FrameInput {

// A finger (id 0 unless said), in design points.
void touchDown(tern::Point p, int finger = 0);
void touchMove(tern::Point p, int finger = 0);
void touchUp(tern::Point p, int finger = 0);
// A tap: down and up within the same frame.
void tap(tern::Point p);
// The middle of the run's jump half of the screen (the left one unless the settings swap them), or of
// the other half, the attack half: where a player's finger goes to jump or to attack.
tern::Point halfCentre(bool jumpHalf);
void backKey();
void menuKey();
// Text typed into the text field that has the focus, and Return, which ends the typing.
void typeText(const std::string& utf8);
void typeReturn();
// The input part of a script event (touches and the back key); dumps and screenshots are the host's.
void apply(const ScriptEvent& event);

}  // namespace FrameInput
