// The windows a run opens and how they are reached: the screen halves and the sprint offer, the pause
// menu and its countdown, the revive offer and a purchase the inventory refuses, the result screen's
// count-up and settlement, and the order in which the back key is answered.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>

#include "app/StoreScreenHooks.h"
#include "data/GameConfig.h"
#include "engine/files/FileUtils.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/MenuItem.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/LabelBMFont.h"
#include "platform/StoreEventHandler.h"
#include "tests/game/combat/CombatTestEnv.h"
#include "ui/run/HudLayer.h"
#include "ui/run/HudSprintOffer.h"
#include "ui/run/PauseLayer.h"
#include "ui/run/RunSettlement.h"
#include "ui/run/ScoreLayer.h"
#include "ui/screens/PurchaseLayer.h"
#include "ui/widgets/MsgBox.h"
#include "ui/widgets/ZoCountDownAnim.h"
#include "ui/widgets/ZoHealthBar.h"

namespace {

// Plays short runs on a stage stepped frame by frame and reads the results back from the open
// windows, the stored profile and the inventory. A case on the stage puts a halted hero at an x
// that fixes the distance, calls the HUD or game method that opens a window, and steps enough
// frames for it to act. Windows are reached through static getters for the current one, which give
// null once it has closed. The recovery cases take the inventory away or plant settlement records
// by hand, then call what a launch would call. Two rule tables run without a stage.
const char* const kGold = "itemid_currency_goldcoin";
const char* const kDiamond = "itemid_currency_diamond";
const char* const kDoubleGold = "itemid_good_double_gold";

// A run pushed over a plain scene, as a run is pushed over the hub, so that leaving it shows what is
// below. The hero (hero 0 at level 1, as the first launch grants it) stands still at a chosen x; the
// game's inventory receiver hears the purchases.
class RunWindows : public CombatTestEnv {
protected:
    // The inventory opens again on the pack's catalogue, which sells the revive.
    void SetUp() override {
        CombatTestEnv::SetUp();
        // The service set up by the base fixture has to go first, because the calls below open a
        // new instance on another database file. Deleting the file makes every balance start from
        // nothing, also when restart() runs this again within one test.
        InventoryService::destroyInstance();
        std::remove(dir_.file("inventory-pack.db").c_str());
        ASSERT_TRUE(inventory().initializeAt("run-test", dir_.file("inventory-pack.db")));
        // The new database knows nothing of what the base fixture granted, so the hero is given
        // again. The receiver is likewise added to the new instance's dispatcher; without it a
        // bought revive would reach no game code.
        inventory().giveItem("itemid_good_role_0", 1);
        inventory().getEventDispatcher().addEventHandler(&store_);
    }
    // A fresh sandbox for each case of a table that plays whole runs.
    void restart() {
        // Both run on the same fixture object, so the fixture is left set up and the framework's
        // own TearDown at the end of the test still has a stage to take down. Pointers such as
        // hud_ and game_ are stale until startOverBase() is called again.
        TearDown();
        SetUp();
    }
    // Whatever the run is to find in the inventory has to be given before this call if the HUD
    // decides on it while it is built, as with the sprint offer. The default x of 6030 is 100.5
    // metres at 60 points each, so it counts as 100 whole metres and does not sit on the edge
    // between two.
    void startOverBase(bool guide = false, float heroX = 6030) {
        base_ = tern::Scene::create();
        tern::Director::getInstance()->runWithScene(base_);
        // One frame makes the base the running scene, so the run is really pushed over it and
        // leaving the run has somewhere to return to.
        tern::testing::runFrames(1);
        scene_ = GameScene::createRunScene(guide);
        ASSERT_NE(scene_, nullptr);
        tern::Director::getInstance()->pushScene(scene_);
        // The run is loaded in steps over several frames. The game layer, the hero and the HUD are
        // fetched only after these frames, when loading has finished.
        tern::testing::runFrames(LoadLayer::kStepCount + 1);
        game_ = scene_->getGameLayer();
        hero_ = game_->getHero();
        hud_ = HudLayer::of(scene_);
        ASSERT_NE(hud_, nullptr);
        // Hero and game layer are halted so that no running changes x, and with it distance, score
        // and gold, while frames are stepped. Windows and countdowns are not children of this
        // pause and go on. A test that checks the game's own pause resumes the layer first.
        hero_->pauseSchedulerAndActions();
        game_->pauseSchedulerAndActions();
        game_->setPositionX(0);
        hero_->setPositionY(kGroundY);
        game_->placeHeroAt(heroX);
    }
    bool runIsOnStage() const { return tern::Director::getInstance()->getRunningScene() == scene_; }
    // Sends the key through the Director's dispatcher instead of calling a window's handler, so
    // the order in which windows get the key is part of what is tested.
    static void back() {
        tern::Director::getInstance()->getKeyDispatcher().dispatch(tern::KeyDispatcher::Key::Back);
    }
    static UserDataManager& profile() { return *UserDataManager::sharedUserDataManager(); }
    // The medal picture among the result screen's own pictures ("" for none).
    static std::string medalOf(const ScoreLayer* result) {
        // Looks at direct children only and returns the first frame whose name starts with the
        // prefix; rfind with position 0 can match only at the start. Children whose description
        // has no frame, such as labels, are passed over.
        for (const tern::Node* child : result->getChildren()) {
            tern::NodeDescription description;
            child->describe(description);
            const auto it = description.extra.find("frame");
            if (it == description.extra.end()) continue;
            std::string frame = std::get<std::string>(it->second);
            if (frame.rfind("medal_", 0) == 0) return frame;
        }
        return "";
    }

