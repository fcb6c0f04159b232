/*
 * Moves a pickup through its life: made for a pool, activated with a type, pulled to the hero or
 * flown to a target, then handed back to the factory. The item is a node without a picture of its
 * own; its sprites are children of the shared batch, so position, visibility and removal are
 * passed on to them by hand. IsAttract and IsEat mark a flight under way, and the factory's counts
 * of flights reached and lost depend on when they are cleared.
 */
#include "game/ItemBase.h"

#include <cstdio>
#include <string>

#include "engine/actions/IntervalActions.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "game/GameLayer.h"
#include "game/ItemFactory.h"
#include "game/actors/Player.h"

namespace {

const char* const kWingFrame = "item_wing_1.png";
const char* const kFlyAnimation = "flyItem";
constexpr int kDartType = 6;
constexpr int kSpinTag = 1;
constexpr int kFlapTag = 2;

std::string frameOfType(int type) {
    char name[64] = "";
    if (type == 4) std::snprintf(name, sizeof(name), "item_riceball.png");
    if (type == 5) std::snprintf(name, sizeof(name), "item_bluestone.png");
    if (type == 6) std::snprintf(name, sizeof(name), "item_light.png");
    // The last digit picks the picture: type 13 shows item_gold_3.png.
    if (type >= 11 && type <= 15) std::snprintf(name, sizeof(name), "item_gold_%d.png", type % 10);
    if (type >= 21 && type <= 26) std::snprintf(name, sizeof(name), "item_badge_%d.png", type % 10);
    if (type == 32) std::snprintf(name, sizeof(name), "item_dash.png");
    if (type == 33) std::snprintf(name, sizeof(name), "item_protect.png");
    if (type == 34) std::snprintf(name, sizeof(name), "item_magnet.png");
    if (type == 35) std::snprintf(name, sizeof(name), "item_invincible.png");
    return name;
}

}  // namespace

ItemBase* ItemBase::nodeWithTheGame(GameLayer* layer, tern::SpriteBatchNode* batch, int type) {
    return tern::createObject<ItemBase>(layer, batch, type);
}

bool ItemBase::initWithTheGame(GameLayer* layer, tern::SpriteBatchNode* batch, int type) {
    if (!tern::Node::init() || !batch) return false;
    ItemBatch = batch;
    gameLayer = layer;
    // Type 1021 becomes a winged item of type 21. IsFly is set only here, so an item keeps its
    // wings, or its lack of them, through every later type change.
    if (type > kFlyTypeBase) {
        wingSprite = addToBatch();
        wingSprite->setDisplayFrameWithName(kWingFrame);
        IsFly = true;
        type -= kFlyTypeBase;
    }
    ItemSprite = addToBatch();
    setItemType(type);
    return true;
}

tern::Sprite* ItemBase::addToBatch() {
    tern::Sprite* sprite = tern::Sprite::createWithTexture(ItemBatch->getTexture());
    ItemBatch->addChild(sprite);
    return sprite;
}

// The sprites live in the shared batch, not under the item.
ItemBase::~ItemBase() {
    // A grounded item has no wing sprite, and an item whose init failed early has neither.
    for (tern::Sprite* sprite : {wingSprite.get(), ItemSprite.get()})
        if (sprite) sprite->removeFromParent();
}

void ItemBase::setItemType(int type) {
    // Drops the flying offset as well, so 1021 and 21 both select type 21 on a reused item.
    int t = type % 100;
    if (t == ItemType) return;
    ItemType = t;
    std::string frame = frameOfType(t);
    // A type without a loaded picture keeps the one shown before, and the hit box below is then
    // taken from that.
    if (!frame.empty() && tern::SpriteFrameCache::getInstance()->hasSpriteFrame(frame)) {
        ItemSprite->setDisplayFrameWithName(frame);
    }
    tern::Size size = ItemSprite->getContentSize();
    // Centred on the item's position: a 40 by 30 picture gives a box from (-20, -15) to (20, 15).
    ItemHitBox = tern::Rect(-size.width / 2, -size.height / 2, size.width, size.height);
}

