/*
 * Runs the hero's attacks against the layer's enemy and projectile lists and keeps the cooldown,
 * combo, score, darts and kill tally they change. A swing looks for an enemy first, throws a dart
 * if none is in reach, and then tries to parry a shot. Sword and sprint blows pass through kill,
 * which updates score and combo, and then through countKill, which needs the enemy to be dead
 * already. The automatic attack is a timed tick on the hero that fires shots until its time runs
 * out. Reach, scoring and limits come from attackmodel, while sounds, popups and HUD updates are
 * issued here.
 */
#include "game/actors/HeroAttack.h"

#include <algorithm>
#include <string>

#include "data/GameUtils.h"
#include "data/ParamManager.h"
#include "data/ToolsUtil.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/armature/Armature.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/text/LabelBMFont.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/RunEffects.h"
#include "game/RunView.h"
#include "game/actors/EnemyBase.h"
#include "game/actors/Player.h"
#include "game/actors/PlayerAutoBullet.h"
#include "game/actors/PlayerBullet.h"
#include "platform/InventoryService.h"

using attackmodel::Hit;
using attackmodel::KillMeans;

namespace {

constexpr int kHitEffectZ = 4;
constexpr int kScoreZ = 2;
constexpr float kSubtitleRise = 80;
constexpr float kGeneralHitRise = 40;
constexpr float kScoreScale = 0.1f;
const char* const kScoreFont = "fonts/tarnovek_number_font.fnt";
const char* const kSkillGood = "itemid_good_skill_0";

// The enemy at a place of a list walked from its end; null for an entry that is not an enemy. A null
// entry ends the walk.
EnemyBase* enemyAt(tern::Array* list, size_t i, bool& end) {
    // An index beyond the count is treated like a null entry, so a walk ends cleanly if a blow has
    // shortened the list: with one entry left, index 1 sets end.
    tern::Ref* entry = i < list->count() ? list->objectAtIndex(i) : nullptr;
    end = entry == nullptr;
    return dynamic_cast<EnemyBase*>(entry);
}

tern::Point above(const tern::Point& p, float dy) {
    return tern::Point(p.x, p.y + dy);
}

}  // namespace

int HeroAttack::Tally::totalKills() const {
    int n = 0;
    for (int k : kills) n += k;
    return n;
}

// The hero must already belong to a layer, because the pointer is dereferenced without a check.
GameLayer& HeroAttack::layer() const {
    return *hero_.getGameLayer();
}

void HeroAttack::press() {
    // The cooldown is compared with exactly 0, which works because updateCooldown clamps it there.
    if (hero_.getIsDead() || hero_.getSpecialEffect(Player::Sprint).active || cooldown_ != 0) return;
    hero_.doAttack();
}

void HeroAttack::swing() {
    // The cooldown starts whether or not the sword meets anything.
    cooldown_ = attackmodel::kCooldown;
    checkEnemies();
    checkBullets();
}

void HeroAttack::updateCooldown(float dt) {
    if (cooldown_ == 0) return;
    // With 0.01 s left and a step of 0.016 s the result is 0, not -0.006; a negative rest would
    // keep press blocked.
    cooldown_ = std::max(0.0f, cooldown_ - dt);
}

// Both boxes go through getActualRect so that they can be compared with each other. The two x
// positions and the enemy's perfect rectangle let the model tell a perfect hit from a general one.
Hit HeroAttack::hitTest(const EnemyBase& enemy) const {
    tern::Rect sword = GameUtils::getActualRect(&hero_, hero_.getRoleAttBox());
    tern::Rect body = GameUtils::getActualRect(&enemy, enemy.getRoleHitBox());
    return attackmodel::hitOf(sword, body, hero_.getPositionX(), enemy.getPositionX(),
                              enemy.getPerfectRect());
}