    tern::Scene* base_ = nullptr;
    HudLayer* hud_ = nullptr;
    // The inventory's dispatcher is given the address of this member, so it has to live as long as
    // the fixture does and not just for one SetUp().
    StoreEventHandler store_{storeScreenHooks()};
};

TEST(SprintOfferRules, OfferedOnlyWithASprintGoodAndNoStartSprint) {
    struct Case {
        bool guide;
        int randomId;
        int longSprints;
        int sprints;
        bool offered;
    };
    // Bonuses 0, 100, 101 and 102 rule the offer out, even with five sprint goods in stock (bonus
    // 101), while their neighbours 1 and 103 do not. Owning a long sprint or playing the tutorial
    // rules it out too, and -1 stands for a run without a bonus.
    for (const Case& c :
         {Case{false, -1, 0, 1, true}, Case{false, -1, 0, 0, false}, Case{false, -1, 1, 1, false},
          Case{true, -1, 0, 1, false}, Case{false, 0, 0, 1, false}, Case{false, 100, 0, 1, false},
          Case{false, 101, 0, 5, false}, Case{false, 102, 0, 1, false}, Case{false, 1, 0, 1, true},
          Case{false, 103, 0, 1, true}, Case{false, 9, 0, 2, true}}) {
        SCOPED_TRACE("bonus " + std::to_string(c.randomId) + " goods " + std::to_string(c.sprints));
        EXPECT_EQ(HudSprintOffer::isOffered(c.guide, c.randomId, c.longSprints, c.sprints), c.offered);
    }
}

TEST_F(RunWindows, TheSprintOfferLastsThreeSecondsAndSpendsAGoodWhenTaken) {
    // Two goods are given so that spending one can be told from emptying the stock, and letting
    // the offer lapse from both.
    inventory().giveItem(HudSprintOffer::kSprintGood, 2);
    startOverBase();
    ASSERT_TRUE(hud_->isSprintOffered());
    // The two checks lie on either side of 3 s at 60 frames a second: 170 frames are 2.83 s and
    // 182 frames are 3.03 s.
    tern::testing::runFrames(170);
    EXPECT_TRUE(hud_->isSprintOffered());
    tern::testing::runFrames(12);
    EXPECT_FALSE(hud_->isSprintOffered()) << "gone after 3 s";
    EXPECT_EQ(inventory().getItemBalance(HudSprintOffer::kSprintGood), 2);
    restart();
    inventory().giveItem(HudSprintOffer::kSprintGood, 2);
    startOverBase();
    ASSERT_TRUE(hud_->isSprintOffered());
    tern::TouchDispatcher& touches = tern::Director::getInstance()->getTouchDispatcher();
    // The touch lands on the offer in the middle of the screen. It goes through the touch
    // dispatcher, so the offer has to take it before the attack half does.
    touches.touchesBegan(1, tern::Point(400, 250));
    touches.touchesEnded(1, tern::Point(400, 250));
    EXPECT_FALSE(hud_->isSprintOffered()) << "taken";
    EXPECT_EQ(inventory().getItemBalance(HudSprintOffer::kSprintGood), 1) << "one good spent";
    EXPECT_TRUE(Player::getInstance()->getSpecialEffect(Player::Sprint).active);
}

// The jump half is the jump button, the rest attacks; x = 400 always attacks.
TEST_F(RunWindows, ScreenHalvesJumpAndAttackAtTheBoundaries) {
    struct Case {
        bool jumpLeft;
        float x;
        bool jump;
    };
    // The middle column belongs to attack in both layouts: with jump on the right the jump half
    // starts at 401, with jump on the left it ends at 399. The rows at 400 catch a comparison that
    // includes the boundary.
    for (const Case& c :
         {Case{false, 401, true}, Case{false, 400, false}, Case{false, 100, false}, Case{false, 799, true},
          Case{true, 399, true}, Case{true, 400, false}, Case{true, 1, true}, Case{true, 700, false}}) {
        SCOPED_TRACE(std::string(c.jumpLeft ? "jump left" : "jump right") + " x=" + std::to_string(c.x));
        // The side is chosen before the run is built and is set for each row, so no row depends on
        // the setting the one before it left.
        c.jumpLeft ? GameConfig::switchJumpLeft() : GameConfig::switchJumpRight();
        startOverBase();
        tern::TouchDispatcher& touches = tern::Director::getInstance()->getTouchDispatcher();
        touches.touchesBegan(1, tern::Point(c.x, 300));
        EXPECT_EQ(hud_->getBtnJump()->isSelected(), c.jump);
        EXPECT_EQ(hud_->getBtnAttack()->isSelected(), !c.jump);
        touches.touchesEnded(1, tern::Point(c.x, 300));
        EXPECT_FALSE(hud_->getBtnJump()->isSelected());
        EXPECT_FALSE(hud_->getBtnAttack()->isSelected());
        restart();
    }
}

TEST_F(RunWindows, TheDistanceLabelShowsWholeMetres) {
    startOverBase();
    struct Case {
        double points;
        const char* shown;
    };
    // A metre is 60 points and the fraction is cut off, not rounded: 599 gives 9, 59.9 gives 0,
    // and 61234 / 60 = 1020.6 gives 1020. The row of 0 after 600 shows that the label follows the
    // value passed and keeps no maximum.
    for (const Case& c :
         {Case{599, "9"}, Case{600, "10"}, Case{0, "0"}, Case{59.9, "0"}, Case{61234, "1020"}}) {
        hud_->updateDist(c.points);
        EXPECT_EQ(hud_->getDistLabel()->getString(), c.shown) << c.points;
    }
}

// Continue closes the menu at once; the run stays still until the countdown's last picture.
TEST_F(RunWindows, PauseContinueCountsTheRunBackIn) {
    startOverBase();
    // startOverBase() halts the game layer; it is set going here so that the pause starts from a
    // running game.
    game_->resumeSchedulerAndActions();
    hud_->menuOnPause(nullptr);
    ASSERT_NE(PauseLayer::getCurPauseLayer(), nullptr);
    EXPECT_TRUE(game_->getIsPause());
    PauseLayer::getCurPauseLayer()->menuOnContinueCB();
    EXPECT_EQ(PauseLayer::getCurPauseLayer(), nullptr);
    ASSERT_NE(ZoCountDownAnim::getCurCountDownAnim(), nullptr);
    // The countdown takes about 3 s, one sound for each picture. After 150 frames (2.5 s) it is
    // still on, and after 190 it has to be over.
    tern::testing::runFrames(150);
    EXPECT_TRUE(game_->getIsPause()) << "still counting";
    tern::testing::runFrames(40);
    EXPECT_FALSE(game_->getIsPause());
    EXPECT_EQ(soundCount("count_down.mp3"), 3u);
}

TEST_F(RunWindows, LeavingFromThePauseMenuStoresNothing) {
    // The run would be worth something if it were settled: 1000 metres make 10000 points, and with
    // the 5000 collected the score would be 15000. Every zero below therefore shows that leaving
    // this way skips the settlement.
    startOverBase(false, 60030);
    hero_->setTotalScore(5000);
    int goldBefore = inventory().getItemBalance(kGold);
    hud_->menuOnPause(nullptr);
    PauseLayer::getCurPauseLayer()->menuOnRestartCB();
    // The scene change takes effect as frames pass, so the running scene is compared only after
    // these two.
    tern::testing::runFrames(2);
    EXPECT_EQ(tern::Director::getInstance()->getRunningScene(), base_);
    // Reads the profile again from storage, so the checks see what was written and not values
    // still held in memory.
    UserDataManager::sharedUserDataManager()->loadUserData();
    EXPECT_EQ(profile().getHighestScore(), 0);
    EXPECT_EQ(profile().getFurthestDist(), 0);
    EXPECT_EQ(profile().getWeeklyScore(), 0);
    EXPECT_EQ(inventory().getItemBalance(kGold), goldBefore);
}

// The key goes to the first open window in this order, and to nothing while a countdown runs.
TEST_F(RunWindows, TheBackKeyAnswersTheWindowsInOrder) {
    startOverBase();
    back();
    ASSERT_NE(PauseLayer::getCurPauseLayer(), nullptr) << "nothing open: pause";
    back();
    EXPECT_EQ(PauseLayer::getCurPauseLayer(), nullptr) << "pause menu: continue";
    ASSERT_NE(ZoCountDownAnim::getCurCountDownAnim(), nullptr);
    back();
    EXPECT_EQ(PauseLayer::getCurPauseLayer(), nullptr) << "a countdown ignores the key";
    // 200 frames outlast one countdown begun before the ignored key press. Had that press opened a
    // pause menu or begun another count, the game would still be paused here.
    tern::testing::runFrames(200);
    EXPECT_FALSE(game_->getIsPause()) << "one countdown, one resume";

    // 20 diamonds are exactly the price of a revive, the least that brings up the offer instead of
    // the result screen.
    inventory().giveItem(kDiamond, 20);
    game_->doPlayerDead();
    ASSERT_NE(PurchaseLayer::getCurPurchaseLayer(), nullptr);
    back();
    EXPECT_EQ(PauseLayer::getCurPauseLayer(), nullptr) << "the offer answers the key itself";
    // The offer closes over the next frames, and only then does the result screen open. Declining
    // costs nothing, so the balance is still 20.
    tern::testing::runFrames(10);
    EXPECT_EQ(PurchaseLayer::getCurPurchaseLayer(), nullptr) << "declined";
    ASSERT_NE(ScoreLayer::getCurScoreLayer(), nullptr);
    EXPECT_EQ(inventory().getItemBalance(kDiamond), 20);
    back();
    EXPECT_TRUE(runIsOnStage()) << "the first press ends the count-up";
    EXPECT_TRUE(ScoreLayer::getCurScoreLayer()->isFinished());
    back();
    tern::testing::runFrames(2);
    EXPECT_EQ(tern::Director::getInstance()->getRunningScene(), base_);
}

TEST_F(RunWindows, TheTutorialEndBoxAnswersTheBackKey) {
    startOverBase(true);
    // The flag is set by hand so that its clearing at the end of the tutorial can be seen. Closing
    // the box also pays the 40 diamonds and leaves the run.
    profile().setIsFirst(true);
    hud_->popGuideFinishDialog();
    ASSERT_NE(MsgBox::getCurMsgBox(), nullptr);
    back();
    tern::testing::runFrames(2);
    EXPECT_EQ(tern::Director::getInstance()->getRunningScene(), base_);
    EXPECT_EQ(inventory().getItemBalance(kDiamond), 40);
    EXPECT_FALSE(profile().getIsFirst());
}

// Buying the revive spends 20 diamonds and brings the hero back after the countdown; a second death
// goes straight to the result.
TEST_F(RunWindows, BuyingTheReviveRevivesAfterTheCountdown) {
    // With 40 diamonds, 20 are left after the purchase, enough for another revive. That no second
    // offer comes is thus due to the revive already used and not to the price.
    inventory().giveItem(kDiamond, 40);
    startOverBase();
    game_->doPlayerDead();
    PurchaseLayer* offer = PurchaseLayer::getCurPurchaseLayer();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getGoodItemId(), PurchaseLayer::kReviveGood);
    offer->menuBuyCallback();
    EXPECT_EQ(PurchaseLayer::getCurPurchaseLayer(), nullptr);
    EXPECT_EQ(inventory().getItemBalance(kDiamond), 20);
    ASSERT_NE(ZoCountDownAnim::getCurCountDownAnim(), nullptr);
    // Paying does not revive yet: the count of revives rises only when the countdown ends, which
    // is also when the game leaves its pause.
    EXPECT_EQ(game_->getReviveTimes(), 0);
    tern::testing::runFrames(200);
    EXPECT_EQ(game_->getReviveTimes(), 1);
    EXPECT_FALSE(game_->getIsPause());
    game_->doPlayerDead();
    EXPECT_EQ(PurchaseLayer::getCurPurchaseLayer(), nullptr);
    EXPECT_NE(ScoreLayer::getCurScoreLayer(), nullptr);
    EXPECT_EQ(inventory().getItemBalance(kDiamond), 20);
}

