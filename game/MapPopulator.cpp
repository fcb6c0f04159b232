#include "game/MapPopulator.h"

#include <cmath>
#include <vector>

#include "data/ParamManager.h"
#include "data/ToolsUtil.h"
#include "engine/actions/IntervalActions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/sprites/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/ItemBase.h"
#include "game/ItemFactory.h"
#include "game/ObstacleBase.h"
#include "game/actors/CloseEnemy.h"
#include "game/actors/Player.h"
#include "game/actors/RemoteEnemy.h"
#include "game/actors/RoleBase.h"
#include "game/model/ObstacleModel.h"
#include "game/model/PickupModel.h"

namespace {

constexpr int kCloudEnemy = 4;
constexpr int kCloudEnemyRow = 2;
constexpr int kMarkerZ = 2;
constexpr int kObstacleZ = 2;
constexpr int kEndMarkerZ = 5;
constexpr int kFlyBonusSmall = 4;
constexpr int kFlyBonusLarge = 106;
constexpr int kFlyBobs = 100;
constexpr float kFlyEndHeight = 380;

tern::Point objectCentre(const tern::TMXTiledMap* map, const tern::Dictionary* object) {
    return tern::Point(map->getPositionX() + object->floatValue("x") + object->floatValue("width") / 2,
                       object->floatValue("y") + object->floatValue("height") / 2);
}

// A step marker bobs where the lesson starts; its place in the list is the step's index.
void addStepMarker(tern::Node* layer, tern::Array* list, const tern::Point& at) {
    tern::Sprite* marker = tern::Sprite::createWithSpriteFrameName("guide_reel.png");
    if (!marker) marker = tern::Sprite::create();
    marker->setPosition(at);
    marker->runAction(tern::RepeatForever::create(tern::Sequence::create(
        tern::MoveBy::create(0.5f, tern::Point(0, -10)), tern::MoveBy::create(0.5f, tern::Point(0, 10)))));
    layer->addChild(marker, kMarkerZ);
    list->addObject(marker);
}

// An empty node draws nothing; it stays visible until the hero reaches it, which is how the pass
// over the markers knows it has not acted yet.
void addLockMarker(tern::Array* list, const tern::Point& at) {
    tern::Node* marker = tern::Node::create();
    marker->setPosition(at);
    list->addObject(marker);
}

void addEndMarker(GameLayer* layer, tern::Array* list, const tern::Point& at) {
    tern::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "armature/screen-effects.pvr.ccz", "armature/screen-effects.plist", "armature/screen-effects.xml");
    tern::Armature* marker = tern::Armature::create("screen-effects");
    if (!marker) return;
    marker->getAnimation()->play("end-cycle");
    marker->getAnimation()->connectMovementEvent(layer);
    marker->setUserData(1);
    marker->setPosition(at.x, at.y - 25);
    layer->addChild(marker, kEndMarkerZ);
    list->addObject(marker);
}

// An enemy leaves the layer and the list; held meanwhile, as its own removal may drop it from the list.
void removeEnemy(tern::Array* enemies, RoleBase* enemy) {
    tern::RefPtr<RoleBase> hold(enemy);
    enemy->getRemoved();
    enemies->removeObject(enemy);
}

}  // namespace

float MapPopulator::screenX(float layerX) const {
    return layer_.getPositionX() + layerX;
}

// Objects are placed at their centres, the chunk's x added; a type-31 item is any of the four
// power-ups.
void MapPopulator::addItems(tern::TMXTiledMap* map) {
    tern::TMXObjectGroup* group = map->objectGroupNamed("items");
    if (!group) return;
    for (tern::Ref* entry : *group->getObjects()) {
        auto* object = static_cast<tern::Dictionary*>(entry);
        int type = object->intValue("type");
        if (type == pickupmodel::kRandomPowerUp)
            type = pickupmodel::randomPowerUp(ToolsUtil::getRandomInt(0, 3));
        if (!ItemFactory::getInstance()->createItem(type, objectCentre(map, object))) continue;
        ++spawnedItems_;
        if (pickupmodel::isCoin(type)) ++spawnedCoins_;
    }
}

// A lightning hangs from the top of its rectangle, a thorn stands on its bottom; other types are
// not obstacles.
void MapPopulator::addObstacles(tern::TMXTiledMap* map) {
    tern::TMXObjectGroup* group = map->objectGroupNamed("obstacle");
    if (!group) return;
    for (tern::Ref* entry : *group->getObjects()) {
        auto* object = static_cast<tern::Dictionary*>(entry);
        int type = object->intValue("type");
        ObstacleBase* obstacle = ObstacleBase::nodeWithTheGame(&layer_, type);
        if (!obstacle) continue;
        tern::Rect rect(map->getPositionX() + object->floatValue("x"), object->floatValue("y"),
                        object->floatValue("width"), object->floatValue("height"));
        obstacle->setPosition(obstaclemodel::placeOf(type, rect));
        layer_.addChild(obstacle, kObstacleZ);
        layer_.getObstacles()->addObject(obstacle);
        ++spawnedObstacles_;
    }
}

void MapPopulator::addEnemies(tern::TMXTiledMap* map) {
    tern::TMXObjectGroup* group = map->objectGroupNamed("enemy");
    if (!group) return;
    for (tern::Ref* entry : *group->getObjects()) {
        auto* object = static_cast<tern::Dictionary*>(entry);
        addEnemy(object->intValue("type"), objectCentre(map, object));
    }
}

