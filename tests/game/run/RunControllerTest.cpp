// The run controller: scrolling and catching up, pausing the whole run, death and revival, the
// "dead_pos" band, flying bonus items and the start bonus.
#include <gtest/gtest.h>

#include "data/ParamManager.h"
#include "engine/actions/IntervalActions.h"
#include "game/ItemBase.h"
#include "game/ItemFactory.h"
#include "tests/game/run/RunTestEnv.h"

namespace {

// Runs the controller of a fully loaded run scene and checks how it moves the world, pauses,
// handles death and hands out items and the start sprint. startController loads the scene and
// returns its controller; the tests then either call one controller method directly to see its
// effect alone, or run frames to see the parts work together. Positions are in the controller's
// own coordinates, so a point's place on screen is its x plus the controller's x, which falls as
// the world scrolls left. Calls to the HUD are seen through a recording HUD that replaces the
// scene's own after loading.
class RunController : public RunTestEnv {
protected:
    // Goods and the random bonus must be set before this call: the scene picks the hero early, and
    // the start sprint has already been given when it returns.
    GameLayer* startController(bool guide = false) {
        scene_ = startRun(guide);
        return scene_->getGameLayer();
    }
    // Null until startController has run, so addSpyHud can be called only after it.
    GameScene* scene_ = nullptr;
};

// heroX is in the controller's coordinates: 1150 with the controller at -1000 is 150 on screen,
// and 144 once the world has moved by 6.
struct ScrollCase {
    int runState;
    float layerX;
    float heroX;
    float step;
    float heroXAfter;
};

std::string runStateName(int state) {
    // The state is the index, so this order has to follow the numbering of Player's run states,
    // and a state must lie between 0 and 6.
    const char* const names[] = {"", "Run", "JumpUp", "JumpDown", "Blocked", "RunHand", "RunHandBlocked"};
    return names[state];
}

class Scroll : public RunController, public ::testing::WithParamInterface<ScrollCase> {};

// The world moves left by the hero's step; a free hero left of 210 points on screen gains a third of
// its step, a blocked one is carried left with the world.
TEST_P(Scroll, WorldScrollsByTheStepAndTheHeroCatchesUpUnlessBlocked) {
    const ScrollCase& c = GetParam();
    GameLayer* game = startController();
    Player* hero = game->getHero();
    game->setPositionX(c.layerX);
    hero->setPositionX(c.heroX);
    hero->setRunState(c.runState);
    hero->setXSpeed(c.step);
    // A direct call gives exactly one scroll step. With step 6 the controller goes from -1000 to
    // -1006; a free hero at 1150 is then at 144, left of 210, and gains 6 / 3 = 2 to reach 1152.
    game->updateMap(tern::testing::kFrameStep);
    EXPECT_FLOAT_EQ(game->getPositionX(), c.layerX - c.step);
    EXPECT_FLOAT_EQ(hero->getPositionX(), c.heroXAfter);
}

INSTANTIATE_TEST_SUITE_P(
    States, Scroll,
    ::testing::Values(ScrollCase{Player::Blocked, -1000, 1150, 6, 1150},  // on screen 144: carried left
                      ScrollCase{Player::RunHandBlocked, -1000, 1150, 6, 1150},  // blocked on a ceiling
                      ScrollCase{Player::Run, -1000, 1150, 6, 1152},             // free and behind: +step/3
                      ScrollCase{Player::JumpDown, -1000, 1150, 9, 1153},        // falling counts as free
                      ScrollCase{Player::Run, -1000, 1216, 6, 1216},             // at 210 after the scroll
                      ScrollCase{Player::Run, -1000, 1300, 6, 1300}),            // ahead of 210
    [](const auto& info) {
        const ScrollCase& c = info.param;
        // Test names in a suite must be unique, and the Run state appears at three positions, so
        // the name carries x and step as well.
        return runStateName(c.runState) + "AtX" + std::to_string(static_cast<int>(c.heroX)) + "Step" +
               std::to_string(static_cast<int>(c.step));
    });

TEST_F(RunController, RunScrollsLeftFrameAfterFrame) {
    GameLayer* game = startController();
    float before = game->getPositionX();
    tern::testing::runFrames(30);
    EXPECT_LT(game->getPositionX(), before - 100);
    EXPECT_FALSE(game->getIsPause());
}

TEST_F(RunController, FirstChunkBringsItsTerrainAndItems) {
    GameLayer* game = startController();
    // Chunk 1 is in place when loading ends, and no frame has yet scrolled far enough to add
    // another.
    EXPECT_EQ(game->getMapIndex(), 1);
    EXPECT_EQ(game->getCollObjs()->count(), 1u);
    ASSERT_EQ(game->getGameItems()->count(), 2u);
    auto* coin = game->getGameItems()->at<ItemBase>(0);
    auto* powerUp = game->getGameItems()->at<ItemBase>(1);
    EXPECT_EQ(coin->getItemType(), 11);
    EXPECT_EQ(coin->getPosition(), tern::Point(420, 170));
    // The power-up's type is drawn from a range, so the range is checked and not one value.
    EXPECT_GE(powerUp->getItemType(), 32);
    EXPECT_LE(powerUp->getItemType(), 35);
    // The hero falls from the start height onto the chunk's ground and runs on it.
    tern::testing::runFrames(60);
    EXPECT_EQ(game->getHero()->getRunState(), Player::Run);
    EXPECT_NEAR(game->getHero()->getPositionY(), 145, 1);
}

TEST_F(RunController, PauseStopsTheWholeSubtreeAndResumeRestartsIt) {
    GameLayer* game = startController();
    SpyHud* hud = addSpyHud(scene_);
    Player* hero = game->getHero();
    tern::Node* deep = tern::Node::create();
    // The node sits two levels below the controller, so a pause that reached just the direct
    // children would leave it running.
    hero->addChild(deep);
    deep->runAction(tern::MoveBy::create(10, tern::Point(100, 0)));
    int ticks = 0;
    // Actions and scheduled callbacks are separate clocks; the node carries one of each because a
    // pause has to stop both.
    deep->scheduleKeyed("tick", [&ticks](float) { ++ticks; });

    game->pauseGame();
    EXPECT_TRUE(game->getIsPause());
    float layerX = game->getPositionX();
    tern::Point heroAt = hero->getPosition();
    tern::testing::runFrames(20);
    EXPECT_EQ(game->getPositionX(), layerX);
    EXPECT_EQ(hero->getPosition(), heroAt);
    EXPECT_EQ(deep->getPositionX(), 0);
    EXPECT_EQ(ticks, 0);

    game->resumeGame();
    EXPECT_FALSE(game->getIsPause());
    tern::testing::runFrames(20);
    EXPECT_LT(game->getPositionX(), layerX);
    EXPECT_GT(deep->getPositionX(), 0);
    // Exactly one tick for each frame since the resume: the 20 paused frames are not made up
    // later.
    EXPECT_EQ(ticks, 20);
    // The HUD is a child of the scene and not of the controller, so pausing the controller's
    // subtree does not reach its skill timers; the controller has to tell it, once each way.
    EXPECT_EQ(hud->log.calls, (std::vector<std::string>{"pauseRoleSkill", "resumeRoleSkill"}));
}

// One revival per run: the first death offers it, the second ends the run.
TEST_F(RunController, FirstDeathOffersReviveSecondEndsTheRun) {
    GameLayer* game = startController();
    SpyHud* hud = addSpyHud(scene_);
    game->doPlayerDead();
    EXPECT_TRUE(game->getIsPause());
    EXPECT_EQ(hud->log.count("popReliveDialog"), 1u);
    EXPECT_EQ(hud->log.count("menuOnReliveCancel"), 0u);

    // The flag is set by hand so that the revival can be seen to clear it.
    game->getHero()->setIsDead(true);
    game->doPlayerRelive();
    EXPECT_EQ(game->getReviveTimes(), 1);
    EXPECT_FALSE(game->getIsPause());
    EXPECT_FALSE(game->getHero()->getIsDead());
    // The sum is the hero's place on screen: revival puts him back at the fixed x wherever the
    // world has scrolled to.
    EXPECT_FLOAT_EQ(game->getPositionX() + game->getHero()->getPositionX(), GameLayer::kHeroScreenX);
    EXPECT_EQ(game->getHero()->getRunState(), Player::JumpDown);

    // Clears the first death's calls, so the counts below belong to the second death alone.
    hud->log.calls.clear();
    game->doPlayerDead();
    EXPECT_TRUE(game->getIsPause());
    EXPECT_EQ(hud->log.count("popReliveDialog"), 0u);
    EXPECT_EQ(hud->log.count("menuOnReliveCancel"), 1u);
}

TEST_F(RunController, DeathPositionIsReportedAsItsFiveHundredMetreBand) {
    // A metre is 60 points and a band includes its lower end: 29999 is just under 500 m, 30000 is
    // exactly 500 m and opens the next band, and 95000 is about 1583 m, in 1500-2000.
    const std::vector<std::pair<float, std::string>> cases = {
        {0, "0-500"}, {29999, "0-500"}, {30000, "500-1000"}, {95000, "1500-2000"}, {300000, "5000-5500"}};
    for (const auto& c : cases) EXPECT_EQ(GameLayer::deadPosBand(c.first), c.second) << "at x " << c.first;
}

struct FlyChanceCase {
    int randomId;
    float chance;
};

class FlyChance : public RunController, public ::testing::WithParamInterface<FlyChanceCase> {};

// A level-1 hero has 50 %; bonus 4 raises it by a fifth, bonus 106 by a half.
TEST_P(FlyChance, BonusesRaiseTheDropChance) {
    inventory().giveItem("itemid_good_role_0", 1);
    UserDataManager::sharedUserDataManager()->setRandomId(GetParam().randomId);
    GameLayer* game = startController();
    // The base chance of 50 belongs to level 1, so the expected values hold only if the single
    // good really gave that level.
    ASSERT_EQ(game->getHero()->getPlayerLevel(), 1);
    EXPECT_FLOAT_EQ(game->getFlyItemChance(), GetParam().chance);
}

INSTANTIATE_TEST_SUITE_P(Bonuses, FlyChance,
                         ::testing::Values(FlyChanceCase{-1, 50}, FlyChanceCase{4, 60},
                                           FlyChanceCase{106, 75}, FlyChanceCase{9, 50}),
                         [](const auto& info) { return bonusCaseName(info.param.randomId); });

// Over many drops the share of drops follows the chance, seven in ten drops are badges and the rest
// power-ups, every one a flying item arcing away.
TEST_F(RunController, FlyItemsFollowTheirChancesOverManyDrops) {
    inventory().giveItem("itemid_good_role_0", 1);
    // Bonus 106 lifts the level-1 chance from 50 to 75 %, the 0.75 expected below.
    UserDataManager::sharedUserDataManager()->setRandomId(106);
    GameLayer* game = startController();
    // The first chunk's own items come first in the array; counting from here leaves them out.
    size_t before = game->getGameItems()->count();
    const int drops = 2000;
    // No frame runs between the drops, so nothing is collected or scrolled away before the count.
    for (int i = 0; i < drops; ++i) game->addFlyItem(tern::Point(game->getHero()->getPositionX() + 300, 120));
    size_t made = game->getGameItems()->count() - before;
    // With 2000 drops the share strays by about 0.01, so 0.04 is some four times the usual
    // scatter, and the fixed seed makes the result repeatable.
    EXPECT_NEAR(static_cast<double>(made) / drops, 0.75, 0.04);
    int badges = 0;
    for (size_t i = before; i < game->getGameItems()->count(); ++i) {
        auto* item = game->getGameItems()->at<ItemBase>(i);
        ASSERT_TRUE(item->getIsFly());
        int type = item->getItemType();
        ASSERT_TRUE((type >= 21 && type <= 26) || (type >= 32 && type <= 35)) << type;
        // The check above allows just 21 to 26 and 32 to 35, so a type up to 26 must be a badge.
        badges += type <= 26 ? 1 : 0;
        EXPECT_EQ(item->numberOfRunningActions(), 1u);
    }
    EXPECT_NEAR(static_cast<double>(badges) / static_cast<double>(made), 0.7, 0.05);
}

TEST_F(RunController, FlyItemEndsItsArcAtHeight380) {
    inventory().giveItem("itemid_good_role_0", 1);
    UserDataManager::sharedUserDataManager()->setRandomId(106);
    GameLayer* game = startController();
    game->getHero()->setIsDead(true);
    size_t before = game->getGameItems()->count();
    // A drop may yield nothing, so it is tried until one item appears; at 75 % twenty misses in a
    // row are practically impossible.
    for (int i = 0; i < 20 && game->getGameItems()->count() == before; ++i)
        game->addFlyItem(tern::Point(500, 100));
    ASSERT_EQ(game->getGameItems()->count(), before + 1);
    auto* item = game->getGameItems()->at<ItemBase>(before);
    // The hero's speed is a step per frame; times 60 it is points per second.
    float v = game->getHero()->getXSpeed() * 60;
    // The flight lasts as long as half the hero's speed needs to cover the gap between the drop
    // and a point 400 ahead of him. With the hero at 300 the gap is 200, and at one and a half
    // times his speed the item travels 600 in that time, ending at x 1100.
    float flight = std::fabs(game->getHero()->getPositionX() + 400 - 500) / (0.5f * v);
    // With the controller paused and only the item resumed, hero and world stand still, and the
    // arc alone moves the item.
    game->pauseGame();
    ToolsUtil::resumeNodeAndChildren(item);
    tern::testing::runFrames(static_cast<int>(std::ceil(flight * 60)));
    EXPECT_NEAR(item->getPositionY(), 380, 15);
    EXPECT_NEAR(item->getPositionX(), 500 + flight * 1.5f * v, 25);
}

// goodsLeft tells the two sources of a sprint apart: a sprint that leaves the balance untouched
// came from the bonus, not from the good.
struct StartBonusCase {
    bool guide;
    int randomId;
    int sprintGoods;
    bool sprints;
    int goodsLeft;
};

class StartBonus : public RunController, public ::testing::WithParamInterface<StartBonusCase> {};

// A start-sprint bonus sprints for its distance without spending the good; otherwise the good gives a
// 72-second sprint outside the tutorial.
TEST_P(StartBonus, SprintGoodIsSpentOnlyWhenItGivesTheStartSprint) {
    const StartBonusCase& c = GetParam();
    if (c.sprintGoods > 0) inventory().giveItem("itemid_good_sprint_2", c.sprintGoods);
    UserDataManager::sharedUserDataManager()->setRandomId(c.randomId);
    GameLayer* game = startController(c.guide);
    const Player::TimedEffect& sprint = game->getHero()->getSpecialEffect(Player::Sprint);
    EXPECT_EQ(sprint.active != 0, c.sprints);
    EXPECT_EQ(inventory().getItemBalance("itemid_good_sprint_2"), c.goodsLeft);
    if (c.randomId == 0 && !c.guide) {
        // 400 * 60 / 1250 gives 19.2 seconds, far from the good's 72, so the duration also shows
        // which source was used.
        EXPECT_NEAR(sprint.remaining, 400 * 60 / 1250.0f, 0.1f);
    }
    if (c.randomId == -1 && c.sprints) {
        EXPECT_NEAR(sprint.remaining, 72.0f, 0.1f);
    }
}

// Bonus 7 gives no start sprint of its own, so the good is still spent; the tutorial neither
// sprints nor spends.
INSTANTIATE_TEST_SUITE_P(Runs, StartBonus,
                         ::testing::Values(StartBonusCase{false, -1, 2, true, 1},
                                           StartBonusCase{false, -1, 0, false, 0},
                                           StartBonusCase{true, -1, 2, false, 2},
                                           StartBonusCase{false, 0, 2, true, 2},
                                           StartBonusCase{false, 7, 1, true, 0}),
                         [](const auto& info) {
                             const StartBonusCase& c = info.param;
                             return (c.guide ? "Tutorial" : "Run") + bonusCaseName(c.randomId) + "Goods" +
                                    std::to_string(c.sprintGoods);
                         });

TEST_F(RunController, ControllerDestructionDropsTheItemPool) {
    startController();
    // The pool must exist first, or its absence afterwards would prove nothing.
    ASSERT_TRUE(ItemFactory::hasInstance());
    tern::Director::destroyInstance();
    EXPECT_FALSE(ItemFactory::hasInstance());
    EXPECT_EQ(Player::getInstance(), nullptr);
}

}  // namespace