// A refused purchase closes the dialog, leaves every balance as it was, and the run goes on to its end.
TEST_F(RunWindows, ARefusedPurchaseClosesTheDialogAndChangesNothing) {
    inventory().giveItem(kDiamond, 20);
    startOverBase();
    game_->doPlayerDead();
    PurchaseLayer* offer = PurchaseLayer::getCurPurchaseLayer();
    ASSERT_NE(offer, nullptr);
    // The offer opened with 20 diamonds, and this leaves 15, so the price can no longer be met
    // when the button is pressed. The refusal has to come from the inventory at that moment, not
    // from the check made on opening.
    ASSERT_TRUE(inventory().takeItem(kDiamond, 5)) << "spent elsewhere while the offer was open";
    offer->menuBuyCallback();
    EXPECT_EQ(PurchaseLayer::getCurPurchaseLayer(), nullptr);
    EXPECT_EQ(inventory().getItemBalance(kDiamond), 15);
    EXPECT_EQ(inventory().getItemBalance(PurchaseLayer::kReviveGood), 0);
    EXPECT_NE(ScoreLayer::getCurScoreLayer(), nullptr);
    EXPECT_EQ(game_->getReviveTimes(), 0);

    for (const char* item : {"itemid_good_none", "itemid_good_sprint"}) {
        SCOPED_TRACE(item);
        // The dialog removes itself from the scene, so this reference keeps it alive for the
        // getParent() check afterwards. Its callback is empty: nobody is told of the refusal, and
        // the dialog has to close on its own within the three frames.
        tern::RefPtr<PurchaseLayer> direct(PurchaseLayer::create(ZoCallback(), item, ""));
        ASSERT_NE(direct, nullptr);
        scene_->addChild(direct.get(), 4);
        int gold = inventory().getItemBalance(kGold);
        tern::testing::runFrames(3);
        EXPECT_EQ(PurchaseLayer::getCurPurchaseLayer(), nullptr) << "not left waiting";
        EXPECT_EQ(direct->getParent(), nullptr);
        EXPECT_EQ(inventory().getItemBalance(kGold), gold);
    }
}

