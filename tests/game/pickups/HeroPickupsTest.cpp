// The hero's pickups on the generated pack: each item is collected once however many passes see it,
// flies on to the HUD or vanishes by its kind, and takes its effect; a second power-up of a running
// kind is wasted; invincibility keeps the longer time; the sprint lifts the hero without holding it
// back and starts its looping sound once; the magnet pulls what lies in its reach; the item pool
// grows only past its size; health stays within its bounds on the HUD; the shield hero's skill and
// the HUD's cooldown; the tutorial's markers start their lessons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "game/ItemBase.h"
#include "game/ItemFactory.h"
#include "game/model/PickupModel.h"
#include "tests/game/combat/CombatTestEnv.h"

namespace {

// Each test works one hero on a prepared stage: startPickups sets the stage, placeItem puts an
// item at an offset from the hero, and one call of checkCollWithItems is one pass over the listed
// items. Results are read from the hero, the HUD layer, the item factory's counters and the
// recorded sound calls. Hero and factory keep their state within a test, so a table's cases either
// compare with values noted beforehand, set the state they need, or destroy the Director and start
// again.
class HeroPickups : public CombatTestEnv {
protected:
    void startPickups(bool guide = false) {
        startStill(guide, 300);
        // With the map's own items gone, a pass can meet only those the test itself places.
        game_->removeAllItems();
        // A collected item's flight is measured in this step: at 8, a dart pack flies 4 * 8 = 32
        // units a pass and a coin 3 * 8 = 24.
        hero_->setXSpeed(8);
    }
    // The offsets count from the hero's position at the time of the call, so dx 0 and dy 0 put the
    // item right on the hero, where the next pass collects it. The item stays the factory's: tests
    // still read it after it has gone back to the pool, and a later call may hand out the same
    // pointer again.
    ItemBase* placeItem(int type, float dx, float dy = 0) {
        return ItemFactory::getInstance()->createItem(
            type, tern::Point(hero_->getPositionX() + dx, hero_->getPositionY() + dy));
    }
    bool listed(const ItemBase* item) const { return game_->getGameItems()->containsObject(item); }
    // Counts over the whole recording, so the figure only grows within a test. The exact text
    // match leaves out any other sound and any playing of this one that does not loop.
    size_t loopingSprintSounds() const {
        const std::vector<std::string> calls = soundCalls("playEffect");
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), "sprint.mp3 loop=1"));
    }
    float remaining(int slot) const { return hero_->getSpecialEffect(slot).remaining; }
};

TEST_F(HeroPickups, EachItemIsCollectedOnceEvenWhenTwoPassesSeeIt) {
    const struct {
        int type;
        int score, darts, coins;
    } cases[] = {{11, ParamManager::getGoldScore(11), 0, 1},
                 {15, ParamManager::getGoldScore(15), 0, 1},
                 {23, ParamManager::getBadgeScore(23), 0, 0},
                 {6, 0, pickupmodel::kDartsPerPack, 0}};
    startPickups();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        int score = hero_->getTotalScore(), darts = hero_->getDartCount(), coins = hero_->getCoinCount();
        // Noted before the item is taken out of the pool, so that finding the same number at the
        // end proves that the item went back.
        size_t pooled = ItemFactory::getInstance()->getFreeCount(false);
        ItemBase* item = placeItem(c.type, 0);
        hero_->checkCollWithItems();
        // The item is still listed after the first pass, now marked as eaten. This second pass
        // must see the mark and add nothing, or the gains below would double.
        hero_->checkCollWithItems();
        EXPECT_TRUE(item->getIsEat()) << "it flies on to the HUD";
        EXPECT_EQ(hero_->getTotalScore() - score, c.score);
        EXPECT_EQ(hero_->getDartCount() - darts, c.darts);
        EXPECT_EQ(hero_->getCoinCount() - coins, c.coins);
        // The limit of 400 passes turns an item that never arrives into a failed check below
        // instead of an endless loop.
        for (int pass = 0; pass < 400 && listed(item); ++pass) hero_->checkCollWithItems();
        EXPECT_FALSE(listed(item)) << "it reached the HUD";
        EXPECT_EQ(ItemFactory::getInstance()->getFreeCount(false), pooled) << "and went back to the pool";
        EXPECT_EQ(hero_->getTotalScore() - score, c.score) << "on its way it was not collected again";
        EXPECT_FALSE(item->getItemSprite()->isVisible());
        EXPECT_FLOAT_EQ(item->getItemSprite()->getScale(), 1);
    }
}

