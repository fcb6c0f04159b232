#pragma once
// What the monkey reads of the screen, from the scene tree itself: the buttons a player can see and
// touch, the node a touch at a point lands on (the last visible node drawn there), the screen's name,
// and the hub's panels.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace tern {
class Node;
}

namespace MonkeyView {

// The centres of the enabled buttons whose every ancestor is visible and whose centre is on screen.
std::vector<tern::Point> visibleButtons();
// The enabled, visible button that the last visible node drawn over `at` belongs to, or null: a button
// covered by anything drawn after it (a window's shade, another panel) is not hit.
const tern::Node* buttonOnTopAt(tern::Point at);
// The running scene and the topmost visible window over it, as "Scene/Window" ("MainScene/store" for
// the hub's shop panel); empty with nothing on stage.
std::string screenName();
// True when a visible window (a dialog, a sub-screen of the hub) is open over the running scene.
bool windowOpen();

// The hub's panels: whether any of its groups slides, and how many of its two panels rest on screen.
struct HubPanels {
    bool onStage = false;
    bool sliding = false;
    int atRest = 0;
};
HubPanels hubPanels();

}  // namespace MonkeyView