void MapPopulator::addEnemy(int type, const tern::Point& at) {
    EnemyBase* enemy = nullptr;
    if (type == 0 || type == 2) {
        enemy = CloseEnemy::nodeWithTheGame(&layer_,
                                            ParamManager::getEnemyBase(2 * ToolsUtil::getRandomInt(0, 1)));
    } else if (type == 1 || type == 3) {
        int row = 2 * ToolsUtil::getRandomInt(0, 1) + 1;
        enemy = RemoteEnemy::nodeWithTheGame(&layer_, ParamManager::getEnemyBase(row));
    } else if (type == kCloudEnemy) {
        enemy = CloseEnemy::nodeWithTheGame(&layer_, ParamManager::getEnemyBase(kCloudEnemyRow));
        if (enemy) {
            enemy->setIsInSky(true);
            enemy->playAnimNormal();
        }
    }
    if (!enemy) return;
    enemy->setPosition(at);
    layer_.addChild(enemy, GameLayer::kEnemyZ);
    layer_.getEnemyArr()->addObject(enemy);
    ++spawnedEnemies_;
}

void MapPopulator::addGuideItems(tern::TMXTiledMap* map) {
    tern::TMXObjectGroup* group = map->objectGroupNamed("guide");
    if (!group) return;
    for (tern::Ref* entry : *group->getObjects()) {
        auto* object = static_cast<tern::Dictionary*>(entry);
        tern::Point centre = objectCentre(map, object);
        switch (object->intValue("type")) {
            case 1:
                addStepMarker(&layer_, layer_.getGuideItems(), centre);
                break;
            case 2:
                addLockMarker(layer_.getForbidItems(), centre);
                break;
            case 3:
                addEndMarker(&layer_, layer_.getEndItems(), centre);
                break;
            default:
                break;
        }
    }
}

float MapPopulator::getFlyItemChance() const {
    float chance = ParamManager::getRoleFlyItemProb(layer_.getHero()->getPlayerLevel());
    int bonus = layer_.getGameScene()->getRandomId();
    if (bonus == kFlyBonusSmall) chance *= 1.2f;
    if (bonus == kFlyBonusLarge) chance *= 1.5f;
    return chance;
}

// A defeated enemy may drop a winged badge (seven times in ten) or power-up, which arcs up ahead of
// the hero to the height of 380 points and then bobs along at a fifth of the hero's speed.
void MapPopulator::addFlyItem(const tern::Point& point) {
    if (ToolsUtil::getRandomFloat(0, 100) >= getFlyItemChance()) return;
    int number = ToolsUtil::getRandomInt(1, 10) <= 7 ? ToolsUtil::getRandomInt(21, 26)
                                                     : ToolsUtil::getRandomInt(32, 35);
    Player* hero = layer_.getHero();
    float v = hero->getXSpeed() * 60;
    ItemBase* item = ItemFactory::getInstance()->createItem(ItemBase::kFlyTypeBase + number, point);
    // A hero standing still gives the flight no duration; the item then waits where it dropped.
    if (!item || v <= 0) return;
    float t = std::fabs(hero->getPositionX() + 400 - point.x) / (0.5f * v);
    std::vector<tern::Point> path = {tern::Point(0, 0), tern::Point(0.8f * t * 1.5f * v, -40),
                                     tern::Point(t * 1.5f * v, kFlyEndHeight - point.y)};
    auto* bob = tern::Sequence::create(tern::MoveBy::create(0.4f, tern::Point(0.2f * v, -50)),
                                       tern::MoveBy::create(0.4f, tern::Point(0.2f * v, 50)));
    item->runAction(tern::Sequence::create(tern::CardinalSplineBy::create(t, path, 0),
                                           tern::Repeat::create(bob, kFlyBobs)));
}

// Lists are walked from the end so that removing an entry does not disturb the walk.
void MapPopulator::removeUselessItems() {
    tern::Array* items = layer_.getGameItems();
    for (size_t i = items->count(); i-- > 0;) {
        auto* item = items->at<ItemBase>(i);
        if (screenX(item->getPositionX()) < 0) ItemFactory::getInstance()->removeItemFromGame(item);
    }
}

// An enemy exactly on the screen's left edge stays.
void MapPopulator::removeUselessEnemies() {
    tern::Array* enemies = layer_.getEnemyArr();
    for (size_t i = enemies->count(); i-- > 0;) {
        auto* enemy = enemies->at<RoleBase>(i);
        if (enemy && screenX(enemy->getPositionX()) < 0) removeEnemy(enemies, enemy);
    }
}

void MapPopulator::removeAllEnemies() {
    tern::Array* enemies = layer_.getEnemyArr();
    while (!enemies->empty()) removeEnemy(enemies, enemies->at<RoleBase>(enemies->count() - 1));
}

// The world's items go back into the pool; those already collected finish their flight to the HUD.
void MapPopulator::removeAllItems() {
    tern::Array* items = layer_.getGameItems();
    for (size_t i = items->count(); i-- > 0;) {
        auto* item = items->at<ItemBase>(i);
        if (!item->getIsEat()) ItemFactory::getInstance()->removeItemFromGame(item);
    }
}

void MapPopulator::removeUselessObstacles() {
    tern::Array* obstacles = layer_.getObstacles();
    for (size_t i = obstacles->count(); i-- > 0;) {
        auto* obstacle = obstacles->at<ObstacleBase>(i);
        if (screenX(obstacle->getPositionX()) < 0) obstacle->getRemoved();
    }
}

void MapPopulator::removeAllObstacles() {
    tern::Array* obstacles = layer_.getObstacles();
    while (!obstacles->empty()) obstacles->at<ObstacleBase>(obstacles->count() - 1)->getRemoved();
}
