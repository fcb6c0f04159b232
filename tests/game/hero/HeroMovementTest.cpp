// The hero's movement on a hand-made course: speed with distance, gravity per update, the run
// states and their entry actions, the terrain probes and their resolution, and the landing animations.
#include <gtest/gtest.h>

#include <cmath>

#include "data/ParamManager.h"
#include "engine/armature/Armature.h"
#include "engine/sprites/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/model/HeroModel.h"
#include "tests/game/run/RunTestEnv.h"

namespace {

using heromodel::kFrame;
// The balance table's base run step and gravity, as the hero model reads them.
const float kStep = heromodel::Tuning().runStep;
// Positive although it pulls down: a falling hero's y speed counts downwards, so it grows by
// gravity times time while y shrinks.
const float kGravity = heromodel::Tuning().gravity;
// Standing on the course's ground (top 100): the feet are 45 below the position.
constexpr float kGroundY = 145;

// Each test starts its own run and swaps the terrain for the course, so bare coordinates in the
// tests are points on it: ground top at 100, a ceiling with its underside at 300, a wall with its
// left edge at 1000. Moving those rectangles in the map means recomputing the numbers here.
class HeroMovement : public RunTestEnv {
protected:
    // The order matters: the base prepares the environment, the search path is in place before the
    // run starts loading, and the course comes last because it needs game_.
    void SetUp() override {
        RunTestEnv::SetUp();
        tern::FileUtils::getInstance()->addSearchPath(RUNNER_TEST_FIXTURES "/hero");
        scene_ = startRun(false);
        game_ = scene_->getGameLayer();
        hero_ = game_->getHero();
        useCourse();
    }
    // FileUtils is a shared instance, so a path left in it would still be searched by tests that
    // run later in the same process.
    void TearDown() override {
        tern::FileUtils::getInstance()->clearSearchPaths();
        RunTestEnv::TearDown();
    }

    // The run's own terrain is replaced by the course's collision rectangles.
    void useCourse() {
        std::string tmx =
            tern::FileUtils::getInstance()->getStringFromFile(RUNNER_TEST_FIXTURES "/hero/maps/course.tmx");
        tern::TMXTiledMap* map = tern::TMXTiledMap::createWithXML(tmx, RUNNER_TEST_FIXTURES "/hero/maps");
        // A failed ASSERT returns from this helper alone, but it is a fatal failure within SetUp,
        // so gtest then skips the test body instead of running it on the wrong terrain.
        ASSERT_NE(map, nullptr);
        // The run's own rectangles go first; otherwise they would stay among the course's and the
        // hero could hit both.
        game_->removeAllCollObjs();
        for (tern::Ref* object : *map->objectGroupNamed("collision")->getObjects())
            game_->addCollObjs(static_cast<tern::Dictionary*>(object));
    }
    void useRects(std::initializer_list<tern::Rect> rects) { RunTestEnv::useRects(game_, rects); }
    void place(float x, float y, int state) {
        hero_->setPosition(x, y);
        hero_->setRunState(state);
    }
    // Hero updates alone, without the scroll.
    void updates(int n, float dt = kFrame) {
        // Calls the hero directly, so the layer stays where it is. Tests that need the scroll use
        // runFrames instead.
        for (int i = 0; i < n; ++i) hero_->update(dt);
    }
    // Names what the armature is playing at this moment, so read it right after the update under
    // test, before another movement takes over.
    std::string movement() const { return hero_->getArmature()->getAnimation()->getCurrentMovementID(); }

    GameScene* scene_ = nullptr;
    GameLayer* game_ = nullptr;
    Player* hero_ = nullptr;
};

struct FrameCase {
    float dt;
    // Equal to dt up to 1/30 s and held there for longer frames.
    float gravityTime;  // what the update integrates
};

// The horizontal step follows real time; gravity integrates at most 1/30 s per update.
TEST_F(HeroMovement, LongFramesMoveByRealTimeButGravityIntegratesAtMostAThirtiethOfASecond) {
    const FrameCase cases[] = {
        {kFrame, kFrame}, {1.0f / 30.0f, 1.0f / 30.0f}, {0.05f, 1.0f / 30.0f}, {0.1f, 1.0f / 30.0f}};
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.dt);
        place(700, kGroundY, Player::Run);
        hero_->update(c.dt);
        EXPECT_NEAR(hero_->getPositionX(), 700 + kStep * c.dt * 60, 1e-3);
        place(700, 400, Player::JumpDown);
        hero_->update(c.dt);
        // Constant acceleration from rest gives a speed of g*t and a drop of g*t*t/2. Adding the
        // new speed times t would drop the hero twice as far and fail here. At dt 0.1 the hero
        // runs six steps but falls for only 1/30 s.
        float t = c.gravityTime;
        EXPECT_NEAR(hero_->getYSpeed(), kGravity * t, 1e-2);
        EXPECT_NEAR(hero_->getPositionY(), 400 - 0.5f * kGravity * t * t, 1e-3);
        EXPECT_NEAR(hero_->getPositionX(), 700 + kStep * c.dt * 60, 1e-3);
    }
    // A 50 ms frame is three 1/60 s steps.
    place(700, kGroundY, Player::Run);
    hero_->update(0.05f);
    // The x speed is the distance covered in this update, not a rate per second, so it scales with
    // dt.
    EXPECT_NEAR(hero_->getXSpeed(), 3 * kStep, 1e-4);
}

