/*
 * Runs one hazard from its creation to its removal. The kind looked up by type supplies the box,
 * the trigger range and the armature name; after that, update compares the hero's x with the
 * obstacle's own until it has arisen once. Rising starts an animation and sets the flag, and
 * leaves the box as it was.
 */
#include "game/ObstacleBase.h"

#include <string>

#include "data/GameUtils.h"
#include "data/ToolsUtil.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "game/GameLayer.h"
#include "game/actors/Player.h"
#include "game/model/ObstacleModel.h"

ObstacleBase* ObstacleBase::nodeWithTheGame(GameLayer* layer, int type) {
    return tern::createObject<ObstacleBase>(layer, type);
}

bool ObstacleBase::initWithTheGame(GameLayer* layer, int type) {
    const obstaclemodel::Kind* kind = obstaclemodel::kindOf(type);
    // A null layer or a type without a kind fails here, before gameLayer is set; update and
    // getRemoved use that pointer without a check.
    if (!tern::Node::init() || !layer || !kind) return false;
    gameLayer = layer;
    ObstacleType = type;
    ObstacleBox = kind->box;
    AriseRange = kind->ariseRange;
    std::string name = kind->armature;
    tern::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "armature/" + name + ".pvr.ccz", "armature/" + name + ".plist", "armature/" + name + ".xml");
    // Without its art the obstacle still stands and hurts; only its picture is missing.
    armature = tern::Armature::create(name);
    if (armature) {
        addChild(armature, 1);
        armature->getAnimation()->play("stand");
    }
    scheduleUpdate();
    return true;
}

void ObstacleBase::update(float) {
    if (hasArisen) return;
    Player* hero = gameLayer->getHero();
    // Without a hero, or with one out of range, hasArisen stays false and the test is made again
    // on the next update.
    if (!hero || !obstaclemodel::arises(hero->getPositionX(), getPositionX(), AriseRange)) return;
    playAnimArise();
    hasArisen = true;
    if (ObstacleType == obstaclemodel::kLightning) GameUtils::playEffect("thunder.mp3");
}

// A lightning strikes in one of three ways.
void ObstacleBase::playAnimArise() {
    if (!armature) return;
    static const char* const strikes[] = {"attack-1", "attack-2", "attack-3"};
    // The index must stay within 0 to 2, the bounds of strikes; every type but the lightning takes
    // entry 0, "attack-1".
    int strike = ObstacleType == obstaclemodel::kLightning ? ToolsUtil::getRandomInt(0, 2) : 0;
    armature->getAnimation()->play(strikes[strike]);
}

void ObstacleBase::getRemoved() {
    // The list or the parent may hold the last reference, so this one keeps the object alive until
    // both removals are done.
    tern::RefPtr<ObstacleBase> keep(this);
    gameLayer->getObstacles()->removeObject(this);
    removeFromParent();
}

void ObstacleBase::describe(tern::NodeDescription& description) const {
    tern::Node::describe(description);
    description.kind = "ObstacleBase";
    description.extra["obstacle_type"] = static_cast<double>(ObstacleType);
    description.extra["arisen"] = hasArisen;
}