TEST_F(RunWindows, TooFewDiamondsGoStraightToTheResult) {
    // One diamond below the price of 20, the largest balance that gets no offer.
    inventory().giveItem(kDiamond, 19);
    startOverBase();
    game_->doPlayerDead();
    EXPECT_EQ(PurchaseLayer::getCurPurchaseLayer(), nullptr);
    EXPECT_NE(ScoreLayer::getCurScoreLayer(), nullptr);
}

TEST(SettlementFigures, DistanceScoreAndGoldOfARun) {
    struct Case {
        const char* name;
        int level;
        double x;
        int score;
        int randomId;
        bool guide;
        bool doubleGood;
        RunSettlement::Figures want;
    };
    // A metre gives 10 points, and gold is one piece for each full 200 points. Hero level 11 adds
    // a tenth: x 5999 is 99 metres, 990 + 250 = 1240, times 1.1 is 1364, and 6 gold. Bonuses 7 and
    // 109 raise the score but leave the gold at 5, so gold does not follow them. Double gold also
    // doubles what a gold bonus brought, 15 to 30. In "short", 59 points are no whole metre and
    // 199 points are no gold.
    for (const Case& c : {
             Case{"plain", 1, 6000, 0, -1, false, false, {100, 1000, 5, 0, false}},
             Case{"gold bonus 9", 1, 6000, 0, 9, false, false, {100, 1000, 15, 0, false}},
             Case{"bonus 9 and double gold", 1, 6000, 0, 9, false, true, {100, 1000, 30, 0, true}},
             Case{"tutorial keeps its good", 1, 6000, 0, -1, true, true, {100, 1000, 5, 0, false}},
             Case{"score bonus 7", 1, 6000, 0, 7, false, false, {100, 1200, 5, 0, false}},
             Case{"senior bonuses", 1, 6000, 0, 109, false, false, {100, 1500, 5, 0, false}},
             Case{"gold bonus 111", 1, 6000, 0, 111, false, false, {100, 1000, 20, 0, false}},
             Case{"hero level 11", 11, 5999, 250, -1, false, false, {99, 1364, 6, 0, false}},
             Case{"short", 1, 59, 199, -1, false, false, {0, 199, 0, 0, false}},
         }) {
        SCOPED_TRACE(c.name);
        RunSettlement::Run run;
        run.heroLevel = c.level;
        run.heroX = c.x;
        run.totalScore = c.score;
        run.randomId = c.randomId;
        run.isGuide = c.guide;
        RunSettlement::Figures f = RunSettlement::figuresOf(run, c.doubleGood);
        EXPECT_EQ(f.distance, c.want.distance);
        EXPECT_EQ(f.score, c.want.score);
        EXPECT_EQ(f.gold, c.want.gold);
        EXPECT_EQ(f.doubleGold, c.want.doubleGold);
    }
}

