// The settings screen: each switch changes the stored setting at once and shows its new state; music
// switched back on is heard at once; the jump side changes the caption only, and the halves of the
// screen in the next run.
#include <gtest/gtest.h>

#include "data/GameConfig.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/MenuItem.h"
#include "engine/sprites/Sprite.h"
#include "tests/ui/screens/SettingsScreensEnv.h"
#include "ui/screens/SettingScene.h"
#include "ui/widgets/ZoButton.h"

namespace {

class SettingSceneTest : public SettingsScreensEnv {
protected:
    SettingScene* open() {
        push(SettingScene::scene());
        for (tern::Node* child : running()->getChildren())
            if (auto* layer = dynamic_cast<SettingScene*>(child)) return layer;
        ADD_FAILURE() << "the settings scene holds no settings layer";
        return nullptr;
    }
    static std::string captionOf(const ZoButton* button) { return frameOf(button->getTextSprite()); }
    static std::string pictureOf(const ZoButton* button) { return frameOf(button->getNormalImage()); }
    // The settings as a restarted game reads them from the store.
    static void reloadSettings() {
        tern::UserDefault::destroyInstance(false);
        GameConfig::loadGameConfig();
    }
    static size_t musicStarts() {
        size_t n = 0;
        for (const std::string& call : audio().calls())
            n += call.find("playBackgroundMusic") == 0 &&
                 call.find("/sounds/background.mp3 loop=1") != std::string::npos;
        return n;
    }
};

TEST_F(SettingSceneTest, MusicSwitchedBackOnPlaysAtOnceAndOffStopsIt) {
    GameConfig::switchMusicOff();
    SettingScene* screen = open();
    ASSERT_NE(screen, nullptr);
    ZoButton* music = screen->getMusicButton();
    EXPECT_EQ(pictureOf(music), "draw_btn_3.png");
    EXPECT_EQ(captionOf(music), "music_off.png");
    audio().clearCalls();

    tap(music);
    EXPECT_EQ(musicStarts(), 1u);
    EXPECT_TRUE(tern::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(pictureOf(music), "draw_btn_1.png");
    EXPECT_EQ(captionOf(music), "music_on.png");
    reloadSettings();
    EXPECT_TRUE(GameConfig::isMusicOn());

    tap(music);
    EXPECT_FALSE(tern::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(musicStarts(), 1u) << "switching off starts nothing";
    EXPECT_EQ(pictureOf(music), "draw_btn_3.png");
    reloadSettings();
    EXPECT_FALSE(GameConfig::isMusicOn());
}

TEST_F(SettingSceneTest, EachSwitchStoresItsSettingAndShowsIt) {
    struct Case {
        const char* name;
        ZoButton* (SettingScene::*button)() const;
        bool (*setting)();
        const char* onPicture;
        const char* offPicture;
        const char* onCaption;
        const char* offCaption;
    };
    const Case cases[] = {
        {"effects", &SettingScene::getEffectButton, &GameConfig::isEffectOn, "draw_btn_1.png",
         "draw_btn_3.png", "effect_on.png", "effect_off.png"},
        // The jump side is no on/off choice: its picture stays, only the caption tells the side.
        {"jump side", &SettingScene::getJumpButton, &GameConfig::isJumpLeft, "draw_btn_1.png",
         "draw_btn_1.png", "jump_left.png", "jump_right.png"},
    };
    SettingScene* screen = open();
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoButton* button = (screen->*c.button)();
        ASSERT_TRUE(c.setting()) << "a fresh installation has it on (the jump on the left)";
        EXPECT_EQ(pictureOf(button), c.onPicture);
        EXPECT_EQ(captionOf(button), c.onCaption);
        for (bool expected : {false, true}) {
            tap(button);
            EXPECT_EQ(c.setting(), expected);
            EXPECT_EQ(pictureOf(button), expected ? c.onPicture : c.offPicture);
            EXPECT_EQ(captionOf(button), expected ? c.onCaption : c.offCaption);
            reloadSettings();
            EXPECT_EQ(c.setting(), expected) << "stored at once";
        }
    }
}

TEST_F(SettingSceneTest, BackReturnsToTheHubOnceByButtonOrKey) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        SettingScene* screen = open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(stackDepth(), 2u);
        if (byKey) {
            // A second press before the hub has come back must not leave the hub as well.
            tern::KeyDispatcher& keys = tern::Director::getInstance()->getKeyDispatcher();
            keys.dispatch(tern::KeyDispatcher::Key::Back);
            keys.dispatch(tern::KeyDispatcher::Key::Back);
            tern::testing::runFrames(1);
        } else {
            tapAt(tern::Point(50, 445));
        }
        EXPECT_EQ(running(), hub_);
        EXPECT_EQ(stackDepth(), 1u);
    }
}

}  // namespace
