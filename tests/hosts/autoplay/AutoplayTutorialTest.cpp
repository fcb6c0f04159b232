// The autoplay playing the tutorial as a player does: it waits for each lesson's finger and presses what
// it points at, on the buttons themselves wherever the jump side puts them, and jumps between lessons
// only while the lessons leave the jump open; the end box pays the first tutorial's diamonds and leads
// back to the screen below the run.
#include <gtest/gtest.h>

#include "data/UserDataManager.h"
#include "hosts/runner/Autoplay.h"
#include "tests/game/run/RunTestEnv.h"
#include "ui/widgets/MsgBox.h"

namespace {

const char* const kDiamond = "itemid_currency_diamond";

class AutoplayTutorial : public RunTestEnv {
protected:
    void SetUp() override {
        RunTestEnv::SetUp();
        tern::FileUtils::getInstance()->setAssetRoot(RUNNER_BINARY_DIR "/assets");
        ASSERT_TRUE(tern::FileUtils::getInstance()->isFileExist("maps/map0-1-9.tmx"))
            << "the tutorial's chunks come from the build's asset pack";
        // The sheets the start scene loads for every screen, the end box's among them.
        for (const char* sheet : {"ui/commonbg.plist", "ui/commonui.plist", "ui/gametext.plist"})
            tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }

    // The tutorial over a plain scene, played frame by frame as the host plays it, until the run has
    // gone and its scene is back or the frames run out.
    void playTutorial(int maxFrames) {
        below_ = tern::Scene::create();
        tern::Director::getInstance()->runWithScene(below_);
        tern::testing::runFrames(1);
        GameScene* run = GameScene::createRunScene(true);
        ASSERT_NE(run, nullptr);
        tern::Director::getInstance()->pushScene(run);
        for (frames_ = 0; frames_ < maxFrames; ++frames_) {
            autoplay_.beforeFrame();
            tern::Director::getInstance()->mainLoop(tern::testing::kFrameStep);
            autoplay_.afterFrame();
            if (MsgBox::getCurMsgBox()) sawEndBox_ = true;
            if (tern::Director::getInstance()->getRunningScene() == below_) break;
        }
    }

    Autoplay autoplay_;
    tern::Scene* below_ = nullptr;
    bool sawEndBox_ = false;
    int frames_ = 0;
};

TEST_F(AutoplayTutorial, FollowsEveryLessonToTheEndOnEitherJumpSide) {
    for (bool jumpLeft : {true, false}) {
        SCOPED_TRACE(jumpLeft ? "jump on the left" : "jump on the right");
        jumpLeft ? GameConfig::switchJumpLeft() : GameConfig::switchJumpRight();
        UserDataManager* profile = UserDataManager::sharedUserDataManager();
        profile->setIsFirst(true);
        profile->saveUserData();
        int diamonds = inventory().getItemBalance(kDiamond);
        HeroDamage::resetProcessTally();
        autoplay_ = Autoplay();

        playTutorial(6000);
        EXPECT_EQ(tern::Director::getInstance()->getRunningScene(), below_)
            << "after " << frames_ << " frames";
        EXPECT_TRUE(sawEndBox_);
        nlohmann::json line;
        autoplay_.report(line);
        EXPECT_EQ(line["autoplay"]["lessons"], 10);
        EXPECT_EQ(autoplay_.getChunksPassed(), 8) << "the end comes within the last chunk";
        EXPECT_EQ(autoplay_.getFirstLossChunk(), -1);
        EXPECT_EQ(inventory().getItemBalance(kDiamond), diamonds + 40);
        EXPECT_FALSE(profile->getIsFirst());
    }
}

}  // namespace