struct SpeedCase {
    float x;
    int scenery;
    bool sprint;
    float expected;  // points in one 1/60 s update
};

TEST_F(HeroMovement, SpeedGrowsATenthEvery30000PointsUpToDoubleAndTheRewardMapSetsItsOwn) {
    // The factor is 1 plus a tenth for each full 30000 points: 299999 holds nine of them, giving
    // 1.9, and 900000 holds thirty but stays at 2. The rows with a fixed speed show no distance
    // factor, even at 300000.
    const SpeedCase cases[] = {
        {0, 0, false, kStep},
        {29999, 0, false, kStep},
        {30000, 0, false, kStep * 1.1f},
        {299999, 0, false, kStep * 1.9f},
        {300000, 0, false, kStep * 2},
        {900000, 0, false, kStep * 2},
        {0, 0, true, 1250.0f / 60.0f},
        {300000, 1, true, 850.0f / 60.0f},
        {300000, 2, false, 700.0f / 60.0f},
        {0, 3, false, 850.0f / 60.0f},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.x);
        game_->setSceneryState(c.scenery);
        // All rows share one hero, so sprint is switched off explicitly where a row does not want
        // it.
        hero_->setSpecialEffects(Player::Sprint, c.sprint ? 1 : 0, c.sprint ? 10 : 0);
        hero_->setPositionX(c.x);
        // Computes the speed without moving the hero, so x stays exactly on the threshold being
        // tested.
        hero_->updateXSpeed(kFrame);
        EXPECT_FLOAT_EQ(hero_->getXSpeed(), c.expected);
    }
}

TEST_F(HeroMovement, JumpIntoACeilingClingsUpsideDownThenDropsAndTwoJumpsFollow) {
    place(300, kGroundY, Player::Run);
    hero_->onJumpEvent();
    ASSERT_EQ(hero_->getRunState(), Player::JumpUp);
    EXPECT_EQ(hero_->getJumpNum(), 1);
    // The limit of 60 updates, one second of play, turns a missed ceiling into a failed assertion
    // instead of an endless loop.
    for (int i = 0; i < 60 && hero_->getRunState() == Player::JumpUp; ++i) hero_->update(kFrame);
    ASSERT_EQ(hero_->getRunState(), Player::RunHand);
    EXPECT_EQ(hero_->getJumpNum(), 0);
    EXPECT_FLOAT_EQ(hero_->getScaleY(), -1);
    // The head rests 0.1 inside the ceiling's bottom (300).
    EXPECT_NEAR(hero_->getPositionY() + 55, 300.1f, 1e-3);
    float x = hero_->getPositionX();
    updates(5);
    EXPECT_EQ(hero_->getRunState(), Player::RunHand);
    EXPECT_NEAR(hero_->getPositionX(), x + 5 * kStep, 1e-3);

    // Letting go of the ceiling is not counted as a jump, so both air jumps remain. The third
    // press after it changes nothing, as the count is already 2.
    hero_->onJumpEvent();
    EXPECT_EQ(hero_->getRunState(), Player::JumpDown);
    EXPECT_EQ(hero_->getJumpNum(), 0);
    EXPECT_FLOAT_EQ(hero_->getScaleY(), 1);
    hero_->onJumpEvent();
    hero_->onJumpEvent();
    EXPECT_EQ(hero_->getJumpNum(), 2);
    EXPECT_EQ(hero_->getRunState(), Player::JumpUp);
    hero_->onJumpEvent();
    EXPECT_EQ(hero_->getJumpNum(), 2);
}

TEST_F(HeroMovement, TheCeilingEndingDropsTheHero) {
    // At 245.1 the head is at 300.1, the height at which a jump into this ceiling comes to rest,
    // and four steps carry the hero past its end.
    place(590, 245.1f, Player::RunHand);
    updates(4);
    EXPECT_EQ(hero_->getRunState(), Player::JumpDown);
    EXPECT_FLOAT_EQ(hero_->getScaleY(), 1);
}

struct LandingCase {
    // With 0 the hero is dropped from y 300 without a jump; otherwise it takes off from the
    // ground.
    int jumps;
    const char* movement;
};

