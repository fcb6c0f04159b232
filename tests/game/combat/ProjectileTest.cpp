// Projectiles in a run: darts, automatic-attack shots and enemy shots flying across the layer, leaving
// the screen, striking actors (the latest in the list first) and each other, and breaking when parried.
#include <gtest/gtest.h>

#include <string>

#include "engine/armature/Armature.h"
#include "engine/sprites/Sprite.h"
#include "game/actors/EnemyBullet.h"
#include "game/actors/PlayerAutoBullet.h"
#include "game/actors/PlayerBullet.h"
#include "tests/game/combat/CombatTestEnv.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Projectiles : public CombatTestEnv {
protected:
    void SetUp() override {
        CombatTestEnv::SetUp();
        startStill();
    }

    // Thrown and listed as its maker does.
    template <typename Bullet>
    Bullet* throwAt(Bullet* bullet, tern::Array* list, float x, float y = kGroundY) {
        EXPECT_NE(bullet, nullptr);
        if (!bullet) return nullptr;
        bullet->setPosition(x, y);
        list->addObject(bullet);
        game_->addChild(bullet, BulletBase::kBulletZ);
        return bullet;
    }
    PlayerBullet* dartAt(float x, float y = kGroundY) {
        return throwAt(PlayerBullet::nodeWithTheGame(game_), game_->getPlayerBullets(), x, y);
    }
    EnemyBullet* shotAt(int id, float x, float y = kGroundY) {
        return throwAt(EnemyBullet::nodeWithTheGame(game_, id), game_->getEnemyBullets(), x, y);
    }
    // Bursts of the hero's projectiles breaking enemy shots, with the movement each plays.
    std::vector<std::string> bursts() const {
        std::vector<std::string> out;
        for (tern::Node* child : game_->getChildren()) {
            auto* armature = dynamic_cast<tern::Armature*>(child);
            if (armature && armature->getName() == "tq-hit")
                out.push_back(armature->getAnimation()->getCurrentMovementID());
        }
        return out;
    }
};

struct FlightCase {
    const char* what;
    int kind;  // 0 dart, 1 automatic shot, 2 enemy shot
    float layerX;
    float x;
    bool removed;
};

// Each frame a projectile first checks where it is on screen (layer x plus its own), then moves.
TEST_F(Projectiles, ProjectilesFlyTheirWayAndGoWhenTheyLeaveTheScreen) {
    const FlightCase cases[] = {
        {"dart on screen", 0, 0, 400, false},
        {"dart at the right edge", 0, 0, 800, false},
        {"dart past the right edge", 0, 0, 801, true},
        {"dart past the edge of a scrolled layer", 0, -500, 1301, true},
        {"automatic shot past the right edge", 1, 0, 801, true},
        {"enemy shot coming in from the right", 2, 0, 900, false},
        {"enemy shot at the left edge", 2, 0, 0, false},
        {"enemy shot past the left edge", 2, 0, -1, true},
        {"enemy shot past the left edge of a scrolled layer", 2, -500, 499, true},
    };
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.what);
        game_->setPositionX(c.layerX);
        hero_->setPositionY(2000);  // out of every shot's way
        BulletBase* bullet = nullptr;
        tern::Array* list = game_->getPlayerBullets();
        if (c.kind == 0) bullet = dartAt(c.x);
        if (c.kind == 1) bullet = throwAt(PlayerAutoBullet::nodeWithTheGame(game_), list, c.x);
        if (c.kind == 2) bullet = shotAt(1, c.x), list = game_->getEnemyBullets();
        ASSERT_NE(bullet, nullptr);
        tern::RefPtr<BulletBase> keep(bullet);
        tern::testing::runFrames(1);
        EXPECT_EQ(bullet->isRemoved(), c.removed);
        EXPECT_EQ(list->containsObject(bullet), !c.removed);
        EXPECT_EQ(isChildOf(bullet, game_), !c.removed);
        float speed = c.kind == 2 ? -300 : 1000 + hero_->getXSpeed();
        EXPECT_NEAR(bullet->getPositionX(), c.removed ? c.x : c.x + speed * kFrame, 1e-3);
        if (!c.removed) bullet->getRemoved();
    }
}

