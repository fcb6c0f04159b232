// The hero's fighting in a run on the pack's armatures: the attack button and its cooldown, what a swing
// hits (or throws instead), the perfect window's edges, kills with their score, popup and combo, missed
// enemies, darts, the sprint that kills what it passes, and the hero's projectiles striking enemies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/UserDataManager.h"
#include "engine/armature/Armature.h"
#include "engine/input/MenuItem.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "game/actors/EnemyBullet.h"
#include "game/actors/PlayerAutoBullet.h"
#include "game/actors/PlayerBullet.h"
#include "tests/game/combat/CombatTestEnv.h"
#include "ui/run/EffectLayer.h"

namespace {

using attackmodel::KillMeans;

constexpr float kHeroX = 300;
// The window of the melee rows with the hero's boxes: 145 to 195 points between the two centres.
constexpr float kWindowNear = 145;
constexpr float kWindowFar = 195;
// The sword's 200 points ahead meet a 40-wide body up to 220 points away.
constexpr float kSwordReach = 220;

class HeroAttackTest : public CombatTestEnv {
protected:
    // The flash of a perfect hit plays over the whole screen, in the effects layer.
    bool screenFlashed() const {
        for (tern::Node* child : game_->getEffectLayer()->getChildren()) {
            auto* armature = dynamic_cast<tern::Armature*>(child);
            if (armature && movementOf(armature) == "crit-light") return true;
        }
        return false;
    }
    void start(int randomBonus = GameScene::kNoRandomBonus) {
        UserDataManager::sharedUserDataManager()->setRandomId(randomBonus);
        startStill(false, kHeroX);
        audio().clearCalls();
    }

    CloseEnemy* enemyAhead(float distance, int row = 0) {
        return addEnemy<CloseEnemy>(row, kHeroX + distance);
    }
    // The boss row with a body the sword would reach, as the boss's head box gives it.
    CloseEnemy* bossAhead(float distance) {
        CloseEnemy* boss = enemyAhead(distance, EnemyBase::kBossId);
        if (boss) boss->setRoleHitBox(tern::Rect(-20, -50, 40, 100));
        return boss;
    }

