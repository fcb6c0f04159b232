// The start scene: the hub's sheets load one a frame under the logo, a tap during the logo does
// nothing, a tap during the story enters the hub at once, and an untouched story ends in the hub.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/armature/Armature.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/LabelTTF.h"
#include "platform/PlatformBridge.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/ui/screens/HubTestEnv.h"

namespace {

class StartLogo : public HubTestEnv {
protected:
    void SetUp() override {
        HubTestEnv::SetUp();
        tern::SpriteFrameCache::destroyInstance();
        tern::Scene* scene = StartLogoScene::scene();
        ASSERT_NE(scene, nullptr);
        start_ = dynamic_cast<StartLogoScene*>(scene->getChildren().front());
        ASSERT_NE(start_, nullptr);
        tern::Director::getInstance()->runWithScene(scene);
    }
    // Frames until `done` holds, at most `limit`; the frame it held, or -1.
    template <typename Done>
    static int playUntil(int limit, Done done) {
        for (int frame = 1; frame <= limit; ++frame) {
            frames(1);
            if (done()) return frame;
        }
        return -1;
    }
    static bool onHub() { return dynamic_cast<MainScene*>(running()) != nullptr; }

    StartLogoScene* start_ = nullptr;
};

TEST_F(StartLogo, TheSheetsLoadOneAFrameUnderTheLogo) {
    tern::SpriteFrameCache* frames = tern::SpriteFrameCache::getInstance();
    for (int step = 0; step < StartLogoScene::kPreloadSteps; ++step) {
        EXPECT_FALSE(frames->isSheetLoaded(StartLogoScene::kPreloadSheets[step])) << step;
        HubTestEnv::frames(1);
        EXPECT_TRUE(frames->isSheetLoaded(StartLogoScene::kPreloadSheets[step])) << step;
    }
    EXPECT_FALSE(start_->getIsLoaded());
    HubTestEnv::frames(1);
    EXPECT_TRUE(start_->getIsLoaded());
    EXPECT_FALSE(start_->getIsLogoDone());
    EXPECT_FALSE(start_->getTipLabel()->isVisible());
    // Without the app's Java part the build's version stands in, so the label never reads a lone "V".
    EXPECT_EQ(start_->getVersionLabel()->getString(), std::string("V") + PlatformBridge::buildVersion());
    EXPECT_STRNE(PlatformBridge::buildVersion(), "");
    EXPECT_EQ(start_->getVersionLabel()->getPosition(), tern::Point(730, 20));
}

TEST_F(StartLogo, ATapDuringTheLogoDoesNothingAndOneDuringTheStoryEntersTheHub) {
    frames(60);
    tap(tern::Point(400, 240));
    frames(2);
    EXPECT_FALSE(onHub());
    EXPECT_TRUE(start_->getLogo()->isVisible());

    ASSERT_GT(playUntil(400, [this] { return start_->getIsLogoDone(); }), 0);
    EXPECT_FALSE(start_->getLogo()->isVisible());
    frames(1);
    EXPECT_TRUE(start_->getTipLabel()->isVisible()) << "the tip says a tap enters the game";
    tap(tern::Point(400, 240));
    frames(1);
    ASSERT_TRUE(onHub());
    EXPECT_EQ(running()->getTag(), MainScene::kHubSceneTag);
}

// The logo takes its 120 frames at half speed; the four panels then take 1.3 s each.
TEST_F(StartLogo, AnUntouchedStoryEndsInTheHub) {
    const int logoEnd = playUntil(400, [this] { return start_->getIsLogoDone(); });
    EXPECT_NEAR(logoEnd, 240, 3);
    const int hubAt = playUntil(400, [] { return onHub(); });
    ASSERT_GT(hubAt, 0);
    EXPECT_NEAR(hubAt, 4 * 78, 4);
    frames(1);
    EXPECT_NE(MainLayer::getInstance(), nullptr);
}

// A pack without the logo's armature: the scene logs it, plays the story, and the hub follows
// untouched as after the logo.
class StartLogoWithoutArmature : public HubTestEnv {
protected:
    void SetUp() override {
        HubTestEnv::SetUp();
        namespace fs = std::filesystem;
        const fs::path pack = RUNNER_BINARY_DIR "/assets";
        const fs::path copy = dir_.path() + "assets";
        fs::create_directories(copy / "armature");
        for (const auto& entry : fs::directory_iterator(pack))
            if (entry.path().filename() != "armature")
                fs::create_symlink(entry.path(), copy / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(pack / "armature"))
            if (entry.path().filename().string().rfind("logo-Animation", 0) != 0)
                fs::create_symlink(entry.path(), copy / "armature" / entry.path().filename());
        tern::FileUtils::getInstance()->setAssetRoot(copy.string());
        tern::SpriteFrameCache::destroyInstance();
        StartLogoScene::preloadAll();
    }
    testsupport::TempDir dir_;
};

TEST_F(StartLogoWithoutArmature, TheStoryStillPlaysAndTheHubFollows) {
    testsupport::LogCapture log(tern::LogLevel::Warning);
    tern::Scene* scene = StartLogoScene::scene();
    ASSERT_NE(scene, nullptr);
    auto* start = dynamic_cast<StartLogoScene*>(scene->getChildren().front());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getLogo(), nullptr);
    EXPECT_TRUE(log.hasPrefix("start: the logo armature"));
    tern::Director::getInstance()->runWithScene(scene);
    frames(100);
    EXPECT_GE(start->getStoryStep(), 1) << "the second panel shows after 1.3 s";
    int frame = 100;
    for (; frame < 500 && !dynamic_cast<MainScene*>(running()); ++frame) frames(1);
    EXPECT_NEAR(frame, 4 * 78, 10) << "the four panels, then the hub, with no tap";
}

}  // namespace