// The latest enemy in reach takes the swing; only projectiles hurt the boss. With nobody in reach the
// sword swings at the air, and a carried dart flies instead.
void HeroAttack::checkEnemies() {
    tern::Array* enemies = layer().getEnemyArr();
    attackmodel::Swing swing = attackmodel::latestInReach(enemies->count(), [&](size_t i) {
        auto* enemy = dynamic_cast<EnemyBase*>(enemies->objectAtIndex(i));
        // The boss and entries that are not enemies report no hit, which is what lets the chosen
        // entry be cast statically below. With only the boss near, the swing counts as one at the
        // air and a carried dart flies.
        return enemy && enemy->getEnemyId() != EnemyBase::kBossId ? hitTest(*enemy) : attackmodel::kNoHit;
    });
    if (swing.index >= 0) {
        strike(static_cast<EnemyBase*>(enemies->objectAtIndex(swing.index)), swing.hit);
        return;
    }
    playAttack(kSwing, hero_.getPosition());
    if (darts_ > 0) throwDart();
}

void HeroAttack::strike(EnemyBase* enemy, Hit hit) {
    // Held until the end of the method: the enemy leaves the list before countKill reads it, and
    // the list may have held the last reference.
    tern::RefPtr<EnemyBase> keep(enemy);
    bool perfect = hit == attackmodel::kPerfectHit;
    if (perfect) ++tally_.perfectHits;
    playAttack(perfect ? kPerfectSwing : kSwing, hero_.getPosition());
    playAttack(perfect ? kPerfectHitShow : kGeneralHitShow, enemy->getPosition());
    kill(0, perfect ? 1 : 0);
    // Must come before countKill, which ignores an enemy that is not yet dead.
    enemy->doHurt(0);
    layer().getEnemyArr()->removeObject(enemy);
    countKill(enemy, KillMeans::Sword);
}

void HeroAttack::throwDart() {
    PlayerBullet* dart = PlayerBullet::nodeWithTheGame(&layer());
    if (!dart) {
        tern::log(tern::LogLevel::Warning, "hero: no dart could be made; the dart is kept");
        return;
    }
    dart->setPosition(hero_.getPosition());
    layer().getPlayerBullets()->addObject(dart);
    layer().addChild(dart, BulletBase::kBulletZ);
    // The dart is paid for last, once it is in the list and on the layer, so a failed creation
    // costs nothing.
    changeDarts(-1);
}

// The sword parries the latest enemy shot it meets, one per swing.
void HeroAttack::checkBullets() {
    tern::Rect sword = GameUtils::getActualRect(&hero_, hero_.getRoleAttBox());
    tern::Array* shots = layer().getEnemyBullets();
    for (size_t i = shots->count(); i-- > 0;) {
        tern::Ref* entry = shots->objectAtIndex(i);
        if (!entry) break;
        auto* shot = dynamic_cast<BulletBase*>(entry);
        if (!shot || !GameUtils::getActualRect(shot, shot->getBulletBox()).intersectsRect(sword)) continue;
        tern::RefPtr<BulletBase> keep(shot);
        // Null stands for the sword, which is no projectile, so an override of doHitBullet has to
        // accept it.
        shot->doHitBullet(nullptr);
        return;
    }
}

void HeroAttack::playAttack(int kind, const tern::Point& point) {
    // Raised before the check for death, so a dead hero gets the flag but no animation, sound or
    // effect. The point matters to the two hit shows; the swings ignore it.
    hero_.setIsPlayAtt(true);
    if (hero_.getIsDead()) return;
    switch (kind) {
        case kSwing:
            hero_.playAnimAttack();
            playRoleSound();
            break;
        case kPerfectSwing:
            hero_.playAnimPerfectAttack();
            if (RunEffects* effects = layer().getEffectLayer()) effects->showPerfectEffect();
            GameUtils::playEffect("perfect_attack.mp3");
            break;
        case kPerfectHitShow: {
            // A roll of 2 plays "perfect-hit-2".
            std::string movement = "perfect-hit-" + std::to_string(ToolsUtil::getRandomInt(1, 3));
            showHitEffect(point, movement.c_str());
            layer().showSubtitle(2, above(point, kSubtitleRise));
            playRoleSound();
            break;
        }
        case kGeneralHitShow:
            showHitEffect(above(point, kGeneralHitRise), "general-hit");
            layer().showSubtitle(1, above(point, kSubtitleRise));
            break;
        default:
            break;
    }
}

// The hero removes the burst when it has played.
void HeroAttack::showHitEffect(const tern::Point& at, const char* movement) {
    tern::Armature* burst = tern::Armature::create("tq-hit");
    if (!burst) return;
    burst->setAnchorPoint(tern::Point(0.5f, 0.5f));
    burst->setPosition(at);
    layer().addChild(burst, kHitEffectZ);
    burst->getAnimation()->connectMovementEvent(&hero_);
    burst->getAnimation()->play(movement);
}

