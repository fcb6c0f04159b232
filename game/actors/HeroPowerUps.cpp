#include "game/actors/HeroPowerUps.h"

#include "data/GameUtils.h"
#include "data/ParamManager.h"
#include "engine/actions/IntervalActions.h"
#include "game/GameLayer.h"
#include "game/actors/Player.h"

namespace {

constexpr float kSprintHeight = 350;
constexpr float kSprintRise = 0.5f;
constexpr float kSprintInvincibleExtra = 1.5f;
constexpr unsigned kNoSound = static_cast<unsigned>(-1);

}  // namespace

float HeroPowerUps::itemDuration(int type) const {
    int role = hero_.getRoleId(), level = hero_.getPlayerLevel();
    switch (type) {
        case 32:
            return ParamManager::getRoleSpintTime(role, level);
        case 34:
            return ParamManager::getRoleMagnetTime(role, level);
        case 35:
            return ParamManager::getRoleIvbTime(role, level);
        default:
            return 0;
    }
}

void HeroPowerUps::release(int type, float duration) {
    float d = duration != 0 ? duration : itemDuration(type);
    GameUtils::playEffect("get_props.mp3");
    if (type == kSprintItem) {
        startSprint(d);
    } else if (type == kShieldItem) {
        protected_ = true;
        hero_.playAnimProtect();
    }
}

// The hero rises to sprint height and flies straight, upright, through everything ahead.
void HeroPowerUps::startSprint(float seconds) {
    hero_.setScaleY(1);
    hero_.runAction(tern::MoveBy::create(kSprintRise, tern::Point(0, kSprintHeight - hero_.getPositionY())));
    set(Sprint, 1, seconds);
    set(Magnet, 1, seconds);
    set(SprintAttack, 1, seconds);
    set(Invincible, 1, seconds + kSprintInvincibleExtra);
    hero_.playAnimSprint();
    hero_.getMotion().startSprint();
    if (sprintSoundId_ == kNoSound) sprintSoundId_ = GameUtils::playEffect("sprint.mp3", true);
}

void HeroPowerUps::set(int slot, int active, float seconds) {
    if (slot < 0 || slot >= kSlotCount) return;
    effects_[slot].active = active;
    effects_[slot].remaining = seconds;
}

void HeroPowerUps::clear() {
    for (int slot = 0; slot < kSlotCount; ++slot) set(slot, 0, 0);
}

void HeroPowerUps::update(float dt) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        TimedEffect& effect = effects_[slot];
        if (!effect.active) continue;
        effect.remaining -= dt;
        if (effect.remaining > 0) continue;
        effect.active = 0;
        effect.remaining = 0;
        onExpired(slot);
    }
}

void HeroPowerUps::onExpired(int slot) {
    if (slot != Sprint) return;
    hero_.getGameLayer()->addProtectMap();
    if (sprintSoundId_ != kNoSound) GameUtils::stopEffect(sprintSoundId_);
    sprintSoundId_ = kNoSound;
}
