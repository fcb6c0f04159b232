#pragma once
// A pickup in the world: coins, badges, hearts, mana stones, darts and power-ups, grounded or flying
// with wings. Its pictures live in the item factory's batch node and follow the item's position.

#include "engine/scene/Node.h"

namespace tern {
class Sprite;
class SpriteBatchNode;
}  // namespace tern
class GameLayer;

class ItemBase : public tern::Node {
public:
    // A type above this is the flying version of type − 1000.
    static constexpr int kFlyTypeBase = 1000;

    static ItemBase* nodeWithTheGame(GameLayer* layer, tern::SpriteBatchNode* batch, int type);
    using tern::Node::init;
    bool init(GameLayer* layer, tern::SpriteBatchNode* batch, int type) {
        return initWithTheGame(layer, batch, type);
    }
    bool initWithTheGame(GameLayer* layer, tern::SpriteBatchNode* batch, int type);
    ~ItemBase() override;

    int getItemType() const { return ItemType; }
    // The picture of type mod 100; the hit box follows the picture's size.
    void setItemType(int type);
    bool getIsAttract() const { return IsAttract; }
    void setIsAttract(bool attract) { IsAttract = attract; }
    bool getIsEat() const { return IsEat; }
    void setIsEat(bool eat) { IsEat = eat; }
    const tern::Rect& getItemHitBox() const { return ItemHitBox; }
    void setItemHitBox(const tern::Rect& box) { ItemHitBox = box; }
    tern::SpriteBatchNode* getItemBatch() const { return ItemBatch; }
    void setItemBatch(tern::SpriteBatchNode* batch) { ItemBatch = batch; }
    tern::Sprite* getItemSprite() const { return ItemSprite.get(); }
    bool getIsFly() const { return IsFly; }

    void activeInGame(bool active);
    // One step of `step` points straight towards the point; on arrival the item is done (doAtTarget).
    void flyToTarget(const tern::Point& point, float step);
    // The magnet's pull: a step of three times the hero's own towards it.
    void flyToPlayer();
    // Arrived where a collected item goes: back into the pool.
    void doAtTarget();
    // The hero touched it: a magnet's pull, if any, has reached its target.
    void endPull();
    // Leaves the run's item list and its parent.
    void getRemoved();
    void setPosition(const tern::Point& position) override;
    using tern::Node::setPosition;

    void describe(tern::NodeDescription& description) const override;

private:
    tern::Sprite* addToBatch();
    bool stepTowards(const tern::Point& point, float step);

    int ItemType = -1;
    bool IsAttract = false;
    bool IsEat = false;
    tern::Rect ItemHitBox;
    tern::SpriteBatchNode* ItemBatch = nullptr;
    GameLayer* gameLayer = nullptr;
    tern::RefPtr<tern::Sprite> wingSprite;
    tern::RefPtr<tern::Sprite> ItemSprite;
    bool IsFly = false;
};