// The dart's speed is fixed by the hero's step at the throw, whatever the hero does later.
TEST_F(Projectiles, ADartKeepsTheSpeedOfItsThrow) {
    hero_->setXSpeed(5.5f);
    PlayerBullet* dart = dartAt(100, 2000);
    hero_->setXSpeed(20);
    EXPECT_FLOAT_EQ(dart->getBulletSpeed(), 1005.5f);
    EXPECT_FLOAT_EQ(dart->getDirection().x, 1);
    tern::testing::runFrames(6);
    EXPECT_NEAR(dart->getPositionX(), 100 + 6 * 1005.5f * kFrame, 1e-2);
    EXPECT_FLOAT_EQ(PlayerAutoBullet::nodeWithTheGame(game_)->getBulletBox().size.width, 80);
}

// Steered towards its target's height, an automatic shot keeps its horizontal flight meanwhile.
TEST_F(Projectiles, ASteeredAutomaticShotClimbsWhileItFliesOn) {
    hero_->setXSpeed(0);
    auto* shot = throwAt(PlayerAutoBullet::nodeWithTheGame(game_), game_->getPlayerBullets(), 100, 100);
    ASSERT_NE(shot, nullptr);
    shot->steerBy(90, 0.4f);
    struct Step {
        int frames;
        float x;
        float y;
    };
    const Step steps[] = {
        {12, 100 + 1000 * 0.2f, 145}, {12, 100 + 1000 * 0.4f, 190}, {12, 100 + 1000 * 0.6f, 190}};
    for (const Step& s : steps) {
        tern::testing::runFrames(s.frames);
        EXPECT_NEAR(shot->getPositionX(), s.x, 0.05f);
        EXPECT_NEAR(shot->getPositionY(), s.y, 0.05f);
    }
    shot->getRemoved();
}

// Two enemies on one dart: only the later in the enemy list is struck, and the dart is spent.
TEST_F(Projectiles, ADartStrikesOnlyTheLatestEnemyItTouches) {
    auto* first = addEnemy<CloseEnemy>(0, 600);
    auto* second = addEnemy<CloseEnemy>(2, 610);
    ASSERT_TRUE(first && second);
    tern::RefPtr<CloseEnemy> keepSecond(second);
    PlayerBullet* dart = dartAt(590);
    tern::RefPtr<BulletBase> keep(dart);
    tern::testing::runFrames(1);
    EXPECT_TRUE(second->getIsDead());
    EXPECT_FALSE(first->getIsDead());
    EXPECT_FALSE(first->getIsHurt());
    EXPECT_TRUE(dart->isRemoved());
    EXPECT_EQ(game_->getPlayerBullets()->count(), 0u);
    EXPECT_TRUE(game_->getEnemyArr()->containsObject(first));
    EXPECT_FALSE(game_->getEnemyArr()->containsObject(second));
}

// A shot meeting a dart: both vanish, the shot breaks with its burst and the hero's break sound, and
// nobody is struck.
TEST_F(Projectiles, AnEnemyShotMeetingADartBreaksAndTakesTheDartWithIt) {
    struct Case {
        int shotId;
        const char* burst;
    };
    for (const Case& c : {Case{1, "bullet-hit"}, Case{3, "bullet-hit"}, Case{4, "lightball-hit"}}) {
        SCOPED_TRACE(c.shotId);
        auto* enemy = addEnemy<CloseEnemy>(0, 1400);
        ASSERT_NE(enemy, nullptr);
        enemy->setPositionY(3000);  // nowhere near either projectile
        audio().clearCalls();
        PlayerBullet* dart = dartAt(600);
        EnemyBullet* shot = shotAt(c.shotId, 610);
        tern::RefPtr<BulletBase> keepDart(dart), keepShot(shot);
        tern::testing::runFrames(1);
        EXPECT_TRUE(dart->isRemoved());
        EXPECT_TRUE(shot->isRemoved());
        EXPECT_EQ(game_->getPlayerBullets()->count(), 0u);
        EXPECT_EQ(game_->getEnemyBullets()->count(), 0u);
        EXPECT_FALSE(isChildOf(dart, game_));
        EXPECT_FALSE(isChildOf(shot, game_));
        EXPECT_EQ(bursts(), std::vector<std::string>{c.burst});
        EXPECT_EQ(soundCount("bullet_break_" + std::to_string(hero_->getRoleId()) + ".mp3"), 1u);
        EXPECT_FALSE(enemy->getIsHurt());
        // The burst clears itself away when it has played.
        tern::testing::runFrames(20);
        EXPECT_TRUE(bursts().empty());
        enemy->getRemoved();
    }
}

