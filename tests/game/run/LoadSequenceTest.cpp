// The run scene's choice of hero, level and scenery, and its loading: which step loads what, the tips,
// the hero's sounds, skipped chunk files, and the layers it leaves on stage.
#include <gtest/gtest.h>

#include "data/ParamManager.h"
#include "data/ResMgr.h"
#include "engine/text/LabelTTF.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "tests/game/run/RunTestEnv.h"
#include "ui/run/EffectLayer.h"

namespace {

// Passing startRun a frame count stops the load at a chosen point: after n frames, steps 0 to n -
// 1 have run. The tests use 170 for chunk lists, 204 for all sounds and 205 for run layers built
// but not yet on stage.
class LoadSequence : public RunTestEnv {};

// Walks the whole load in one pass, so each frame count below continues from the one before: 176 +
// 22 + 6 + 1 + 1 + 1 = 207 frames, the last being step 206. Adding or removing a load step shifts
// every later number.
TEST_F(LoadSequence, EachStepLoadsItsResourceInTableOrder) {
    GameScene* scene = startRun(false, 0);
    std::vector<std::string> expectedSounds;
    for (const char* sound : LoadLayer::STR_SOUND_FILE) expectedSounds.push_back(sound);

    // Steps run one per frame: step n runs in frame n + 1.
    LoadLayer* loading = loadLayerOf(scene);
    // These frames run steps 0 to 175, leaving step 176, the first sound, as the next one due.
    for (int step = 0; step < 176; ++step) tern::testing::runFrames(1);
    EXPECT_EQ(loading->getStep(), 176);
    EXPECT_TRUE(soundCalls("preloadEffect").empty()) << "no sound before step 176";
    audio().clearCalls();
    // Steps 176 to 197 preload one shared sound each. Comparing the whole list checks the order
    // and also that no hero sound slips in early.
    tern::testing::runFrames(22);
    EXPECT_EQ(soundCalls("preloadEffect"), expectedSounds);
    EXPECT_EQ(scene->getGameLayer(), nullptr);
    // Steps 198 to 203 take the hero's six sounds, which brings the load right up to step 204.
    tern::testing::runFrames(6);
    EXPECT_EQ(scene->getRoleSound().size(), 6u);
    EXPECT_EQ(scene->getGameLayer(), nullptr) << "the run layers come at step 204";
    tern::testing::runFrames(1);
    ASSERT_NE(scene->getGameLayer(), nullptr);
    EXPECT_EQ(scene->getGameLayer()->getParent(), nullptr) << "built at 204, not yet on stage";
    tern::testing::runFrames(1);
    EXPECT_EQ(scene->getGameLayer()->getParent(), nullptr) << "step 205 does nothing";
    tern::testing::runFrames(1);
    EXPECT_EQ(scene->getGameLayer()->getParent(), scene);
    EXPECT_EQ(loadLayerOf(scene), nullptr);
}

// The z orders 1, 2 and 3 fix what covers what, and the pointer checks make sure the controller
// talks to the same HUD and effect layers that the scene holds.
TEST_F(LoadSequence, RunLayersAreStackedHudOverEffectsOverController) {
    GameScene* scene = startRun(false);
    tern::testing::runFrames(1);
    ASSERT_EQ(loadLayerOf(scene), nullptr);
    EXPECT_EQ(scene->getTag(), GameScene::kRunSceneTag);
    EXPECT_EQ(scene->getGameLayer()->getZOrder(), 1);
    EXPECT_EQ(scene->getEffectNode()->getZOrder(), 2);
    EXPECT_EQ(scene->getHudNode()->getZOrder(), 3);
    EXPECT_EQ(scene->getChildByTag(HudLayer::kHudTag), scene->getHudNode());
    EXPECT_EQ(HudLayer::of(scene), scene->getHudLayer()) << "the world speaks to the HUD it shows";
    EXPECT_EQ(scene->getGameLayer()->getHudLayer(), scene->getHudLayer());
    EXPECT_EQ(scene->getGameLayer()->getEffectLayer(), scene->getEffectLayer());
}

// Chunk 2 has no file: the list holds chunks 1 and 3, in file order.
TEST_F(LoadSequence, MissingChunkFileIsSkipped) {
    // The first 170 frames are enough for the chunk list to be complete, and they end before any
    // sound step.
    GameScene* scene = startRun(false, 170);
    ASSERT_EQ(scene->getMapTMX()->count(), 2u);
    auto* first = scene->getMapTMX()->at<tern::TMXTiledMap>(0);
    auto* second = scene->getMapTMX()->at<tern::TMXTiledMap>(1);
    EXPECT_EQ(first->propertyNamed("chunk"), "map1-1-1.tmx");
    EXPECT_EQ(second->propertyNamed("chunk"), "map1-1-3.tmx");
}

// The profile asks for hero 2 and bonus 2 would lend hero 1, so getting hero 0 shows that the
// tutorial overrides both. Only one of its chunks is present in the fixtures, hence a count of 1.
TEST_F(LoadSequence, TutorialReadsOnlyItsNineChunksWithSceneryThreeAndHeroZero) {
    UserDataManager::sharedUserDataManager()->setRoleId(2);
    UserDataManager::sharedUserDataManager()->setRandomId(2);
    GameScene* scene = startRun(true, 170);
    ASSERT_EQ(scene->getMapTMX()->count(), 1u);
    EXPECT_EQ(scene->getMapTMX()->at<tern::TMXTiledMap>(0)->propertyNamed("chunk"), "map0-1-1.tmx");
    EXPECT_EQ(scene->getSceneryType(), 3);
    EXPECT_EQ(scene->getRandomId(), GameScene::kNoRandomBonus);
    EXPECT_EQ(scene->getRoleId(), 0);
    EXPECT_EQ(scene->getRoleLv(), ParamManager::getRoleMaxLv(0));
}

// One hero and its six sound files, in the order in which they are preloaded.
struct HeroSoundCase {
    int hero;
    std::vector<std::string> sounds;
};

class HeroSounds : public RunTestEnv, public ::testing::WithParamInterface<HeroSoundCase> {};

TEST_P(HeroSounds, HeroSoundsAreNamedAfterTheHero) {
    const HeroSoundCase& c = GetParam();
    inventory().giveItem("itemid_good_role_" + std::to_string(c.hero), 1);
    UserDataManager::sharedUserDataManager()->setRoleId(c.hero);
    // With no bonus the scene keeps the profile's hero; a bonus such as 2 would swap in another
    // hero and its sounds.
    UserDataManager::sharedUserDataManager()->setRandomId(-1);
    GameScene* scene = startRun(false, 204);
    EXPECT_EQ(scene->getRoleSound(), c.sounds);
    std::vector<std::string> preloaded = soundCalls("preloadEffect");
    // Must stop the test when it fails, because end() - 6 below would otherwise point before the
    // start of the vector.
    ASSERT_GE(preloaded.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(preloaded.end() - 6, preloaded.end()), c.sounds);
}

// Heroes 0 and 1 share the jump sounds, while hero 2 has its own pair; the other four names carry
// the hero's number.
INSTANTIATE_TEST_SUITE_P(Heroes, HeroSounds,
                         ::testing::Values(HeroSoundCase{0,
                                                         {"attack_0.mp3", "bullet_break_0.mp3", "dead_0.mp3",
                                                          "hurt_0.mp3", "jump.mp3", "second_jump.mp3"}},
                                           HeroSoundCase{1,
                                                         {"attack_1.mp3", "bullet_break_1.mp3", "dead_1.mp3",
                                                          "hurt_1.mp3", "jump.mp3", "second_jump.mp3"}},
                                           HeroSoundCase{2,
                                                         {"attack_2.mp3", "bullet_break_2.mp3", "dead_2.mp3",
                                                          "hurt_2.mp3", "jump2.mp3", "second_jump2.mp3"}}),
                         [](const auto& info) { return "Hero" + std::to_string(info.param.hero); });

// Clearing the calls after loading leaves only those made as the scene goes away. Six unloads
// match the hero's sounds, so the shared ones stay loaded.
TEST_F(LoadSequence, SceneDestructionUnloadsTheHeroSounds) {
    startRun(false, 204);
    audio().clearCalls();
    tern::Director::getInstance()->runWithScene(tern::Scene::create());
    tern::Director::destroyInstance();
    EXPECT_EQ(soundCalls("unloadEffect").size(), 6u);
}

// Left between building the run layers and showing them, the scene lets them go with it.
TEST_F(LoadSequence, SceneLeftBeforeTheRunStartsFreesItsRunLayers) {
    // After 205 frames step 204 has built the layers but nothing has parented them, so no node
    // tree would release them.
    GameScene* scene = startRun(false, 205);
    ASSERT_NE(scene->getGameLayer(), nullptr);
    // These references keep both objects alive past the scene, so their counts can still be read;
    // a count of 1 means every other owner has let go.
    tern::RefPtr<HudLayer> hud(HudLayer::of(scene));
    tern::RefPtr<GameLayer> game(scene->getGameLayer());
    tern::Director::destroyInstance();
    EXPECT_EQ(hud->retainCount(), 1u) << "only this test holds the HUD";
    EXPECT_EQ(game->retainCount(), 1u) << "only this test holds the run controller";
}

// The step is +2, less 19 once past 19: 17 gives 19, 18 gives 20 - 19 = 1, and 19 gives 21 - 19 =
// 2. Crossing from odd to even at the wrap lets the tips cover all nineteen numbers.
TEST_F(LoadSequence, TipsAdvanceByTwoAndWrapInsideNineteen) {
    const std::vector<std::pair<int, int>> cases = {{18, 1},  {1, 3},  {3, 5}, {13, 15},
                                                    {17, 19}, {19, 2}, {2, 4}};
    for (const auto& c : cases) EXPECT_EQ(LoadLayer::nextTip(c.first), c.second) << "after tip " << c.first;
}

TEST_F(LoadSequence, TipLabelChangesEveryTwoSeconds) {
    GameScene* scene = startRun(false, 1);
    LoadLayer* loading = loadLayerOf(scene);
    int first = loading->getTipNumber();
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 13);
    EXPECT_EQ(loading->getTipLabel()->getString(), "Tip " + std::to_string(first));
    // At 60 frames a second two seconds are 120 frames, so 121 more frames pass exactly one
    // change. The load is still running then, so the loading pointer remains valid.
    tern::testing::runFrames(121);
    EXPECT_EQ(loading->getTipNumber(), LoadLayer::nextTip(first));
    EXPECT_EQ(loading->getTipLabel()->getString(), "Tip " + std::to_string(LoadLayer::nextTip(first)));
}