// An item taken away on its way to the HUD (scrolled off, or the scenery changed) comes back from the
// pool whole, upright and uncollected, whatever type it is given.
TEST_F(HeroPickups, APooledItemComesBackUncollectedWholeAndUpright) {
    startPickups();
    ItemBase* darts = placeItem(6, 0);
    // The spin shows only once time has passed. The rotation must differ from 0 here, or the later
    // check for an upright item would prove nothing.
    tern::testing::runFrames(3);
    EXPECT_NE(darts->getItemSprite()->getRotation(), 0) << "a dart pack spins";
    hero_->checkCollWithItems();
    ASSERT_TRUE(darts->getIsEat());
    // Steps the sprite a quarter of a second on, so that the item is taken back in the middle of
    // its flight and not at its start or end.
    darts->getItemSprite()->update(0.25f);
    ItemFactory::getInstance()->removeItemFromGame(darts);
    // Another type, and far enough from the hero to lie untouched while the frames below run.
    ItemBase* again = placeItem(33, 600, 200);
    ASSERT_EQ(again, darts) << "the pool hands out the item it took back last";
    EXPECT_FALSE(again->getIsEat());
    EXPECT_FALSE(again->getIsAttract());
    EXPECT_FLOAT_EQ(again->getItemSprite()->getScale(), 1);
    EXPECT_FLOAT_EQ(again->getItemSprite()->getRotation(), 0);
    // An action left over from the item's earlier use would change scale or rotation only as time
    // passes, so the checks are repeated after a few frames.
    tern::testing::runFrames(3);
    EXPECT_FLOAT_EQ(again->getItemSprite()->getScale(), 1) << "no shrinking left running";
    EXPECT_FLOAT_EQ(again->getItemSprite()->getRotation(), 0) << "only dart packs spin";
}

TEST_F(HeroPickups, HeartsManaAndPowerUpsVanishAtOnceAndTakeTheirEffect) {
    startPickups();
    // Health is capped at its maximum, so at full health a heart would change nothing; losing one
    // point first makes the gain visible.
    hero_->changeRoleHP(-1);
    int hp = hero_->getRoleHP(), mp = hero_->getRoleMP();
    const int types[] = {4, 5, 34, 35};
    for (int type : types) {
        ItemBase* item = placeItem(type, 0);
        hero_->checkCollWithItems();
        EXPECT_FALSE(listed(item)) << "type " << type;
    }
    EXPECT_EQ(hero_->getRoleHP(), hp + 1);
    EXPECT_EQ(hero_->getRoleMP(), mp + 1);
    EXPECT_TRUE(hero_->getSpecialEffect(Player::Magnet).active);
    EXPECT_TRUE(hero_->getMagnetEffect()->isVisible());
    EXPECT_TRUE(hero_->getSpecialEffect(Player::Invincible).active);
    EXPECT_TRUE(hero_->getInvincibleEffect()->isVisible());
    EXPECT_EQ(hero_->getPowerUpsTaken(34), 1);
    EXPECT_EQ(hero_->getPowerUpsTaken(35), 1);
    // One step longer than either effect lasts, so both slots run out in a single update.
    hero_->updateSpecialEffects(60);
    EXPECT_FALSE(hero_->getMagnetEffect()->isVisible()) << "the effects end with their slots";
    EXPECT_FALSE(hero_->getInvincibleEffect()->isVisible());
}