TEST_F(HeroMovement, LandingAfterASecondJumpRollsAndOtherwiseWalks) {
    const LandingCase cases[] = {{0, "walk"}, {1, "walk"}, {2, "down-roll"}};
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.jumps);
        place(650, c.jumps == 0 ? 300 : kGroundY, c.jumps == 0 ? Player::JumpDown : Player::Run);
        for (int j = 0; j < c.jumps; ++j) {
            hero_->onJumpEvent();
            // Five updates lift the hero off the ground, so the second press is an air jump and
            // not a new first one.
            updates(5);
        }
        for (int i = 0; i < 120 && hero_->getRunState() != Player::Run; ++i) hero_->update(kFrame);
        ASSERT_EQ(hero_->getRunState(), Player::Run);
        EXPECT_EQ(hero_->getJumpNum(), 0);
        EXPECT_EQ(movement(), c.movement);
        // Landing leaves the feet a tenth inside the ground, at 99.9, so the hero rests at 144.9.
        EXPECT_NEAR(hero_->getPositionY(), kGroundY - 0.1f, 1e-3);
    }
    EXPECT_GE(soundCalls("playEffect").size(), 3u);
}

TEST_F(HeroMovement, AFallingHeroAgainstAWallFallsStraightDown) {
    place(985, 300, Player::JumpDown);
    hero_->update(kFrame);
    float x = hero_->getPositionX();
    // The front is 20 ahead of the position: 980.1 puts it at 1000.1, a tenth inside the wall.
    EXPECT_NEAR(x, 980.1f, 1e-3);
    float y = hero_->getPositionY();
    for (int i = 0; i < 60 && hero_->getRunState() == Player::JumpDown; ++i) {
        hero_->update(kFrame);
        EXPECT_FLOAT_EQ(hero_->getPositionX(), x);
        // The update that lands may also correct y, so the strict drop is required only while the
        // hero is still falling.
        if (hero_->getRunState() == Player::JumpDown) {
            EXPECT_LT(hero_->getPositionY(), y);
        }
        y = hero_->getPositionY();
    }
    EXPECT_EQ(hero_->getRunState(), Player::Run);
}

TEST_F(HeroMovement, ABlockedHeroIsCarriedLeftByTheScrollAndJumpsFree) {
    game_->setPositionX(-750);
    // The front starts at 998, two points short of the wall, so the hero runs into it within the
    // first frames.
    place(978, kGroundY, Player::Run);
    tern::testing::runFrames(3);
    ASSERT_EQ(hero_->getRunState(), Player::Blocked);
    float heroX = hero_->getPositionX();
    float screenX = game_->getPositionX() + heroX;
    tern::testing::runFrames(10);
    EXPECT_FLOAT_EQ(hero_->getPositionX(), heroX);
    // Blocked, the hero keeps its place in the layer while the layer moves on by one run step a
    // frame, so its place on screen slips left by ten steps.
    EXPECT_NEAR(game_->getPositionX() + hero_->getPositionX(), screenX - 10 * kStep, 1e-2);
    hero_->onJumpEvent();
    EXPECT_EQ(hero_->getRunState(), Player::JumpUp);
    EXPECT_EQ(hero_->getJumpNum(), 1);
}

struct ProbeCase {
    const char* what;
    int direction;
    float x, y;
    // On a miss the position must come back unchanged; on a hit only the axis of the probed
    // direction moves.
    bool hits;
    float xAfter, yAfter;
};

// The rectangle is x 100-200, y 100-200; the hero's box is (-20, -45, 40, 100) from its position.
TEST_F(HeroMovement, ProbesIncludeTheEdgesAndLeaveThePointATenthInside) {
    // Head: 45 + 55 = 100 touches the bottom edge, and 45.1 leaves it at 100.1. Feet: 245 - 45 =
    // 200 touches the top, and a foot point 7 left of the position still reaches x 200 from 207
    // but not from 207.01. Front: 80 + 20 = 100, with its lowest point 12 below the position, so
    // 212 touches the top edge and 212.01 clears it.
    const ProbeCase cases[] = {
        {"head on the bottom edge", Player::kCollTop, 100, 45, true, 100, 45.1f},
        {"head inside", Player::kCollTop, 150, 65, true, 150, 45.1f},
        {"head just left", Player::kCollTop, 99.99f, 45, false, 99.99f, 45},
        {"foot on the top corner", Player::kCollBottom, 207, 245, true, 207, 244.9f},
        {"feet sunk in", Player::kCollBottom, 150, 235, true, 150, 244.9f},
        {"feet just right", Player::kCollBottom, 207.01f, 245, false, 207.01f, 245},
        {"back on the right edge", Player::kCollLeft, 220, 95, true, 219.9f, 95},
        {"back inside", Player::kCollLeft, 210, 120, true, 219.9f, 120},
        {"front on the left edge", Player::kCollRight, 80, 178, true, 80.1f, 178},
        {"knee on the top edge", Player::kCollRight, 90, 212, true, 80.1f, 212},
        {"front above", Player::kCollRight, 90, 212.01f, false, 90, 212.01f},
    };
    useRects({tern::Rect(100, 100, 100, 100)});
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The probe itself moves the hero when it hits, so each row sets the position afresh.
        hero_->setPosition(c.x, c.y);
        EXPECT_EQ(hero_->isCollWithCollObjects(c.direction), c.hits);
        EXPECT_NEAR(hero_->getPositionX(), c.xAfter, 1e-3);
        EXPECT_NEAR(hero_->getPositionY(), c.yAfter, 1e-3);
    }
    useRects({});
    EXPECT_FALSE(hero_->isCollWithCollObjects(Player::kCollBottom));
}

