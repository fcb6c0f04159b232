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
void backKey();
void menuKey();
// The input part of a script event (touches and the back key); dumps and screenshots are the host's.
void apply(const ScriptEvent& event);

}  // namespace FrameInput
