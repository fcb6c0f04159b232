/*
 * Tests each item of the run against the hero once per update and passes those touched on to the
 * hero's effects. A collected item is either removed at once or marked as eaten and left in the
 * list, where later passes only steer it to the HUD. Counters rise only for pickups that were not
 * wasted. In the tutorial a second pass compares the markers' x with the hero's and starts steps,
 * locks controls or finishes the guide.
 */
#include "game/actors/HeroPickups.h"

#include "engine/actions/IntervalActions.h"
#include "engine/input/MenuItem.h"
#include "engine/sprites/Sprite.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/ItemBase.h"
#include "game/ItemFactory.h"
#include "game/actors/Player.h"
#include "ui/run/HudLayer.h"

namespace {

// Darts fly to the HUD's dart count, everything else to the skill gauge.
const tern::Point kDartCounter(645, 445);
// Flight speeds are multiples of the hero's own step, so that an item outruns the moving hero: at
// a step of 6 a dart pack covers 24 per update and other items 18.
constexpr float kDartFlight = 4;
constexpr float kOtherFlight = 3;
constexpr float kShrinkSeconds = 0.5f;
constexpr float kShrinkScale = 0.2f;

// Hit boxes are relative to their node: a box from (-20, -30) sized 40 by 60, placed at (100,
// 200), starts at (80, 170) with the same size.
tern::Rect placed(const tern::Rect& box, const tern::Point& at) {
    return tern::Rect(at.x + box.getMinX(), at.y + box.getMinY(), box.size.width, box.size.height);
}

// The first visible marker the hero has reached; null when none.
tern::Node* firstReached(tern::Array* markers, float heroX, size_t& index) {
    // Hidden markers are skipped but still counted, so index stays the marker's place in the
    // array. It means something only when a marker is returned.
    if (!markers) return nullptr;
    for (index = 0; index < markers->count(); ++index) {
        auto* marker = markers->at<tern::Node>(index);
        if (marker && marker->isVisible() && marker->getPositionX() <= heroX) return marker;
    }
    return nullptr;
}

}  // namespace

int HeroPickups::getPowerUpsTaken(int type) const {
    // The check keeps the offset inside the array: type 32 reads entry 0 and type 35 entry 3,
    // while other types give 0.
    if (!pickupmodel::isPowerUp(type)) return 0;
    return powerUps_[type - pickupmodel::kSprint];
}

void HeroPickups::checkItems() {
    GameLayer* layer = hero_.getGameLayer();
    tern::Array* items = layer ? layer->getGameItems() : nullptr;
    if (!items) return;
    tern::Rect heroBox = placed(hero_.getRoleHitBox(), hero_.getPosition());
    // Read once for the whole pass, so a magnet collected in this pass starts to pull in the next
    // one.
    bool magnet = hero_.getSpecialEffect(Player::Magnet).active != 0;
    // The test comes before the decrement, so the unsigned index runs from count - 1 down to 0
    // without wrapping, and an empty list is skipped.
    for (size_t i = items->count(); i-- > 0;) {
        auto* item = items->at<ItemBase>(i);
        if (!item) break;
        checkItem(item, heroBox, magnet);
        // A collected item may have taken others with it (a sprint clears nothing, but be safe).
        if (i > items->count()) i = items->count();
    }
}

// An item already collected keeps flying to the HUD and is never collected again, even while it
// passes through the hero on its way.
void HeroPickups::checkItem(ItemBase* item, const tern::Rect& heroBox, bool magnet) {
    // The pull is a lasting mark: once in reach, an item keeps flying to the hero even if the
    // magnet ends first, as this class clears the mark only after collection.
    if (magnet && pickupmodel::inMagnetReach(hero_.getPositionX(), item->getPositionX()))
        item->setIsAttract(true);
    int type = item->getItemType();
    if (item->getIsEat()) {
        item->setIsAttract(false);
        float step = (type == pickupmodel::kDarts ? kDartFlight : kOtherFlight) * hero_.getXSpeed();
        item->flyToTarget(hudTarget(type), step);
        return;
    }
    if (item->getIsAttract()) item->flyToPlayer();
    if (!placed(item->getItemHitBox(), item->getPosition()).intersectsRect(heroBox)) return;
    item->endPull();
    // A duration of 0 asks for the item's own. A wasted power-up has no effect, yet the item still
    // leaves the map below.
    getItem(type, 0);
    if (!pickupmodel::fliesToHud(type)) {
        ItemFactory::getInstance()->removeItemFromGame(item);
        return;
    }
    item->getItemSprite()->runAction(tern::ScaleTo::create(kShrinkSeconds, kShrinkScale));
    // This mark is what stops a second collection, as the item stays in the list while it flies.
    item->setIsEat(true);
}

tern::Point HeroPickups::hudTarget(int type) const {
    // The HUD point is converted into the space of the hero's parent, because the items are
    // compared with the hero in that space. It is worked out anew on each pass, so the target
    // holds its place on the screen while the layer moves.
    tern::Node* parent = hero_.getParent();
    HudLayer* hud = hero_.getHudLayer();
    tern::Point screen = kDartCounter;
    if (type != pickupmodel::kDarts && hud && hud->getSkillNode())
        screen = hud->getSkillNode()->getPosition();
    return parent ? parent->convertToNodeSpace(screen) : screen;
}

void HeroPickups::getItem(int type, float duration) {
    // What the hero holds is read before anything is applied; a new effect would otherwise make
    // its own pickup look like a duplicate.
    pickupmodel::Holding holding;
    holding.sprinting = hero_.getSpecialEffect(Player::Sprint).active != 0;
    holding.magnet = hero_.getSpecialEffect(Player::Magnet).active != 0;
    holding.shield = hero_.getIsProtect();
    if (pickupmodel::isWasted(type, holding)) return;
    if (pickupmodel::isCoin(type)) ++coins_;
    if (pickupmodel::isPowerUp(type)) {
        ++powerUps_[type - pickupmodel::kSprint];
        if (HudLayer* hud = hero_.getHudLayer()) hud->showWordAni(pickupmodel::wordOf(type));
    }
    hero_.doReleaseItemSkill(type, duration);
}

// At most one marker of each kind acts per update.
void HeroPickups::checkGuideItems() {
    GameLayer* layer = hero_.getGameLayer();
    if (!layer || !layer->getGameScene() || !layer->getGameScene()->getIsGuide()) return;
    float heroX = hero_.getPositionX();
    size_t index = 0;
    // The marker's place in the array is the step to start, so the third marker starts step 2.
    // Hiding it keeps it from starting again, and a second marker passed in the same update waits
    // for the next one.
    if (tern::Node* step = firstReached(layer->getGuideItems(), heroX, index)) {
        step->setVisible(false);
        layer->startGuideByIndex(static_cast<int>(index));
    }
    if (tern::Node* lock = firstReached(layer->getForbidItems(), heroX, index)) {
        if (HudLayer* hud = layer->getHudLayer()) {
            // The locks are edited in a local variable and have to be set again to take effect.
            guidemodel::Locks locks = hud->getGuideLocks();
            locks.forbid();
            hud->setGuideLocks(locks);
        }
        lock->setVisible(false);
    }
    tern::Array* ends = layer->getEndItems();
    for (size_t i = 0; ends && i < ends->count(); ++i) {
        auto* end = ends->at<tern::Node>(i);
        // End markers count only when their user data is 1; the others are passed over.
        if (!end || end->getPositionX() > heroX || end->getUserData() != 1) continue;
        layer->finishGuide();
        break;
    }
}
