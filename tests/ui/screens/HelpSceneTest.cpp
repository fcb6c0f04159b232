// The help screen: its back way returns to the hub, and its tutorial button plays the tutorial in its
// place, so that the tutorial's end box leads back to the hub; the box pays its diamonds the first time
// only.
#include <gtest/gtest.h>

#include "data/UserDataManager.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/LoadLayer.h"
#include "tests/ui/screens/SettingsScreensEnv.h"
#include "ui/screens/HelpScene.h"
#include "ui/widgets/MsgBox.h"

namespace {

constexpr int kTutorialChunks = 9;
const tern::Point kGuideButton(400, 40);
const tern::Point kBackButton(56, 403);
// Where the tutorial end box's confirm button sits.
const tern::Point kBoxConfirm(400, 140);

class HelpSceneTest : public SettingsScreensEnv {
protected:
    // Plays the tutorial that the help screen's button starts up to its end box and confirms the box.
    void playTutorialFromHelp() {
        push(HelpScene::scene());
        tapAt(kGuideButton);
        auto* run = dynamic_cast<GameScene*>(running());
        ASSERT_NE(run, nullptr) << "the tutorial button starts a run";
        EXPECT_TRUE(run->getIsGuide());
        EXPECT_EQ(run->getTag(), GameScene::kRunSceneTag);
        EXPECT_EQ(stackDepth(), 2u) << "the run takes the help screen's place over the hub";
        tern::testing::runFrames(LoadLayer::kStepCount + 1);
        GameLayer* game = run->getGameLayer();
        ASSERT_NE(game, nullptr);
        // The rest of the tutorial streamed at once: its last chunk holds the end marker.
        while (game->getMapIndex() < kTutorialChunks) game->addMap(game->getMapIndex() + 1);
        ASSERT_EQ(game->getEndItems()->count(), 1u);
        game->finishGuide();
        for (int frame = 0; frame < 600 && !MsgBox::getCurMsgBox(); ++frame) tern::testing::runFrames(1);
        ASSERT_NE(MsgBox::getCurMsgBox(), nullptr) << "the end marker's farewell opens the end box";
        tapAt(kBoxConfirm);
        tern::testing::runFrames(1);
    }
};

TEST_F(HelpSceneTest, BackReturnsToTheHubByButtonOrKey) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        push(HelpScene::scene());
        ASSERT_EQ(stackDepth(), 2u);
        byKey ? pressBack() : tapAt(kBackButton);
        EXPECT_EQ(running(), hub_);
        EXPECT_EQ(stackDepth(), 1u);
    }
}

TEST_F(HelpSceneTest, TheTutorialReturnsToTheHubAndPaysItsDiamondsTheFirstTimeOnly) {
    UserDataManager* profile = UserDataManager::sharedUserDataManager();
    ASSERT_TRUE(profile->getIsFirst());
    for (int time : {1, 2}) {
        SCOPED_TRACE("tutorial " + std::to_string(time));
        playTutorialFromHelp();
        EXPECT_EQ(running(), hub_) << "not the help screen";
        EXPECT_EQ(stackDepth(), 1u);
        EXPECT_EQ(inventory().getItemBalance(kDiamond), 40) << "paid once";
        EXPECT_FALSE(profile->getIsFirst());
        profile->loadUserData();
        EXPECT_FALSE(profile->getIsFirst()) << "the profile stored it";
    }
}

}  // namespace