void HeroAttack::playRoleSound() const {
    GameUtils::playEffect("attack_" + std::to_string(hero_.getRoleId()) + ".mp3");
}

// Adds the score and moves the combo as the model's rule for this kind and perfection says; it
// touches neither the enemy nor the tally. A base of 10 with a multiplier of 2 adds 20 to the
// score, while the popup reads "+10 x 2".
void HeroAttack::kill(int kind, int perfect) {
    attackmodel::KillRule rule = attackmodel::killRule(kind, perfect);
    if (rule.combo == attackmodel::Combo::Reset) changeCombo(0);
    if (rule.combo == attackmodel::Combo::Add) changeCombo(1);
    GameScene* scene = layer().getGameScene();
    int m = attackmodel::scoreMultiplier(scene ? scene->getRandomId() : GameScene::kNoRandomBonus);
    score_ += rule.base * m;
    showScore(rule.base, m);
    if (RunView* hud = hero_.getHudLayer()) hud->updateScore(score_);
}

// The popup is the hero's child; its vertical scale follows the hero's, so that it reads upright on a
// hero running upside down along a ceiling.
void HeroAttack::showScore(int base, int multiplier) {
    std::string text = "+" + std::to_string(base);
    if (multiplier != 1) text += " x " + std::to_string(multiplier);
    tern::LabelBMFont* label = tern::LabelBMFont::create(text, kScoreFont);
    if (!label) return;
    float flip = hero_.getScaleY();
    label->setColor(tern::Color3B(255, 255, 0));
    label->setScaleX(kScoreScale);
    label->setScaleY(kScoreScale * flip);
    label->setPosition(static_cast<float>(ToolsUtil::getRandomInt(90, 100)),
                       static_cast<float>(ToolsUtil::getRandomInt(-40, 40)));
    hero_.addChild(label, kScoreZ);
    // The move ends after 0.2 s but the growth takes 0.6 s, so the label removes itself after 0.6
    // s. On a flipped hero, with a vertical scale of -1, it grows from -0.1 to -1, and the two
    // signs cancel.
    label->runAction(
        tern::Sequence::create(tern::Spawn::create(tern::MoveBy::create(0.2f, tern::Point(20, 20)),
                                                   tern::ScaleTo::create(0.6f, 1, flip)),
                               tern::RemoveSelf::create()));
}

void HeroAttack::changeCombo(int delta) {
    if (delta == 0) {
        combo_ = 0;
        return;
    }
    combo_ += delta;
    // The best combo is raised here and survives a reset: three kills, a miss and one more kill
    // leave a combo of 1 and a best of 3.
    maxCombo_ = std::max(maxCombo_, combo_);
    // The first kill of a combo is silent; the sound starts with the second.
    if (combo_ > 1) GameUtils::playEffect("attack_combo.mp3");
}

// An enemy the hero has run past unbeaten breaks the combo, the boss as much as any other.
void HeroAttack::checkMissed() {
    tern::Array* enemies = layer().getEnemyArr();
    float heroX = hero_.getPositionX();
    bool marked = false;
    bool end = false;
    for (size_t i = enemies->count(); i-- > 0;) {
        EnemyBase* enemy = enemyAt(enemies, i, end);
        if (end) break;
        if (!enemy || enemy->getIsMiss() || !attackmodel::isMissed(heroX, enemy->getPositionX())) continue;
        // The mark makes an enemy count as missed once, however many updates it stays behind the
        // hero.
        enemy->setIsMiss(true);
        layer().showSubtitle(0, above(enemy->getPosition(), kSubtitleRise));
        marked = true;
    }
    // Several enemies missed in one update show a subtitle each but reset the combo once.
    if (marked) changeCombo(0);
}

void HeroAttack::changeDarts(int delta) {
    darts_ = attackmodel::clampDarts(darts_ + delta);
    // The HUD gets the count after clamping, not the sum asked for.
    if (RunView* hud = hero_.getHudLayer()) hud->updateDartCount(darts_);
}

bool HeroAttack::inSprintReach(const EnemyBase& enemy) const {
    // This is a separate effect from Sprint, and checkSprint needs both to be active before
    // anything dies.
    return hero_.getSpecialEffect(Player::SprintAttack).active &&
           attackmodel::inSprintReach(hero_.getPositionX(), enemy.getPositionX());
}