    // The hit bursts on the run layer, by movement, with where they play.
    struct Burst {
        std::string movement;
        tern::Point at;
    };
    std::vector<Burst> bursts() const {
        std::vector<Burst> out;
        for (tern::Node* child : game_->getChildren()) {
            auto* armature = dynamic_cast<tern::Armature*>(child);
            if (armature && armature->getName() == "tq-hit")
                out.push_back({movementOf(armature), armature->getPosition()});
        }
        return out;
    }
    // The subtitles on the run layer, by frame.
    std::vector<std::string> subtitles() const {
        std::vector<std::string> out;
        for (tern::Node* child : game_->getChildren()) {
            auto* sprite = dynamic_cast<tern::Sprite*>(child);
            if (!sprite) continue;
            tern::NodeDescription d;
            sprite->describe(d);
            const std::string& frame = std::get<std::string>(d.extra["frame"]);
            if (frame.rfind("subtitle_", 0) == 0) out.push_back(frame);
        }
        return out;
    }
    std::vector<tern::LabelBMFont*> scorePopups() const {
        std::vector<tern::LabelBMFont*> out;
        for (tern::Node* child : hero_->getChildren())
            if (auto* label = dynamic_cast<tern::LabelBMFont*>(child)) out.push_back(label);
        return out;
    }
    size_t swingSounds() const { return soundCount("attack_" + std::to_string(hero_->getRoleId()) + ".mp3"); }
    bool isSwinging() const {
        std::string m = movementOf(hero_);
        return m == "attack-1" || m == "attack-2" || m == "attack-3";
    }
    int killsBy(KillMeans means) const { return hero_->getAttackTally().killsBy(means); }
    HudLayer* hud() const { return scene_->getHudLayer(); }
};

struct ReachCase {
    const char* what;
    int row;
    float distance;  // enemy x minus hero x
    float dy;        // enemy y minus hero y
    int result;
};

// Perfect strictly inside the window; a hero exactly on either end of it lands a general hit, and so
// does one whose sword only touches the body.
TEST_F(HeroAttackTest, APerfectHitLiesStrictlyInsideTheWindowAndTheSwordReachesItsBoxEdges) {
    start();
    const ReachCase cases[] = {
        {"on the near end", 0, kWindowNear, 0, 1},
        {"just inside the near end", 0, kWindowNear + 0.5f, 0, 2},
        {"in the middle", 2, 170, 0, 2},
        {"just inside the far end", 2, kWindowFar - 0.5f, 0, 2},
        {"on the far end", 0, kWindowFar, 0, 1},
        {"sword touching the body", 0, kSwordReach, 0, 1},
        {"just out of reach", 0, kSwordReach + 0.5f, 0, 0},
        {"close by", 0, 40, 0, 1},
        {"overlapping from behind", 0, -20, 0, 1},
        {"behind, out of reach", 0, -21, 0, 0},
        {"in the window but above the sword", 0, 170, 201, 0},
        {"ranged, window near end", 1, 115, 0, 1},
        {"ranged, window inside", 3, 140, 0, 2},
        {"ranged, window far end", 1, 165, 0, 1},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyBase* enemy = c.row == 1 || c.row == 3
                               ? static_cast<EnemyBase*>(addEnemy<RemoteEnemy>(c.row, kHeroX + c.distance))
                               : static_cast<EnemyBase*>(enemyAhead(c.distance, c.row));
        ASSERT_NE(enemy, nullptr);
        enemy->setPositionY(kGroundY + c.dy);
        EXPECT_EQ(hero_->isAttWithEnemy(enemy), c.result);
        enemy->getRemoved();
    }
}

struct SwingCase {
    const char* what;
    float enemyAt;  // distance ahead; 0 for nobody
    bool boss;
    int darts;
    bool killed;
    bool perfectSwing;
    const char* burst;     // prefix of the hit burst's movement; null for none
    const char* subtitle;  // null for none
    int dartsAfter;
    size_t dartsFlying;
    int score;
};

// One press: the latest enemy in reach is struck (a dart is thrown only with nobody in reach), the
// boss is never struck by the sword, and a swing at the air still swings with its sound.
TEST_F(HeroAttackTest, ASwingStrikesTheEnemyInReachOrThrowsADartWhenNobodyIs) {
    const SwingCase cases[] = {
        {"perfect hit, darts carried", 170, false, 3, true, true, "perfect-hit-", "subtitle_perfect.png", 3,
         0, 400},
        {"general hit, darts carried", 100, false, 3, true, false, "general-hit", "subtitle_good.png", 3, 0,
         100},
        {"nobody in reach, darts carried", 300, false, 3, false, false, nullptr, nullptr, 2, 1, 0},
        {"nobody in reach, no darts", 300, false, 0, false, false, nullptr, nullptr, 0, 0, 0},
        {"nobody at all, no darts", 0, false, 0, false, false, nullptr, nullptr, 0, 0, 0},
        {"only the boss in reach", 170, true, 2, false, false, nullptr, nullptr, 1, 1, 0},
    };
    for (const SwingCase& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        hero_->setDartCount(c.darts);
        EnemyBase* enemy = nullptr;
        if (c.enemyAt != 0) enemy = c.boss ? bossAhead(c.enemyAt) : enemyAhead(c.enemyAt);
        tern::RefPtr<EnemyBase> keep(enemy);
        hero_->onAttackEvent();
        EXPECT_FLOAT_EQ(hero_->getAttCD(), 0.3f);
        EXPECT_TRUE(hero_->getIsPlayAtt());
        if (c.perfectSwing) {
            EXPECT_EQ(movementOf(hero_), "prefect-attack");
        } else {
            EXPECT_TRUE(isSwinging()) << movementOf(hero_);
        }
        EXPECT_EQ(soundCount("perfect_attack.mp3"), c.perfectSwing ? 1u : 0u);
        EXPECT_EQ(screenFlashed(), c.perfectSwing) << "a perfect swing flashes over the screen";
        // A perfect swing has its own sound and the hero's swing sound comes with its hit on the enemy.
        EXPECT_EQ(swingSounds(), 1u);
        if (enemy) {
            EXPECT_EQ(enemy->getIsDead(), c.killed);
            EXPECT_EQ(game_->getEnemyArr()->containsObject(enemy), !c.killed);
        }
        if (c.boss) {
            EXPECT_EQ(enemy->getRoleHP(), 15);
        }
        std::vector<Burst> hits = bursts();
        ASSERT_EQ(hits.size(), c.burst ? 1u : 0u);
        if (c.burst) {
            EXPECT_EQ(hits[0].movement.rfind(c.burst, 0), 0u) << hits[0].movement;
            float rise = c.perfectSwing ? 0 : 40;
            EXPECT_EQ(hits[0].at, tern::Point(kHeroX + c.enemyAt, kGroundY + rise));
        }
        EXPECT_EQ(subtitles(),
                  c.subtitle ? std::vector<std::string>{c.subtitle} : std::vector<std::string>{});
        EXPECT_EQ(hero_->getDartCount(), c.dartsAfter);
        ASSERT_EQ(game_->getPlayerBullets()->count(), c.dartsFlying);
        if (c.dartsFlying) {
            EXPECT_EQ(hud()->getDartLabel()->getString(), "X" + std::to_string(c.dartsAfter));
            auto* dart = game_->getPlayerBullets()->at<BulletBase>(0);
            EXPECT_NE(dynamic_cast<PlayerBullet*>(dart), nullptr);
            EXPECT_EQ(dart->getPosition(), hero_->getPosition());
            EXPECT_EQ(dart->getZOrder(), BulletBase::kBulletZ);
            EXPECT_TRUE(isChildOf(dart, game_));
        }
        EXPECT_EQ(hero_->getTotalScore(), c.score);
        EXPECT_EQ(hero_->getAttackTally().perfectHits, c.perfectSwing ? 1 : 0);
        EXPECT_EQ(killsBy(KillMeans::Sword), c.killed ? 1 : 0);
        tern::Director::destroyInstance();
    }
}

// A finger on the attack half of the screen swings the sword, as the HUD's attack button does.
TEST_F(HeroAttackTest, ATouchOnTheAttackHalfSwings) {
    start();
    CloseEnemy* enemy = enemyAhead(100);
    ASSERT_NE(enemy, nullptr);
    tern::TouchDispatcher& touches = tern::Director::getInstance()->getTouchDispatcher();
    const float attackX = hud()->getBtnAttack()->getPositionX() > 400 ? 600 : 200;
    touches.touchesBegan(1, tern::Point(attackX, 240));
    touches.touchesEnded(1, tern::Point(attackX, 240));
    EXPECT_TRUE(enemy->getIsDead());
    EXPECT_EQ(swingSounds(), 1u);
}

// Two enemies in reach: only the later in the list is struck, the earlier waits for the next swing.
TEST_F(HeroAttackTest, OneEnemyFallsPerSwingTheLatestInTheListFirst) {
    start();
    CloseEnemy* first = enemyAhead(100);
    CloseEnemy* second = enemyAhead(170);
    ASSERT_TRUE(first && second);
    tern::RefPtr<CloseEnemy> keep(second);
    hero_->onAttackEvent();
    EXPECT_TRUE(second->getIsDead());
    EXPECT_FALSE(first->getIsDead());
    EXPECT_FALSE(first->getIsHurt());
    hero_->updateAttCD(0.3f);
    hero_->onAttackEvent();
    EXPECT_TRUE(first->getIsDead());
    EXPECT_EQ(hero_->getAttackTally().totalKills(), 2);
}

struct PressCase {
    const char* what;
    float elapsed;  // seconds of cooldown between the presses
    bool dead;
    bool sprinting;
    size_t swings;
};

// A press within 0.3 s of the last swing does nothing at all; so does one while dead or sprinting.
TEST_F(HeroAttackTest, APressWithinTheCooldownOrWhileDeadOrSprintingDoesNothing) {
    const PressCase cases[] = {
        {"at once", 0, false, false, 1},          {"after 0.1 s", 0.1f, false, false, 1},
        {"after 0.29 s", 0.29f, false, false, 1}, {"after 0.3 s", 0.3f, false, false, 2},
        {"after 0.5 s", 0.5f, false, false, 2},   {"dead", 0.5f, true, false, 1},
        {"sprinting", 0.5f, false, true, 1},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        hero_->onAttackEvent();
        ASSERT_EQ(swingSounds(), 1u);
        hero_->updateAttCD(c.elapsed);
        EXPECT_FLOAT_EQ(hero_->getAttCD(), std::max(0.0f, 0.3f - c.elapsed));
        if (c.dead) hero_->setIsDead(true);
        if (c.sprinting) hero_->setSpecialEffects(Player::Sprint, 1, 5);
        hero_->onAttackEvent();
        EXPECT_EQ(swingSounds(), c.swings);
        EXPECT_FLOAT_EQ(hero_->getAttCD(), c.swings == 2 ? 0.3f : std::max(0.0f, 0.3f - c.elapsed));
        tern::Director::destroyInstance();
    }
}

// The sword parries the latest enemy shot it meets, one per swing; a shot out of its box flies on.
TEST_F(HeroAttackTest, ASwingParriesOneShotInItsReach) {
    start();
    auto shotAt = [&](float x, float y) {
        EnemyBullet* shot = EnemyBullet::nodeWithTheGame(game_, 1);
        shot->setPosition(x, y);
        game_->getEnemyBullets()->addObject(shot);
        game_->addChild(shot, BulletBase::kBulletZ);
        return tern::RefPtr<EnemyBullet>(shot);
    };
    auto near = shotAt(kHeroX + 100, kGroundY);
    auto later = shotAt(kHeroX + 150, kGroundY);
    auto high = shotAt(kHeroX + 100, kGroundY + 300);
    hero_->onAttackEvent();
    EXPECT_TRUE(later->isRemoved());
    EXPECT_FALSE(near->isRemoved());
    EXPECT_FALSE(high->isRemoved());
    hero_->updateAttCD(0.3f);
    hero_->onAttackEvent();
    EXPECT_TRUE(near->isRemoved());
    EXPECT_FALSE(high->isRemoved());
    EXPECT_EQ(hero_->getTotalScore(), 0) << "a parry is no kill";
}

struct BonusCase {
    int bonus;
    int perfect;
    const char* text;
    int score;
};

// The score bonuses multiply every kill and show in the popup; the popup, yellow and tiny, grows to full
// size upright on the hero, whichever way up the hero runs, and goes.
TEST_F(HeroAttackTest, AKillScoresItsBaseTimesTheBonusAndShowsItInAPopup) {
    const BonusCase cases[] = {
        {GameScene::kNoRandomBonus, 1, "+400", 400},
        {5, 1, "+400 x 2", 800},
        {107, 1, "+400 x 3", 1200},
        {107, 0, "+100 x 3", 300},
        {4, 1, "+400", 400},
    };
    for (const BonusCase& c : cases) {
        for (float flip : {1.0f, -1.0f}) {
            SCOPED_TRACE(std::string(c.text) + (flip < 0 ? " on a ceiling" : ""));
            start(c.bonus);
            ASSERT_EQ(scene_->getRandomId(), c.bonus);
            hero_->setScaleY(flip);
            EnemyBase* enemy = enemyAhead(c.perfect ? 170 : 100);
            ASSERT_NE(enemy, nullptr);
            hero_->onAttackEvent();
            EXPECT_EQ(hero_->getTotalScore(), c.score);
            EXPECT_EQ(hud()->getScoreLabel()->getString(), std::to_string(c.score));
            std::vector<tern::LabelBMFont*> popups = scorePopups();
            ASSERT_EQ(popups.size(), 1u);
            tern::LabelBMFont* popup = popups[0];
            EXPECT_EQ(popup->getString(), c.text);
            std::string packed = c.text;
            packed.erase(std::remove(packed.begin(), packed.end(), ' '), packed.end());
            if (packed != c.text) {
                auto* tight = tern::LabelBMFont::create(packed, "fonts/tarnovek_number_font.fnt");
                EXPECT_GT(popup->getContentSize().width, tight->getContentSize().width)
                    << "the font has a space";
            }
            EXPECT_EQ(popup->getColor(), tern::Color3B(255, 255, 0));
            EXPECT_EQ(popup->getZOrder(), 2);
            EXPECT_FLOAT_EQ(popup->getScaleX(), 0.1f);
            EXPECT_FLOAT_EQ(popup->getScaleY(), 0.1f * flip);
            tern::Point at = popup->getPosition();
            EXPECT_TRUE(at.x >= 90 && at.x <= 100 && at.x == static_cast<int>(at.x)) << at.x;
            EXPECT_TRUE(at.y >= -40 && at.y <= 40 && at.y == static_cast<int>(at.y)) << at.y;
            tern::RefPtr<tern::LabelBMFont> keep(popup);
            tern::testing::runFrames(12);
            EXPECT_NEAR(popup->getPositionX(), at.x + 20, 1e-3);
            EXPECT_NEAR(popup->getPositionY(), at.y + 20, 1e-3);
            EXPECT_GT(popup->getScaleY() * flip, 0.1f);
            tern::testing::runFrames(23);
            EXPECT_NEAR(popup->getScaleX(), 1, 0.05f);
            EXPECT_NEAR(popup->getScaleY(), flip, 0.05f);
            tern::testing::runFrames(2);
            EXPECT_EQ(popup->getParent(), nullptr);
            tern::Director::destroyInstance();
        }
    }
}

TEST_F(HeroAttackTest, TheBossKillScoresFiveThousandAndLeavesTheCombo) {
    start(5);
    hero_->setComboCount(3);
    hero_->doKillEnemy(1, 0);
    EXPECT_EQ(hero_->getTotalScore(), 10000);
    EXPECT_EQ(hero_->getComboCount(), 3);
    EXPECT_EQ(scorePopups().at(0)->getString(), "+5000 x 2");
}

struct ComboCase {
    const char* what;
    int combo;
    int maxCombo;
};

// Perfect kills build the combo; a general sword kill, a kill by dart and an enemy left behind reset it,
// and the best of the run stays.
TEST_F(HeroAttackTest, TheComboResetsOnAGeneralKillADartKillOrAMissAndTheBestStays) {
    const ComboCase cases[] = {
        {"general sword kill", 0, 5},   {"dart kill", 0, 5},        {"enemy left behind", 0, 5},
        {"enemy just 50 behind", 5, 5}, {"boss left behind", 0, 5}, {"perfect kill", 6, 6},
    };
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        for (int i = 0; i < 5; ++i) {
            ASSERT_NE(enemyAhead(170), nullptr);
            hero_->onAttackEvent();
            hero_->updateAttCD(0.3f);
        }
        ASSERT_EQ(hero_->getComboCount(), 5);
        EXPECT_EQ(soundCount("attack_combo.mp3"), 4u) << "from the second in a row on";
        std::string event = c.what;
        if (event == "general sword kill") {
            enemyAhead(100);
            hero_->onAttackEvent();
        } else if (event == "dart kill") {
            enemyAhead(300);
            hero_->setDartCount(1);
            hero_->onAttackEvent();
            tern::testing::runFrames(20);
            EXPECT_EQ(killsBy(KillMeans::Dart), 1);
        } else if (event == "enemy left behind") {
            enemyAhead(-51);
            hero_->checkAttCombo();
        } else if (event == "enemy just 50 behind") {
            enemyAhead(-50);
            hero_->checkAttCombo();
        } else if (event == "boss left behind") {
            bossAhead(-60);
            hero_->checkAttCombo();
        } else {
            enemyAhead(170);
            hero_->onAttackEvent();
        }
        EXPECT_EQ(hero_->getComboCount(), c.combo);
        EXPECT_EQ(hero_->getMaxComboCount(), c.maxCombo);
        tern::Director::destroyInstance();
    }
}