// What the result screen stores and shows: the medal, the furthest distance kept, one good spent.
TEST_F(RunWindows, TheResultScreenSettlesBeforeItIsShown) {
    struct Case {
        const char* name;
        int best;
        int weekly;
        int furthest;
        bool doubleGood;
        bool newBest;
        bool newWeekly;
        const char* medal;  // the medal picture shown, "" for none
        int furthestAfter;
        int gold;
    };
    // Each row settles the same run of 100 metres, 1000 points and 5 gold against other stored
    // values. A record has to be beaten, not equalled: a best of 1000 gives no new best, while a
    // week of 999 does give a new weekly one. The furthest distance only grows, so 500 stays and
    // 50 becomes 100.
    for (const Case& c :
         {Case{"first run", 0, 0, 0, false, true, true, "medal_history.png", 100, 5},
          Case{"equal to the best", 1000, 0, 500, false, false, true, "medal_weekly.png", 500, 5},
          Case{"above the week only", 5000, 999, 50, true, false, true, "medal_weekly.png", 100, 10},
          Case{"below both", 5000, 5000, 100, false, false, false, "", 100, 5}}) {
        SCOPED_TRACE(c.name);
        startOverBase(false, 6030);
        // The result screen's pictures come with the hub's sheet.
        ASSERT_TRUE(tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/otherui.plist"));
        profile().setHighestScore(c.best);
        profile().setWeeklyScore(c.weekly);
        profile().setFurthestDist(c.furthest);
        // Two goods again, so that using exactly one shows as a difference of 1.
        if (c.doubleGood) inventory().giveItem(kDoubleGold, 2);
        int goldBefore = inventory().getItemBalance(kGold);
        int goodsBefore = inventory().getItemBalance(kDoubleGold);
        hud_->menuOnReliveCancel();
        ScoreLayer* result = ScoreLayer::getCurScoreLayer();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getOutcome().newBest, c.newBest);
        EXPECT_EQ(result->getOutcome().newWeekly, c.newWeekly);
        EXPECT_EQ(medalOf(result), c.medal) << "a new best shows the history medal over the weekly one";
        EXPECT_EQ(inventory().getItemBalance(kGold) - goldBefore, c.gold);
        EXPECT_EQ(goodsBefore - inventory().getItemBalance(kDoubleGold), c.doubleGood ? 1 : 0);
        // The profile is read from storage while the result screen is still up and before any key
        // press, which proves that the values are stored when it opens and not when it is left.
        UserDataManager::sharedUserDataManager()->loadUserData();
        EXPECT_EQ(profile().getFurthestDist(), c.furthestAfter) << "stored";
        EXPECT_EQ(profile().getHighestScore(), std::max(c.best, 1000));
        EXPECT_EQ(tern::UserDefault::getInstance()->getStringForKey(RunSettlement::kRecordKey), "");
        // The first press ends the count-up and the second leaves the run; the frames let the
        // scene change happen before the fixture is rebuilt.
        result->menuOnContinueCB();
        result->menuOnContinueCB();
        tern::testing::runFrames(2);
        restart();
    }
}