// A pooled item forgets how it left the world (collected and shrinking on its way to the HUD, spun
// as a dart pack), so that whatever type it comes back as starts upright, whole and uncollected.
void ItemBase::activeInGame(bool active) {
    ItemSprite->setVisible(active);
    ItemSprite->stopAllActions();
    ItemSprite->setRotation(0);
    ItemSprite->setScale(1);
    // Cleared only on the way out, so removeItemFromGame has to read both flags before it
    // deactivates the item.
    if (!active) {
        IsAttract = false;
        IsEat = false;
    }
    if (wingSprite) {
        wingSprite->setVisible(active);
        // Stopping the old flap first keeps a second activation from running two at once.
        wingSprite->stopActionByTag(kFlapTag);
        tern::Animation* flap = tern::AnimationCache::getInstance()->animationByName(kFlyAnimation);
        if (active && flap)
            wingSprite->runAction(tern::RepeatForever::create(tern::Animate::create(flap)))->setTag(kFlapTag);
    }
    if (active && ItemType == kDartType)
        ItemSprite->runAction(tern::RepeatForever::create(tern::RotateBy::create(0.1f, 20)))
            ->setTag(kSpinTag);
}

// One step straight towards the point, or onto it when it is nearer than the step; true on arrival.
bool ItemBase::stepTowards(const tern::Point& point, float step) {
    tern::Point to = point - getPosition();
    float distance = to.length();
    // The zero test avoids dividing by zero when the step is zero too. A distance equal to the
    // step takes the branch below, which lands on the point but reports arrival only at the next
    // call.
    if (distance < step || distance == 0) {
        setPosition(point);
        return true;
    }
    // With the point 30 right and 40 up, the distance is 50; a step of 10 scales by 0.2 and moves
    // the item by (6, 8).
    setPosition(getPosition() + to * (step / distance));
    return false;
}

void ItemBase::flyToTarget(const tern::Point& point, float step) {
    // A collected item is no longer pulled, so its flight is counted through IsEat alone.
    IsAttract = false;
    if (stepTowards(point, step)) doAtTarget();
}

void ItemBase::flyToPlayer() {
    Player* hero = gameLayer ? gameLayer->getHero() : nullptr;
    // Arrival is ignored here; the pull lasts until endPull or removal.
    if (hero) stepTowards(hero->getPosition(), 3 * hero->getXSpeed());
}

void ItemBase::doAtTarget() {
    if (IsEat && ItemFactory::hasInstance()) ItemFactory::getInstance()->countFlightReached();
    // Cleared before the item is given back, or removeItemFromGame would count the same flight as
    // lost too.
    IsEat = false;
    ItemSprite->setScale(1);
    ItemSprite->stopAllActions();
    stopAllActions();
    if (ItemFactory::hasInstance()) ItemFactory::getInstance()->removeItemFromGame(this);
}

void ItemBase::endPull() {
    // Counts a pull once, however often the hero touches the item.
    if (!IsAttract) return;
    IsAttract = false;
    if (ItemFactory::hasInstance()) ItemFactory::getInstance()->countFlightReached();
}

void ItemBase::getRemoved() {
    // Leaving the list and the parent can drop the last other references, so this one keeps the
    // item alive to the end of the call.
    tern::RefPtr<ItemBase> keep(this);
    if (gameLayer) gameLayer->getGameItems()->removeObject(this);
    removeFromParent();
}

void ItemBase::setPosition(const tern::Point& position) {
    tern::Node::setPosition(position);
    // Null while the item is still being built.
    if (ItemSprite) ItemSprite->setPosition(position);
    if (wingSprite) wingSprite->setPosition(position);
}

void ItemBase::describe(tern::NodeDescription& description) const {
    tern::Node::describe(description);
    description.kind = "ItemBase";
    description.extra["item_type"] = static_cast<double>(ItemType);
    description.extra["active"] = ItemSprite && ItemSprite->isVisible();
}