// Everything in the sprint's reach but the boss dies in the same update, each a perfect kill.
void HeroAttack::checkSprint() {
    if (!hero_.getSpecialEffect(Player::Sprint).active) return;
    tern::Array* enemies = layer().getEnemyArr();
    bool end = false;
    // Walking from the end lets the current enemy be removed without shifting the entries still to
    // be visited.
    for (size_t i = enemies->count(); i-- > 0;) {
        EnemyBase* enemy = enemyAt(enemies, i, end);
        if (end) break;
        if (!enemy || enemy->getEnemyId() == EnemyBase::kBossId || !inSprintReach(*enemy)) continue;
        tern::RefPtr<EnemyBase> keep(enemy);
        playAttack(kPerfectHitShow, enemy->getPosition());
        enemy->doHurt(0);
        enemies->removeObject(enemy);
        // Scores as a perfect kill but leaves the tally's perfectHits alone, which counts the
        // sword's perfect hits.
        kill(0, 1);
        countKill(enemy, KillMeans::Sprint);
    }
}

void HeroAttack::startAuto() {
    int level = InventoryService::getInstance()->getItemBalance(kSkillGood);
    // The owned amount of the skill item serves as its level and sets how long the attack lasts.
    autoTime_ = ParamManager::getSkillTime(level);
    hero_.schedule(&Player::autoAttEnemy, attackmodel::kAutoPeriod);
    hero_.playAnimAngerStart();
}

// The tick keeps its period while nobody is in reach; it only fires when someone is.
void HeroAttack::autoTick(float dt) {
    if (autoTime_ <= 0) return;
    autoTime_ -= dt;
    // Sprinting holds back the shot but not the clock, so time spent sprinting is lost to the
    // automatic attack. The tick that uses up the time still fires before the attack stops.
    if (!hero_.getSpecialEffect(Player::Sprint).active) fireAutoShot();
    if (autoTime_ <= 0) stopAuto();
}

void HeroAttack::fireAutoShot() {
    tern::Array* enemies = layer().getEnemyArr();
    float heroX = hero_.getPositionX();
    bool end = false;
    for (size_t i = enemies->count(); i-- > 0;) {
        EnemyBase* enemy = enemyAt(enemies, i, end);
        if (end) break;
        if (!enemy || !attackmodel::inAutoReach(heroX, enemy->getPositionX())) continue;
        PlayerAutoBullet* shot = PlayerAutoBullet::nodeWithTheGame(&layer());
        // Gives up for this tick; the next one tries again while time remains.
        if (!shot) return;
        shot->setPosition(hero_.getPosition());
        float target = enemy->getPositionY();
        if (enemy->getEnemyId() == EnemyBase::kBossId) target += attackmodel::kBossAimRise;
        // The shot must already be at the hero's position, since the steering is a height
        // difference: from 200 to an enemy at 260 it is 60 upwards.
        shot->steerBy(target - shot->getPositionY(), attackmodel::kAutoPeriod);
        layer().getPlayerBullets()->addObject(shot);
        layer().addChild(shot, BulletBase::kBulletZ);
        // One shot a tick, at the latest enemy in reach.
        return;
    }
}

// The mana is drained, which ends the anger. An automatic attack started without full mana (the
// tutorial opens the skill button by its lesson) has no anger to end, so its fire is put out here.
void HeroAttack::stopAuto() {
    // Cleared first, so isAutoRunning is already false during the calls below and a further tick
    // would return at once.
    autoTime_ = 0;
    hero_.unschedule(&Player::autoAttEnemy);
    hero_.changeRoleMP(-hero_.getMaxMP());
    hero_.playAnimAngerEnd();
}

void HeroAttack::countKill(const RoleBase* enemy, KillMeans means) {
    auto* foe = dynamic_cast<const EnemyBase*>(enemy);
    // A projectile may hurt an enemy without killing it, so the kill is counted by the enemy's
    // state, not by the hit. A null or a role that is not an enemy also ends here.
    if (!foe || foe->getEnemyId() == EnemyBase::kBossId || !foe->getIsDead()) return;
    ++tally_.kills[static_cast<int>(means)];
}
