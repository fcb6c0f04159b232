/*
 * Plays animated effects and a white veil over a run, each as a child node of this layer. The
 * perfect, mist and veil nodes are built on first use, kept in fields and played again on later
 * calls, while a prop burst is built on each call and kept in no field. The mist and the bursts
 * report to onMovementEvent, which carries the mist from "in" to "stand" and takes a finished
 * burst off the layer.
 */
#include "ui/run/EffectLayer.h"

#include "data/ToolsUtil.h"
#include "engine/actions/IntervalActions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "game/GameScene.h"

namespace {

// A higher z draws later, so the veil at 3 covers the flashes at 2, and those cover the mist at 1.
constexpr int kMistZ = 1;
constexpr int kFlashZ = 2;
constexpr int kVeilZ = 3;
const tern::Point kPerfectAt(400, 240);
const tern::Point kPropsAt(745, 162);

tern::Armature* createArmature(const std::string& name) {
    // The files have to be registered under the name before create can look it up.
    tern::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "armature/" + name + ".pvr.ccz", "armature/" + name + ".plist", "armature/" + name + ".xml");
    return tern::Armature::create(name);
}

// The middle of the armature's content on the point.
void centreAt(tern::Armature* armature, const tern::Point& p) {
    // With an offset of (30, 20), a target of (400, 240) gives the position (370, 220).
    tern::Point offset = ToolsUtil::getNodeOffset(armature, tern::Point(0.5f, 0.5f));
    armature->setPosition(tern::Point(p.x - offset.x, p.y - offset.y));
}

}  // namespace

EffectLayer* EffectLayer::nodeWithTheGame(GameScene* scene) {
    return tern::createObject<EffectLayer>(scene);
}

EffectLayer* EffectLayer::of(const GameScene* scene) {
    return scene ? dynamic_cast<EffectLayer*>(scene->getEffectNode()) : nullptr;
}

bool EffectLayer::init(GameScene* scene) {
    if (!tern::Layer::init()) return false;
    gameScene = scene;
    return true;
}

void EffectLayer::showPerfectEffect() {
    if (!perfect) {
        perfect = createArmature("screen-effects");
        // The field stays null after a failure, so the next call tries to build it again.
        if (!perfect) return;
        centreAt(perfect, kPerfectAt);
        addChild(perfect, kFlashZ);
    }
    perfect->getAnimation()->play("crit-light");
}

void EffectLayer::showPropAnim() {
    tern::Armature* burst = createArmature("props");
    if (!burst) return;
    // Without this connection the end of the movement would go unheard and the burst would stay on
    // the layer.
    burst->getAnimation()->connectMovementEvent(this);
    centreAt(burst, kPropsAt);
    addChild(burst, kFlashZ);
    burst->getAnimation()->play("props");
}

// The white veil hides the world while the scenery is swapped behind it.
void EffectLayer::showChangeSceneryAnim(float fadeIn, float hold, float fadeOut) {
    if (!flash) {
        flash = tern::LayerColor::create(tern::Color4B(255, 255, 255, 0));
        addChild(flash, kVeilZ);
    }
    // A fade still running would fight the new one over the opacity, so it is stopped and the veil
    // starts again from clear.
    flash->stopAllActions();
    flash->setOpacity(0);
    flash->runAction(tern::Sequence::create(tern::FadeIn::create(fadeIn), tern::DelayTime::create(hold),
                                            tern::FadeOut::create(fadeOut)));
}

void EffectLayer::showMist() {
    if (!mist) {
        mist = createArmature("mist");
        if (!mist) return;
        mist->getAnimation()->connectMovementEvent(this);
        mist->setPosition(400, 320);
        addChild(mist, kMistZ);
    }
    mist->getAnimation()->play("in");
}

// A new mist before the last one has gone rolls out that long after the new call.
void EffectLayer::showMist(float seconds) {
    showMist();
    // Calls of 5 seconds at time 0 and again at time 3 roll the mist out at 8, not at 5.
    unschedule(&EffectLayer::hideMist);
    scheduleOnce(&EffectLayer::hideMist, seconds);
}

void EffectLayer::hideMist(float) {
    // The armature stays a child after "out", ready for the next showMist.
    if (mist) mist->getAnimation()->play("out");
}

void EffectLayer::onMovementEvent(tern::Armature* armature, tern::MovementEventType type,
                                  const std::string& movementID) {
    if (type != tern::MovementEventType::COMPLETE) return;
    if (movementID == "in") {
        armature->getAnimation()->play("stand");
    } else if (movementID == "props") {
        armature->removeFromParent();
    }
}

void EffectLayer::describe(tern::NodeDescription& description) const {
    tern::Layer::describe(description);
    description.kind = "EffectLayer";
}
