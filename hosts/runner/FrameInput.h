#pragma once
// Turns host input (script events, desktop mouse and keys, the autoplay player) into engine events.

#include "engine/base/Geometry.h"

struct ScriptEvent;

namespace FrameInput {

// One finger, id 0, in design points.
void touchDown(tern::Point p);
void touchMove(tern::Point p);
void touchUp(tern::Point p);
// A tap: down and up within the same frame.
void tap(tern::Point p);
// The middle of the run's jump half of the screen (the left one unless the settings swap them), or of
// the other half, the attack half: where a player's finger goes to jump or to attack.
tern::Point halfCentre(bool jumpHalf);
void backKey();
void menuKey();
// The input part of a script event (touches and the back key); dumps and screenshots are the host's.
void apply(const ScriptEvent& event);

}  // namespace FrameInput