// An enemy left behind is marked once, with its subtitle above it, and breaks the combo once.
TEST_F(HeroAttackTest, AnEnemyLeftBehindIsMissedOnce) {
    start();
    EnemyBase* behind = enemyAhead(-80);
    EnemyBase* ahead = enemyAhead(300);
    ASSERT_TRUE(behind && ahead);
    hero_->checkAttCombo();
    EXPECT_TRUE(behind->getIsMiss());
    EXPECT_FALSE(ahead->getIsMiss());
    EXPECT_EQ(subtitles(), std::vector<std::string>{"subtitle_miss.png"});
    hero_->setComboCount(2);
    hero_->checkAttCombo();
    EXPECT_EQ(hero_->getComboCount(), 2) << "an enemy already missed breaks nothing more";
    EXPECT_EQ(subtitles().size(), 1u);
}

struct DartCase {
    int start;
    int delta;
    int after;
};

TEST_F(HeroAttackTest, TheDartCountStaysBetweenNoneAndTen) {
    start();
    const DartCase cases[] = {{0, -1, 0}, {0, 5, 5},  {8, 5, 10},  {10, 1, 10},
                              {3, -2, 1}, {1, -5, 0}, {10, -10, 0}};
    for (const DartCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.delta));
        hero_->setDartCount(c.start);
        hero_->changeRoleDartCount(c.delta);
        EXPECT_EQ(hero_->getDartCount(), c.after);
        EXPECT_EQ(hud()->getDartLabel()->getString(), "X" + std::to_string(c.after));
    }
}