struct ShadowCase {
    int state;
    float x, y;
    bool visible;
    // Not checked when the shadow is hidden.
    float shadowY;
};

TEST_F(HeroMovement, TheShadowSitsAtTheFeetOrOnTheHighestTerrainBelow) {
    // On the ground the shadow lies 50 below the position, and under a ceiling 50 above it. In the
    // air it takes the top of the terrain underneath, 100 or 400 here, whatever the hero's height.
    // At x 1300 there is no terrain below, so it is hidden.
    const ShadowCase cases[] = {
        {Player::Run, 700, kGroundY, true, kGroundY - 50}, {Player::RunHand, 400, 245, true, 295},
        {Player::JumpDown, 700, 350, true, 100},           {Player::JumpUp, 1050, 450, true, 400},
        {Player::JumpDown, 1300, 300, false, 0},
    };
    for (const ShadowCase& c : cases) {
        SCOPED_TRACE(c.x);
        place(c.x, c.y, c.state);
        hero_->shadowLogic();
        ASSERT_NE(hero_->getShadow(), nullptr);
        EXPECT_EQ(hero_->getShadow()->isVisible(), c.visible);
        if (c.visible) {
            EXPECT_FLOAT_EQ(hero_->getShadow()->getPositionY(), c.shadowY);
        }
    }
    // Sprinting hides the shadow even on the ground, at the very spot where the first row shows
    // it.
    hero_->setSpecialEffects(Player::Sprint, 1, 5);
    place(700, kGroundY, Player::Run);
    hero_->shadowLogic();
    EXPECT_FALSE(hero_->getShadow()->isVisible());
}

TEST_F(HeroMovement, OnlyCompletedMovementsAreHandled) {
    hero_->setIsPlayAtt(true);
    // The start of an attack must not clear the flag, or the attack would count as over as soon as
    // it began.
    hero_->onAnimationEvent(hero_->getArmature(), tern::MovementEventType::START, "attack-1");
    EXPECT_TRUE(hero_->getIsPlayAtt());
    hero_->onAnimationEvent(hero_->getArmature(), tern::MovementEventType::COMPLETE, "attack-2");
    EXPECT_FALSE(hero_->getIsPlayAtt());
    EXPECT_EQ(movement(), "walk");
    hero_->setIsHurt(true);
    hero_->onAnimationEvent(hero_->getArmature(), tern::MovementEventType::COMPLETE, "beaten");
    EXPECT_FALSE(hero_->getIsHurt());
    tern::Armature* hit = tern::Armature::create("tq");
    ASSERT_NE(hit, nullptr);
    game_->addChild(hit);
    // The handler acts on the armature it is given, not just on the hero's own: a finished fade
    // hides that armature, while a finished hit takes it out of its parent.
    hero_->onAnimationEvent(hit, tern::MovementEventType::COMPLETE, "magic-fade");
    EXPECT_FALSE(hit->isVisible());
    hero_->onAnimationEvent(hit, tern::MovementEventType::COMPLETE, "general-hit");
    EXPECT_EQ(hit->getParent(), nullptr);
}

TEST_F(HeroMovement, JumpsAreIgnoredWhileSprintingOrDead) {
    place(700, kGroundY, Player::Run);
    hero_->setSpecialEffects(Player::Sprint, 1, 5);
    hero_->onJumpEvent();
    EXPECT_EQ(hero_->getRunState(), Player::Run);
    // Sprint is cleared first, so the second refusal can come only from being dead.
    hero_->setSpecialEffects(Player::Sprint, 0, 0);
    hero_->setIsDead(true);
    hero_->onJumpEvent();
    EXPECT_EQ(hero_->getRunState(), Player::Run);
    EXPECT_EQ(hero_->getJumpNum(), 0);
}

}  // namespace
