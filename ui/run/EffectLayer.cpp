#include "ui/run/EffectLayer.h"

#include "engine/actions/IntervalActions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"

EffectLayer* EffectLayer::nodeWithTheGame(GameScene* scene) {
    return tern::createObject<EffectLayer>(scene);
}

bool EffectLayer::init(GameScene* scene) {
    if (!tern::Layer::init()) return false;
    gameScene = scene;
    return true;
}

// The white veil hides the world while the scenery is swapped behind it.
void EffectLayer::showChangeSceneryAnim(float fadeIn, float hold, float fadeOut) {
    if (!flash) {
        flash = tern::LayerColor::create(tern::Color4B(255, 255, 255, 0));
        addChild(flash, 3);
    }
    flash->stopAllActions();
    flash->setOpacity(0);
    flash->runAction(tern::Sequence::create(tern::FadeIn::create(fadeIn), tern::DelayTime::create(hold),
                                            tern::FadeOut::create(fadeOut)));
}

void EffectLayer::showMist() {
    if (!mist) {
        tern::ArmatureDataManager::getInstance()->addArmatureFileInfo(
            "armature/mist.pvr.ccz", "armature/mist.plist", "armature/mist.xml");
        mist = tern::Armature::create("mist");
        if (!mist) return;
        mist->getAnimation()->connectMovementEvent(this);
        mist->setPosition(400, 320);
        addChild(mist, 1);
    }
    mist->getAnimation()->play("in");
}

void EffectLayer::showMist(float seconds) {
    showMist();
    scheduleOnce(&EffectLayer::hideMist, seconds);
}

void EffectLayer::hideMist(float) {
    if (mist) mist->getAnimation()->play("out");
}

void EffectLayer::onMovementEvent(tern::Armature* armature, tern::MovementEventType type,
                                  const std::string& movementID) {
    if (type != tern::MovementEventType::COMPLETE) return;
    if (movementID == "in") armature->getAnimation()->play("stand");
}

void EffectLayer::describe(tern::NodeDescription& description) const {
    tern::Layer::describe(description);
    description.kind = "EffectLayer";
}
