#pragma once
// The top of the HUD that frames the figures: the hero's portrait in its frame, the panels and captions
// behind the score and the distance, and the distance-to-boss bar with the hero's mark riding on it.
// Owned by the HUD, which writes the figures themselves.

namespace tern {
class Node;
}
class ZoHealthBar;

class HudInfoBar {
public:
    void build(tern::Node* hud, int heroId);
    // The distance-to-boss bar, shown from the start of each boss cycle until the boss arrives.
    void showDistProg(bool visible);
    void setDistProgPercent(int percent);
    ZoHealthBar* getDistProg() const { return distProg_; }

private:
    ZoHealthBar* distProg_ = nullptr;
};