// The sword's parry breaks the shot the same way, with nothing else to take along.
TEST_F(Projectiles, AParriedShotBreaks) {
    EnemyBullet* shot = shotAt(1, 500, 2000);
    tern::RefPtr<BulletBase> keep(shot);
    audio().clearCalls();
    shot->doHitBullet(nullptr);
    EXPECT_TRUE(shot->isRemoved());
    EXPECT_EQ(game_->getEnemyBullets()->count(), 0u);
    EXPECT_EQ(bursts(), std::vector<std::string>{"bullet-hit"});
    EXPECT_EQ(soundCount("bullet_break_" + std::to_string(hero_->getRoleId()) + ".mp3"), 1u);
}

// A shot that touches the hero is spent on it; the projectiles of the hero never strike the hero.
TEST_F(Projectiles, AnEnemyShotIsSpentOnTheHeroAndADartFliesThroughIt) {
    hero_->setPosition(500, kGroundY);
    PlayerBullet* dart = dartAt(495);
    EnemyBullet* shot = shotAt(3, 505, kGroundY + 200);
    tern::RefPtr<BulletBase> keepDart(dart), keepShot(shot);
    tern::testing::runFrames(1);
    EXPECT_FALSE(dart->isRemoved());
    EXPECT_FALSE(shot->isRemoved());
    shot->setPositionY(kGroundY);
    tern::testing::runFrames(1);
    EXPECT_TRUE(shot->isRemoved());
    EXPECT_EQ(game_->getEnemyBullets()->count(), 0u);
    EXPECT_TRUE(bursts().empty()) << "striking the hero is no break";
    dart->getRemoved();
}

// The boss takes no point from the enemy rule, and the hero's hit shows on the boss's head.
TEST_F(Projectiles, TheHerosHitOnTheBossShowsOnItsHead) {
    auto* boss = addEnemy<CloseEnemy>(4, 600);
    auto* enemy = addEnemy<CloseEnemy>(0, 700);
    ASSERT_TRUE(boss && enemy);
    boss->setRoleHitBox(tern::Rect(-60, 20, 80, 60));
    tern::Point onBoss = BulletBase::getHeroHitPoint(boss);
    EXPECT_FLOAT_EQ(onBoss.x, 600 - 20 + 10);
    EXPECT_FLOAT_EQ(onBoss.y, kGroundY + 50 - 10);
    tern::Point onEnemy = BulletBase::getHeroHitPoint(enemy);
    EXPECT_FLOAT_EQ(onEnemy.x, 700);
    EXPECT_FLOAT_EQ(onEnemy.y, kGroundY);
    PlayerBullet* dart = dartAt(585, kGroundY + 40);
    tern::RefPtr<BulletBase> keep(dart);
    tern::testing::runFrames(1);
    EXPECT_TRUE(dart->isRemoved());
    EXPECT_TRUE(boss->getIsHurt());
    EXPECT_EQ(boss->getRoleHP(), 15);
}

TEST_F(Projectiles, OnlyTheShootingEnemiesHaveAShot) {
    const int ids[] = {0, 2, 5, -1};
    for (int id : ids) EXPECT_EQ(EnemyBullet::nodeWithTheGame(game_, id), nullptr) << id;
    EnemyBullet* ball = EnemyBullet::nodeWithTheGame(game_, 4);
    ASSERT_NE(ball, nullptr);
    EXPECT_FLOAT_EQ(ball->getPicture()->getScaleX(), 0.4f);
    EXPECT_NEAR(ball->getBulletBox().size.width, ball->getPicture()->getContentSize().width * 0.4f, 1e-3);
    EXPECT_EQ(BulletBase::nodeWithTheGame(nullptr), nullptr);
}

}  // namespace