TEST_F(HeroPickups, ASecondPowerUpOfARunningKindIsTakenOffTheMapWithoutEffect) {
    const struct {
        int type;
        int slot;  // -1: the shield
    } cases[] = {{34, Player::Magnet}, {32, Player::Sprint}, {33, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Every case gets a new run, matched by the destroyInstance at the end of the loop.
        // Otherwise the magnet of the first case would still be held in the next, and a sprint
        // brings a magnet of its own.
        startPickups();
        hero_->doGetItem(c.type, 4);
        // Lets some of the time run off first. Without this, a renewed time would equal the time
        // left and the check below could not tell them apart.
        if (c.slot >= 0) hero_->updateSpecialEffects(1);
        float left = c.slot >= 0 ? remaining(c.slot) : 0;
        ItemBase* item = placeItem(c.type, 0);
        hero_->checkCollWithItems();
        EXPECT_FALSE(listed(item)) << "taken off the map";
        // The one counted is the power-up given through doGetItem above; the wasted one must leave
        // the count at 1.
        EXPECT_EQ(hero_->getPowerUpsTaken(c.type), 1) << "but not counted as taken";
        if (c.slot >= 0) {
            EXPECT_FLOAT_EQ(remaining(c.slot), left) << "its time is not renewed";
        } else {
            EXPECT_TRUE(hero_->getIsProtect());
        }
        tern::Director::destroyInstance();
    }
}

TEST_F(HeroPickups, InvincibilityKeepsTheLongerOfItsTimes) {
    const struct { float left, given, kept; } cases[] = {{5, 3, 5}, {2, 3, 3}, {0, 3, 3}, {4, 4, 4}};
    startPickups();
    for (const auto& c : cases) {
        // Sets the slot anew for each case, since all cases share one hero. With no time left the
        // slot is set inactive, which tests a fresh start: 0 left and 3 given makes 3.
        hero_->setSpecialEffects(Player::Invincible, c.left > 0 ? 1 : 0, c.left);
        hero_->doReleaseItemSkill(35, c.given);
        EXPECT_FLOAT_EQ(remaining(Player::Invincible), c.kept) << c.left << " left, " << c.given << " given";
    }
}

TEST_F(HeroPickups, TheSprintSoundStartsOnceAndStopsWhenTheSprintEnds) {
    startPickups();
    // Three releases in a row stand for a sprint renewed while it runs; only the first may start
    // the loop, or the extra loops would play on without an id to stop them by.
    for (int i = 0; i < 3; ++i) hero_->doReleaseItemSkill(32, 2);
    EXPECT_EQ(loopingSprintSounds(), 1u);
    EXPECT_NE(hero_->getSprintSoundId(), HeroPowerUps::kNoSound);
    hero_->updateSpecialEffects(1);
    EXPECT_TRUE(soundCalls("stopEffect").empty());
    // The two updates add up to 2.5, past the sprint's 2, so the slot ends here and must stop its
    // sound.
    hero_->updateSpecialEffects(1.5f);
    EXPECT_FALSE(hero_->getSpecialEffect(Player::Sprint).active);
    EXPECT_EQ(soundCalls("stopEffect").size(), 1u);
    EXPECT_EQ(hero_->getSprintSoundId(), HeroPowerUps::kNoSound);
    hero_->doReleaseItemSkill(32, 2);
    EXPECT_EQ(loopingSprintSounds(), 2u) << "a new sprint has its own sound";
    // A revive in mid-sprint ends the sprint and its sound with it, and the magnet's glow; the next
    // sprint sounds again.
    hero_->doReleaseItemSkill(34, 5);
    ASSERT_TRUE(hero_->getMagnetEffect()->isVisible());
    hero_->doRelive();
    // One stop from the sprint that ran out and one from the revive.
    EXPECT_EQ(soundCalls("stopEffect").size(), 2u);
    EXPECT_EQ(hero_->getSprintSoundId(), HeroPowerUps::kNoSound);
    EXPECT_FALSE(hero_->getMagnetEffect()->isVisible());
    hero_->doReleaseItemSkill(32, 2);
    EXPECT_EQ(loopingSprintSounds(), 3u);
}

// The lift takes 0.5 s to sprint height and leaves the hero's x to the flight, so that a sprint
// never leaves the hero behind the scrolling world.
TEST_F(HeroPickups, TheSprintLiftsTheHeroToSprintHeightWithoutHoldingItBack) {
    startPickups();
    hero_->setJumpNum(2);
    hero_->doReleaseItemSkill(32, 3);
    EXPECT_EQ(hero_->getRunState(), Player::Run);
    EXPECT_EQ(hero_->getJumpNum(), 0) << "the sprint ends the double jump under way";
    EXPECT_TRUE(hero_->getSpecialEffect(Player::Magnet).active);
    EXPECT_TRUE(hero_->getSpecialEffect(Player::SprintAttack).active);
    // The invincibility outlasts the sprint of 3 by 1.5, so the hero is still covered when the
    // sprint ends.
    EXPECT_FLOAT_EQ(remaining(Player::Invincible), 4.5f);
    // Each frame the engine steps the lift and the hero flies on by its own step (here the test's).
    hero_->resumeSchedulerAndActions();
    tern::ActionManager& actions = tern::Director::getInstance()->getActionManager();
    // 30 frames of 1/60 s make up exactly the lift's 0.5 s.
    for (int frame = 0; frame < 30; ++frame) {
        actions.update(1.0f / 60);
        float x = hero_->getPositionX() + 12;
        hero_->setPositionX(x);
        // A step of no time gives the lift a chance to write the position again. If it set x as
        // well as y, it would pull the hero back to where the lift began, and the check below
        // would fail.
        actions.update(0);
        EXPECT_EQ(hero_->getPositionX(), x);
    }
    EXPECT_NEAR(hero_->getPositionY(), 350, 0.01);
    actions.update(1.0f / 60);
    EXPECT_NEAR(hero_->getPositionY(), 350, 0.01) << "the lift is over";
}

TEST_F(HeroPickups, TheMagnetPullsWhatLiesInItsReach) {
    startPickups();
    // The magnet must be running before the pass, since the pass is what marks items as attracted.
    hero_->doGetItem(34, 5);
    const struct {
        // Offset from the hero, negative behind it. The reach runs from 200 behind to 500 ahead,
        // so -150 and 499 are pulled while -250 and 520 are not.
        float dx;
        bool pulled;
    } cases[] = {{-250, false}, {-150, true}, {300, true}, {499, true}, {520, false}};
    std::vector<ItemBase*> items;
    // At 150 above the hero the items are out of its touch, so a change in distance comes from the
    // magnet and not from being collected.
    for (const auto& c : cases) items.push_back(placeItem(11, c.dx, 150));
    hero_->checkCollWithItems();
    for (size_t i = 0; i < items.size(); ++i) {
        float before = std::fabs(cases[i].dx);
        float now = std::fabs(items[i]->getPositionX() - hero_->getPositionX());
        EXPECT_EQ(items[i]->getIsAttract(), cases[i].pulled) << "item at " << cases[i].dx;
        if (cases[i].pulled) {
            EXPECT_LT(now, before) << "item at " << cases[i].dx;
        } else {
            EXPECT_FLOAT_EQ(now, before) << "item at " << cases[i].dx;
        }
    }
}

TEST_F(HeroPickups, ThePoolGrowsOnlyPastItsSizeAndReusesWhatComesBack) {
    startPickups();
    ItemFactory* factory = ItemFactory::getInstance();
    const int created = factory->getCreatedCount();
    // Both pools are filled before any item is asked for, so the count starts at their sum.
    EXPECT_EQ(created, pickupmodel::kGroundPool + pickupmodel::kFlyingPool);
    for (int round = 0; round < 5; ++round) {
        // Types 11 to 15 all come from the ground pool. Each round empties it exactly and the
        // clearing refills it, so five rounds need no new item.
        for (int i = 0; i < pickupmodel::kGroundPool; ++i) placeItem(11 + i % 5, 1000 + i * 10);
        game_->removeAllItems();
    }
    EXPECT_EQ(factory->getCreatedCount(), created);
    // The <= asks for one item more than the pool holds, with none given back in between, so
    // exactly one has to be created.
    for (int i = 0; i <= pickupmodel::kGroundPool; ++i) placeItem(11, 1000 + i * 10);
    EXPECT_EQ(factory->getCreatedCount(), created + 1) << "one past the pool's size";
}

TEST_F(HeroPickups, HealthStaysWithinItsBoundsAndTheHudShowsIt) {
    startPickups();
    const int max = hero_->getMaxHP();
    const struct {
        // Covers both ends: max - 1 with 5 more stops at max, and 0 with 1 less stays at 0. A
        // delta of 0 must change nothing.
        int from, delta, to;
    } cases[] = {{1, 1, 2}, {max, 1, max}, {max - 1, 5, max}, {1, -1, 0}, {0, -1, 0}, {2, 0, 2}};
    for (const auto& c : cases) {
        hero_->setRoleHP(c.from);
        hero_->changeRoleHP(c.delta);
        EXPECT_EQ(hero_->getRoleHP(), c.to) << c.from << " by " << c.delta;
        // Checked in the clamped cases too: the HUD must show the health kept, not the sum of from
        // and delta.
        EXPECT_EQ(hero_->getHudLayer()->getShownHP(), c.to) << c.from << " by " << c.delta;
    }
}

TEST_F(HeroPickups, TheShieldHeroStartsShieldedAndItsSkillReturnsAfterTheCooldown) {
    // The role has to be chosen before startPickups, because the hero is built there; the ASSERT
    // below confirms that it took the role.
    UserDataManager::sharedUserDataManager()->setRoleId(1);
    startPickups();
    HudLayer* hud = hero_->getHudLayer();
    ASSERT_EQ(hero_->getRoleId(), 1);
    EXPECT_TRUE(hero_->getIsProtect());
    EXPECT_EQ(hud->getRoleSkillState(), HudLayer::kSkillSpent);
    hero_->doResetRoleSkill();
    EXPECT_EQ(hud->getRoleSkillState(), HudLayer::kSkillSpent)
        << "a revive gives the shield hero nothing back";
    hud->showRoleSkillCD(3);
    EXPECT_EQ(hud->getRoleSkillState(), HudLayer::kSkillCooling);
    ASSERT_NE(hud->getRoleSkillCDLabel(), nullptr);
    EXPECT_TRUE(hud->getRoleSkillCDLabel()->isVisible());
    // One frame more than a second at 60 frames a second, so that rounding of the frame times
    // cannot leave the count just short of its first tick.
    tern::testing::runFrames(61);
    EXPECT_EQ(hud->getRoleSkillCD(), 2);
    EXPECT_EQ(hud->getRoleSkillCDLabel()->getString(), "2") << "the icon counts the seconds down";
    tern::testing::runFrames(60);
    EXPECT_EQ(hud->getRoleSkillCDLabel()->getString(), "1");
    // The last second with five frames to spare, enough for the countdown to reach 0 and the skill
    // to be spent again.
    tern::testing::runFrames(60 + 5);
    EXPECT_EQ(hud->getRoleSkillCD(), 0);
    EXPECT_EQ(hud->getRoleSkillState(), HudLayer::kSkillSpent) << "ready, and at once spent on a new shield";
    EXPECT_TRUE(hero_->getIsProtect());
}

TEST_F(HeroPickups, TheReviveHerosSkillIsReadyAgainAfterAReset) {
    UserDataManager::sharedUserDataManager()->setRoleId(2);
    startPickups();
    HudLayer* hud = hero_->getHudLayer();
    ASSERT_EQ(hero_->getRoleId(), 2);
    EXPECT_FALSE(hero_->getIsProtect());
    EXPECT_EQ(hud->getRoleSkillState(), HudLayer::kSkillReady);
    // A value of -1 marks the skill as spent without starting a countdown: the state becomes
    // kSkillSpent, where 3 gave kSkillCooling for the shield hero.
    hud->showRoleSkillCD(-1);
    EXPECT_EQ(hud->getRoleSkillState(), HudLayer::kSkillSpent);
    hero_->doResetRoleSkill();
    EXPECT_EQ(hud->getRoleSkillState(), HudLayer::kSkillReady);
}

// A lesson pauses the world where its marker stands; one marker per pass.
TEST_F(HeroPickups, TheTutorialsMarkersStartTheirLessonsOneAtATime) {
    startPickups(true);
    tern::Array* steps = game_->getGuideItems();
    ASSERT_GE(steps->count(), 2u);
    auto* first = steps->at<tern::Node>(0);
    auto* second = steps->at<tern::Node>(1);
    // One unit short of the marker, so the lesson must not start yet.
    hero_->setPositionX(first->getPositionX() - 1);
    hero_->checkCollWithGuideItems();
    EXPECT_TRUE(first->isVisible()) << "not yet reached";
    // The hero now stands at the second marker and is past the first as well. Both are due, but a
    // pass takes only the first, so that no lesson is skipped.
    hero_->setPositionX(second->getPositionX());
    hero_->checkCollWithGuideItems();
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible()) << "one marker per pass";
    EXPECT_EQ(game_->getGuideIndex(), 0);
    EXPECT_TRUE(game_->getIsPause());
    // The world is paused by the first lesson; the pass is called directly, so the second marker
    // is taken all the same.
    hero_->checkCollWithGuideItems();
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(game_->getGuideIndex(), 1);
}