TEST_F(RunWindows, SmallFiguresAreFinalAtOnceAndLargeOnesCountUp) {
    startOverBase(false, 630);  // 10 metres, score 100, gold 0
    hud_->menuOnReliveCancel();
    ScoreLayer* small = ScoreLayer::getCurScoreLayer();
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(small->isFinished());
    EXPECT_EQ(small->getLabel(ScoreLayer::kScore)->getString(), "100");
    // With figures this small there is no count-up to cut short, so a single press is enough,
    // unlike the larger runs above.
    small->menuOnContinueCB();
    tern::testing::runFrames(2);
    EXPECT_EQ(tern::Director::getInstance()->getRunningScene(), base_) << "the first press leaves";
}

TEST_F(RunWindows, TheCountUpClimbsInEqualStepsToTheTargets) {
    startOverBase(false, 60030);  // 1000 metres, score 10000, gold 50
    hud_->menuOnReliveCancel();
    ScoreLayer* result = ScoreLayer::getCurScoreLayer();
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->isFinished());
    int last = 0;
    // All values seen on the way have to be multiples of one step, the target divided by
    // kCountSteps, and never fall. After 30 frames the score has to be under way but short of
    // 10000, so the press below really cuts a count-up off.
    for (int i = 0; i < 30; ++i) {
        tern::testing::runFrames(1);
        int now = result->getShown(ScoreLayer::kScore);
        EXPECT_GE(now, last);
        EXPECT_EQ(now % (10000 / ScoreLayer::kCountSteps), 0);
        last = now;
    }
    EXPECT_GT(last, 0);
    EXPECT_LT(last, 10000);
    EXPECT_LE(result->getShown(ScoreLayer::kDistance), 1000);
    result->menuOnContinueCB();
    EXPECT_TRUE(result->isFinished()) << "the first press shows the final figures";
    EXPECT_EQ(result->getLabel(ScoreLayer::kGold)->getString(), "50");
    EXPECT_TRUE(runIsOnStage());
}

