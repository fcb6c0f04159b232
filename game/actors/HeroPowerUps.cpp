/*
 * Turns an item type into its sound, animation and effect, and runs the hero's timed effects down.
 * Timed effects live in slots that set fills and update counts down, with onExpired doing the
 * clean-up when one runs out; clear empties the slots without that step. The shield is a plain
 * flag outside the slots and has no timer. A sprint fills all four slots at once and also takes
 * over the hero's movement.
 */
#include "game/actors/HeroPowerUps.h"

#include <algorithm>
#include <cstdio>

#include "data/GameUtils.h"
#include "data/ParamManager.h"
#include "engine/actions/IntervalActions.h"
#include "game/GameLayer.h"
#include "game/actors/Player.h"
#include "game/model/PickupModel.h"
#include "ui/run/HudLayer.h"

namespace {

constexpr float kSprintHeight = 350;
constexpr float kSprintRise = 0.5f;
// Invincibility outlasts the sprint by this much, so a sprint of 5 seconds protects for 6.5 and
// covers the drop that follows it.
constexpr float kSprintInvincibleExtra = 1.5f;
constexpr int kLiftTag = 1;

}  // namespace

// The timed types depend on the hero's role and level. Every other type gives 0, among them the
// shield (33), which ignores its duration.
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
    // Zero means "use the item's own time", so a caller cannot ask for an effect of zero length
    // here.
    float d = duration != 0 ? duration : itemDuration(type);
    hero_.playAnimGetItem(type);
    playPickupSound(type);
    applyEffect(type, d);
}

void HeroPowerUps::playPickupSound(int type) {
    char name[32];
    if (type == pickupmodel::kHeart) {
        GameUtils::playEffect("get_heart.mp3");
    } else if (type == pickupmodel::kManaStone) {
        GameUtils::playEffect("get_gold.mp3");
    } else if (pickupmodel::isCoin(type)) {
        // The file number is the type less 10, so type 12 would play get_gold_2.mp3. The buffer
        // holds the name for any int.
        std::snprintf(name, sizeof name, "get_gold_%d.mp3", type - 10);
        GameUtils::playEffect(name);
    } else if (pickupmodel::isBadge(type)) {
        GameUtils::playEffect("get_badge.mp3");
    } else {
        GameUtils::playEffect("get_props.mp3");
    }
}

// Types without an effect only sound.
void HeroPowerUps::applyEffect(int type, float seconds) {
    if (type == pickupmodel::kHeart) {
        hero_.changeRoleHP(1);
    } else if (type == pickupmodel::kManaStone) {
        hero_.changeRoleMP(1);
    } else if (type == pickupmodel::kDarts) {
        hero_.changeRoleDartCount(pickupmodel::kDartsPerPack);
    } else if (pickupmodel::isCoin(type)) {
        // Each coin or badge feeds one point of mana whatever its score; only the score depends on
        // the type.
        hero_.changeRoleMP(1);
        addScore(ParamManager::getGoldScore(type));
    } else if (pickupmodel::isBadge(type)) {
        hero_.changeRoleMP(1);
        int points = ParamManager::getBadgeScore(type);
        addScore(points);
        hero_.playAnimScore(points, 1);
    } else if (type == kSprintItem) {
        startSprint(seconds);
    } else if (type == kShieldItem) {
        // The flag stays up until dropShield, and the seconds are not used.
        protected_ = true;
        hero_.playAnimProtect();
    } else if (type == pickupmodel::kMagnet) {
        set(Magnet, 1, seconds);
        hero_.playAnimMagnet();
    } else if (type == pickupmodel::kInvincible) {
        // A shorter invincibility never cuts a longer one short.
        float left = effects_[Invincible].active ? effects_[Invincible].remaining : 0;
        set(Invincible, 1, std::max(seconds, left));
        hero_.playAnimInvincible();
    }
}

void HeroPowerUps::addScore(int points) {
    hero_.setTotalScore(hero_.getTotalScore() + points);
    if (HudLayer* hud = hero_.getHudLayer()) hud->updateScore(hero_.getTotalScore());
}

// The hero rises to sprint height and flies straight, upright, through everything ahead.
void HeroPowerUps::startSprint(float seconds) {
    // A hero on a ceiling is drawn upside down with a y scale of -1, so it is turned back before
    // it flies.
    hero_.setScaleY(1);
    // The rise to sprint height moves the hero's y; its x keeps pace with the world meanwhile.
    hero_.stopActionByTag(kLiftTag);
    // The distance is measured from the present height: from 110 the hero rises by 240, from 400
    // it sinks by 50. An earlier lift has to be stopped first, or both would add up and miss the
    // sprint height.
    hero_.runAction(tern::MoveBy::create(kSprintRise, tern::Point(0, kSprintHeight - hero_.getPositionY())))
        ->setTag(kLiftTag);
    set(Sprint, 1, seconds);
    set(Magnet, 1, seconds);
    set(SprintAttack, 1, seconds);
    set(Invincible, 1, seconds + kSprintInvincibleExtra);
    hero_.playAnimSprint();
    hero_.getMotion().startSprint();
    // The looping sound is started only when none is held. A second loop would overwrite the id,
    // and the first could no longer be stopped.
    if (sprintSoundId_ == kNoSound) sprintSoundId_ = GameUtils::playEffect("sprint.mp3", true);
}

void HeroPowerUps::set(int slot, int active, float seconds) {
    if (slot < 0 || slot >= kSlotCount) return;
    effects_[slot].active = active;
    effects_[slot].remaining = seconds;
}

// Every effect ends without its expiry (no safety floor): the looping sprint sound stops and the
// magnet's and invincibility's glows go with their slots.
void HeroPowerUps::clear() {
    // The shield flag is left as it is; only the four timed slots are emptied.
    for (int slot = 0; slot < kSlotCount; ++slot) set(slot, 0, 0);
    hero_.stopActionByTag(kLiftTag);
    if (sprintSoundId_ != kNoSound) GameUtils::stopEffect(sprintSoundId_);
    sprintSoundId_ = kNoSound;
    hero_.stopAnimMagnet();
    hero_.stopAnimInvincible();
}

void HeroPowerUps::update(float dt) {
    // Sprint comes first in slot order. The magnet and the sprint attack started with it have the
    // same time and end in the same update, unless they were set again since.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        TimedEffect& effect = effects_[slot];
        if (!effect.active) continue;
        effect.remaining -= dt;
        if (effect.remaining > 0) continue;
        // The slot is emptied before the clean-up, so code called from onExpired already sees the
        // effect as over.
        effect.active = 0;
        effect.remaining = 0;
        onExpired(slot);
    }
}

void HeroPowerUps::onExpired(int slot) {
    switch (slot) {
        case Sprint:
            // The floor is laid in the very update in which the sprint ends, as the hero then
            // falls from sprint height. This is done only here, so ending a sprint through clear
            // lays none.
            hero_.getGameLayer()->addProtectMap();
            if (sprintSoundId_ != kNoSound) GameUtils::stopEffect(sprintSoundId_);
            sprintSoundId_ = kNoSound;
            break;
        case Magnet:
            hero_.stopAnimMagnet();
            break;
        case Invincible:
            hero_.stopAnimInvincible();
            break;
        default:
            break;
    }
}