// While sprinting with its attack on, every enemy but the boss short of 400 points ahead dies in the
// same update, each a perfect kill; without the sprint's attack nobody does.
TEST_F(HeroAttackTest, TheSprintKillsEveryEnemyWithinItsReachButTheBoss) {
    for (bool attack : {true, false}) {
        SCOPED_TRACE(attack ? "sprint attack on" : "sprint attack off");
        start();
        hero_->setSpecialEffects(Player::Sprint, 1, 5);
        hero_->setSpecialEffects(Player::SprintAttack, attack ? 1 : 0, attack ? 5 : 0);
        EnemyBase* nearly = enemyAhead(399.5f);
        EnemyBase* edge = enemyAhead(400);
        EnemyBase* passed = enemyAhead(-100);
        EnemyBase* boss = bossAhead(100);
        tern::RefPtr<EnemyBase> keep[] = {nearly, edge, passed, boss};
        hero_->checkSprintAttWithEnemy();
        EXPECT_EQ(nearly->getIsDead(), attack);
        EXPECT_EQ(passed->getIsDead(), attack);
        EXPECT_FALSE(edge->getIsDead());
        EXPECT_FALSE(boss->getIsHurt());
        EXPECT_EQ(killsBy(KillMeans::Sprint), attack ? 2 : 0);
        EXPECT_EQ(hero_->getComboCount(), attack ? 2 : 0);
        EXPECT_EQ(hero_->getTotalScore(), attack ? 800 : 0);
        EXPECT_EQ(bursts().size(), attack ? 2u : 0u);
        EXPECT_EQ(game_->getEnemyArr()->count(), attack ? 2u : 4u);
        tern::Director::destroyInstance();
    }
}