// An item whose centre is on the screen's left edge stays; left of it, it goes back into its pool,
// winged or not.
TEST_F(HeroPickups, ItemsLeftOfTheScreensEdgeGoBackIntoTheirPool) {
    startPickups();
    const struct {
        const char* what;
        int type;
        // Both are x values: the layer's on the screen and the item's within the layer. Their sum
        // is the item's place on the screen: -1000 + 999.5 = -0.5 is just off it.
        float layerX, itemX;
        bool stays;
    } cases[] = {
        {"coin on the edge", 11, 0, 0, true},
        {"coin just left of it", 11, 0, -0.5f, false},
        {"coin left of a scrolled layer's edge", 11, -1000, 999.5f, false},
        {"coin on screen of a scrolled layer", 11, -1000, 1400, true},
        {"winged badge just left of the edge", 1021, -1000, 999, false},
        {"winged badge on screen", 1021, -1000, 1001, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game_->removeAllItems();
        game_->setPositionX(c.layerX);
        // Winged types lie above kFlyTypeBase and have their own pool, so the free count must be
        // read from the pool the item came from.
        bool flying = c.type > ItemBase::kFlyTypeBase;
        ItemBase* item = ItemFactory::getInstance()->createItem(c.type, tern::Point(c.itemX, 200));
        ASSERT_NE(item, nullptr);
        // Noted after the item was taken out, so a returned item shows as one more and an item
        // that stays as no change.
        size_t pooled = ItemFactory::getInstance()->getFreeCount(flying);
        game_->removeUselessItems();
        EXPECT_EQ(listed(item), c.stays);
        EXPECT_EQ(ItemFactory::getInstance()->getFreeCount(flying), pooled + (c.stays ? 0 : 1));
    }
}

// A collected coin flies on to the HUD through a change of scenery and arrives there; one taken back
// into the pool on its way counts as lost.
TEST_F(HeroPickups, ACollectedItemFinishesItsFlightThroughAChangeOfScenery) {
    startPickups();
    ItemFactory* factory = ItemFactory::getInstance();
    ItemBase* coin = placeItem(11, 0);
    hero_->checkCollWithItems();
    ASSERT_TRUE(coin->getIsEat());
    // The clearing passes over an item already collected, which is still listed and goes on flying
    // with the passes below.
    game_->removeAllItems();
    EXPECT_TRUE(listed(coin)) << "still on its way";
    for (int frame = 0; frame < 200 && listed(coin); ++frame) hero_->checkCollWithItems();
    EXPECT_FALSE(listed(coin));
    EXPECT_EQ(factory->getFlightsReached(), 1);
    EXPECT_EQ(factory->getFlightsLost(), 0);
    ItemBase* other = placeItem(11, 0);
    hero_->checkCollWithItems();
    ASSERT_TRUE(other->getIsEat());
    // Taken back by hand before it arrives, so it adds to the flights lost and leaves the flights
    // reached at 1.
    factory->removeItemFromGame(other);
    EXPECT_EQ(factory->getFlightsReached(), 1);
    EXPECT_EQ(factory->getFlightsLost(), 1);
}

// A collected dart pack flies to the HUD's dart count at four of the hero's steps a frame; coins and
// badges fly to the skill gauge at three.
TEST_F(HeroPickups, CollectedItemsFlyToTheirPlaceOnTheHudAtTheirOwnSpeed) {
    startPickups();
    // With the layer scrolled, screen and layer coordinates differ by 500, so a target that was
    // not converted would send the item the wrong way.
    game_->setPositionX(-500);
    const tern::Point gauge = scene_->getHudLayer()->getSkillNode()->getPosition();
    const struct {
        int type;
        tern::Point screenTarget;
        float steps;
    } cases[] = {
        {6, tern::Point(645, 445), 4},
        {11, gauge, 3},
        {24, gauge, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ItemBase* item = placeItem(c.type, 0);
        hero_->checkCollWithItems();
        ASSERT_TRUE(item->getIsEat());
        // Noted after the first pass, which only has to collect the item; the second pass makes
        // the one step that is measured.
        tern::Point from = item->getPosition();
        hero_->checkCollWithItems();
        tern::Point to = game_->convertToNodeSpace(c.screenTarget) - from;
        // Scales the way to the target down to one step: with a speed of 8 that is 32 units for
        // the dart pack and 24 for coin and badge, whatever the distance.
        tern::Point expected = from + to * (c.steps * hero_->getXSpeed() / to.length());
        EXPECT_NEAR(item->getPositionX(), expected.x, 1e-2);
        EXPECT_NEAR(item->getPositionY(), expected.y, 1e-2);
        ItemFactory::getInstance()->removeItemFromGame(item);
    }
}

}  // namespace