// A bonus and a profile hero going in, and the hero and level rule expected out; atMaxLevel false
// means the level owned in the inventory.
struct HeroChoiceCase {
    int randomId;
    int profileHero;
    int expectedHero;
    bool atMaxLevel;
};

class HeroChoice : public RunTestEnv, public ::testing::WithParamInterface<HeroChoiceCase> {};

// Bonuses 1-3 and 103-105 lend a hero at its full level; every other bonus leaves the profile's hero.
TEST_P(HeroChoice, RandomBonusDecidesTheHeroAndLevel) {
    const HeroChoiceCase& c = GetParam();
    // The number of role items owned is the hero's level, so three items give the level 3 expected
    // below when no hero is lent.
    inventory().giveItem("itemid_good_role_" + std::to_string(c.profileHero), 3);
    UserDataManager::sharedUserDataManager()->setRoleId(c.profileHero);
    UserDataManager::sharedUserDataManager()->setRandomId(c.randomId);
    // No frame is run: hero, level and scenery are already settled when the scene is created.
    GameScene* scene = startRun(false, 0);
    EXPECT_EQ(scene->getRandomId(), c.randomId);
    EXPECT_EQ(scene->getRoleId(), c.expectedHero);
    EXPECT_EQ(scene->getRoleLv(), c.atMaxLevel ? ParamManager::getRoleMaxLv(c.expectedHero) : 3);
    EXPECT_GE(scene->getSceneryType(), 1);
    EXPECT_LE(scene->getSceneryType(), 3);
}

// Each lending case names a hero other than the profile's, so the swap is visible: bonus 2 gives
// hero 1 over 0, and 105 gives hero 2 over 0. Bonuses 4 and 106 sit just past the two lending
// ranges. Bonus ids must stay distinct, since they form the test names.
INSTANTIATE_TEST_SUITE_P(Bonuses, HeroChoice,
                         ::testing::Values(HeroChoiceCase{2, 0, 1, true}, HeroChoiceCase{104, 2, 1, true},
                                           HeroChoiceCase{1, 2, 0, true}, HeroChoiceCase{105, 0, 2, true},
                                           HeroChoiceCase{4, 2, 2, false}, HeroChoiceCase{106, 0, 0, false},
                                           HeroChoiceCase{-1, 1, 1, false}),
                         [](const auto& info) { return bonusCaseName(info.param.randomId); });

}  // namespace