// The hero's own update runs the sprint's kills and the check for enemies left behind.
TEST_F(HeroAttackTest, TheHerosUpdateKillsWhatTheSprintReachesAndMissesWhatItLeavesBehind) {
    start();
    EnemyBase* behind = enemyAhead(-100);
    EnemyBase* ahead = enemyAhead(300);
    ASSERT_TRUE(behind && ahead);
    tern::RefPtr<EnemyBase> keep(ahead);
    hero_->resumeSchedulerAndActions();
    tern::testing::runFrames(1);
    EXPECT_TRUE(behind->getIsMiss());
    EXPECT_FALSE(ahead->getIsDead());
    hero_->setSpecialEffects(Player::Sprint, 1, 5);
    hero_->setSpecialEffects(Player::SprintAttack, 1, 5);
    tern::testing::runFrames(1);
    EXPECT_TRUE(ahead->getIsDead());
    EXPECT_EQ(killsBy(KillMeans::Sprint), 2);
}

struct ProjectileKillCase {
    const char* what;
    bool automatic;
    bool boss;
};

// A projectile of the hero striking an enemy is a general hit on it and a general kill; on the boss
// it is a hit on its head and no kill.
TEST_F(HeroAttackTest, TheHerosProjectilesScoreGeneralKillsButNotOnTheBoss) {
    const ProjectileKillCase cases[] = {
        {"dart", false, false},
        {"automatic shot", true, false},
        {"dart on the boss", false, true},
        {"automatic shot on the boss", true, true},
    };
    for (const ProjectileKillCase& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        hero_->setComboCount(3);
        EnemyBase* enemy = c.boss ? bossAhead(400) : enemyAhead(400);
        tern::RefPtr<EnemyBase> keep(enemy);
        BulletBase* shot = c.automatic ? static_cast<BulletBase*>(PlayerAutoBullet::nodeWithTheGame(game_))
                                       : static_cast<BulletBase*>(PlayerBullet::nodeWithTheGame(game_));
        ASSERT_NE(shot, nullptr);
        shot->setPosition(kHeroX + 390, kGroundY);
        game_->getPlayerBullets()->addObject(shot);
        game_->addChild(shot, BulletBase::kBulletZ);
        tern::testing::runFrames(1);
        EXPECT_TRUE(enemy->getIsHurt());
        EXPECT_EQ(enemy->getIsDead(), !c.boss);
        EXPECT_EQ(hero_->getTotalScore(), c.boss ? 0 : 100);
        EXPECT_EQ(hero_->getComboCount(), c.boss ? 3 : 0);
        EXPECT_EQ(killsBy(c.automatic ? KillMeans::Auto : KillMeans::Dart), c.boss ? 0 : 1);
        std::vector<Burst> hits = bursts();
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].movement, "general-hit");
        tern::Point p = BulletBase::getHeroHitPoint(enemy);
        EXPECT_EQ(hits[0].at, tern::Point(p.x, p.y + 40));
        EXPECT_EQ(subtitles(), std::vector<std::string>{"subtitle_good.png"});
        tern::Director::destroyInstance();
    }
}

// A dart and an enemy shot that meet both break, and that is no kill.
TEST_F(HeroAttackTest, ADartMeetingAShotScoresNothing) {
    start();
    auto* dart = PlayerBullet::nodeWithTheGame(game_);
    auto* shot = EnemyBullet::nodeWithTheGame(game_, 3);
    ASSERT_TRUE(dart && shot);
    dart->setPosition(600, kGroundY);
    shot->setPosition(610, kGroundY);
    game_->getPlayerBullets()->addObject(dart);
    game_->getEnemyBullets()->addObject(shot);
    game_->addChild(dart, BulletBase::kBulletZ);
    game_->addChild(shot, BulletBase::kBulletZ);
    tern::testing::runFrames(1);
    EXPECT_TRUE(game_->getPlayerBullets()->empty());
    EXPECT_TRUE(game_->getEnemyBullets()->empty());
    EXPECT_EQ(hero_->getTotalScore(), 0);
    EXPECT_EQ(hero_->getAttackTally().totalKills(), 0);
    EXPECT_TRUE(scorePopups().empty());
}

}  // namespace
