#pragma once
// The sprint offered for the first three seconds of a run to a player who holds a sprint good: a button
// over a bar that shrinks away. Taking it sprints the hero and spends one good. Owned by the HUD.

namespace tern {
class MenuItem;
class Node;
class Sprite;
}  // namespace tern
class GameScene;

class HudSprintOffer {
public:
    static constexpr float kOfferSeconds = 3.0f;
    static constexpr const char* kSprintGood = "itemid_good_sprint";
    static constexpr const char* kLongSprintGood = "itemid_good_sprint_2";

    // Offered outside the tutorial when the run's bonus is not a start sprint (ids 0, 100, 101, 102),
    // no long-sprint good waits to be spent at the start, and a sprint good is held.
    static bool isOffered(bool guide, int randomId, int longSprintGoods, int sprintGoods);

    // Builds the button (returned for the HUD's touch-down menu) and the bar into `parent`.
    tern::MenuItem* build(tern::Node* parent, GameScene* scene);
    void show();
    void hide();
    bool isShown() const;
    void take();

private:
    GameScene* scene_ = nullptr;
    tern::MenuItem* button_ = nullptr;
    tern::Sprite* barBack_ = nullptr;
    tern::Sprite* bar_ = nullptr;
};