// An inventory that cannot take the gold at the run's end: the result screen says so, the record stays
// beside the settings, and the next launch pays it once, also after something else moved the gold.
TEST_F(RunWindows, GoldTheInventoryCannotTakeIsKeptAndPaidOnceAtTheNextLaunch) {
    namespace fs = std::filesystem;
    const fs::path records = tern::FileUtils::getInstance()->getWritablePath() + RunSettlement::kRecordFolder;
    // Counts the entries in the record folder. The error code keeps a folder that does not exist
    // from throwing: the iterator is then at its end and the count is 0.
    auto pending = [&] {
        std::error_code ec;
        int n = 0;
        for (fs::directory_iterator it(records, ec), end; !ec && it != end; it.increment(ec)) ++n;
        return n;
    };
    startOverBase(false, 6030);  // 100 metres: 5 gold
    // With the inventory gone before the settlement, the 5 gold cannot be credited. The figures
    // come from the run alone, so the screen can still show them.
    InventoryService::destroyInstance();
    hud_->menuOnReliveCancel();
    ScoreLayer* result = ScoreLayer::getCurScoreLayer();
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->getOutcome().goldStored);
    EXPECT_EQ(result->getFigures().gold, 5) << "the screen shows the gold earned";
    EXPECT_EQ(pending(), 1) << "the record is kept";
    ASSERT_TRUE(inventory().initializeAt("run-test", dir_.file("inventory-pack.db")));
    // Moves the balance between the failure and the recovery. The debt has to be added to whatever
    // is there, 7 + 5 = 12; putting back a balance noted at the run's end would lose the 7.
    inventory().giveItem(kGold, 7);
    EXPECT_TRUE(RunSettlement::recoverPending());
    EXPECT_EQ(inventory().getItemBalance(kGold), 12);
    EXPECT_EQ(pending(), 0);
    EXPECT_FALSE(RunSettlement::recoverPending()) << "paid once";
    EXPECT_EQ(inventory().getItemBalance(kGold), 12);
}

// A record whose gold was committed but which a kill left behind pays nothing more.
TEST_F(RunWindows, ARecordLeftAfterItsGoldWasPaidPaysNothingMore) {
    startOverBase(false, 6030);
    hud_->menuOnReliveCancel();
    ASSERT_NE(ScoreLayer::getCurScoreLayer(), nullptr);
    EXPECT_TRUE(ScoreLayer::getCurScoreLayer()->getOutcome().goldStored);
    // Taken after the real settlement has paid its 5 gold, so any further change has to come from
    // the planted record.
    const int gold = inventory().getItemBalance(kGold);
    // Put back the record as the kill would have left it: its ledger is already stamped.
    const std::string path = tern::FileUtils::getInstance()->getWritablePath() +
                             RunSettlement::kRecordFolder + "/0123456789abcdef.pending";
    // The id appears in the file name, in the record and in the ledger name below. All three have
    // to agree, or the recovery would not find the stamp and would pay the 5 gold.
    ASSERT_TRUE(tern::FileUtils::writeFileAtomically(path, "2 0123456789abcdef 100 1000 5 0 0"));
    // Stamps the ledger with a sprint instead of gold, so the gold balance moves only if the
    // recovery pays again.
    inventory().grantOnce("ledger_run_0123456789abcdef", 1, "itemid_good_sprint", 1);
    // True means that a record was dealt with, even though it paid nothing; its file is removed
    // all the same.
    EXPECT_TRUE(RunSettlement::recoverPending());
    EXPECT_EQ(inventory().getItemBalance(kGold), gold);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A record left by a settlement cut short: each store's part is done once, whatever was done before.
TEST_F(RunWindows, AnInterruptedSettlementIsCompletedOnceAtLaunch) {
    struct Case {
        const char* name;
        int goldNow;  // the balance when the record was written was 100
        int goldAfter;
    };
    // This form of record has no ledger and tells by the balance whether it was paid. At 100, the
    // balance it noted, the 5 gold are still owed and make 105; at 105 they have already arrived
    // and nothing is added.
    for (const Case& c : {Case{"killed before paying", 100, 105}, Case{"killed after paying", 105, 105}}) {
        SCOPED_TRACE(c.name);
        // Gives only the difference to the wanted balance: 100 in the first row and nothing in the
        // second, where the first row has left 105.
        inventory().giveItem(kGold, c.goldNow - inventory().getItemBalance(kGold));
        tern::UserDefault::getInstance()->setStringForKey(RunSettlement::kRecordKey,
                                                          "1 100 1000 5 0 0 100 0");
        EXPECT_TRUE(RunSettlement::recoverPending());
        EXPECT_EQ(inventory().getItemBalance(kGold), c.goldAfter);
        EXPECT_EQ(profile().getHighestScore(), 1000);
        EXPECT_EQ(profile().getFurthestDist(), 100);
        EXPECT_FALSE(RunSettlement::recoverPending()) << "done once";
        EXPECT_EQ(inventory().getItemBalance(kGold), c.goldAfter);
    }
    tern::UserDefault::getInstance()->setStringForKey(RunSettlement::kRecordKey, "1 100 x");
    EXPECT_FALSE(RunSettlement::recoverPending()) << "an unreadable record is dropped";
    EXPECT_EQ(tern::UserDefault::getInstance()->getStringForKey(RunSettlement::kRecordKey), "");
}

}  // namespace

namespace {

// The bar fills over 25600 points of running while it is shown (the run shows it at the start of each
// boss cycle); hidden, running adds nothing to it.
TEST_F(RunWindows, TheDistanceToBossBarFillsOnlyWhileShown) {
    startOverBase();
    ZoHealthBar* bar = hud_->getDistProg();
    ASSERT_NE(bar, nullptr);
    hud_->hideDistProg();
    EXPECT_FALSE(bar->isVisible());
    hud_->addDistProg(5000);
    EXPECT_EQ(hud_->getDistProgPercent(), 0);
    EXPECT_EQ(bar->getPercent(), 0);
    hud_->showDistProg();
    EXPECT_TRUE(bar->isVisible());
    struct Step {
        float dx;
        int percent;
    };
    // One percent is 256 points, and fractions are cut off. The steps add up to 255, 256, 12800,
    // 25599 and 25600, so they stop one point short of a percent, exactly on it, at half, one
    // point short of full, and at full. If the 5000 points added while hidden had counted, the
    // first step would already show 20.
    for (const Step& s : {Step{255, 0}, Step{1, 1}, Step{12544, 50}, Step{12799, 99}, Step{1, 100}}) {
        hud_->addDistProg(s.dx);
        EXPECT_EQ(bar->getPercent(), s.percent) << s.dx;
    }
    ASSERT_NE(bar->getMark(), nullptr);
    ASSERT_NE(bar->getEnd(), nullptr);
    EXPECT_NEAR(bar->getMark()->getPositionX(), bar->getBarWidth(), 1.0f) << "the mark sits on the end cap";
    hud_->hideDistProg();
    EXPECT_FALSE(bar->isVisible());
    // Hiding also empties the bar, so the next boss cycle starts from 0.
    EXPECT_EQ(bar->getPercent(), 0);
}

}  // namespace
