// Start-up and lifecycle of the game's application: the engine set-up, the first hero granted once,
// background and foreground pausing only the sound the player switched on, the native entry points.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "app/GameApplication.h"
#include "data/GameConfig.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/View.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/JniHelper.h"
#include "engine/storage/UserDefault.h"
#include "platform/InventoryService.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/TempDir.h"

// Declared here by hand so that the tests can call the entry point directly. C linkage keeps the
// unmangled name by which the Java VM finds a native method.
extern "C" void Java_com_tern_lib_TernRenderer_nativeInit(JNIEnv* env, jclass clazz, jint width, jint height);

namespace {

// Gives each test an empty writable directory and fresh stores, and lets it start the application
// as often as it needs. Launches within one test share the directory, so what one launch saves the
// next can read.
class GameStartUp : public tern::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tern::FileUtils::getInstance()->setAssetRoot(RUNNER_TEST_FIXTURES "/run");
        tern::FileUtils::getInstance()->setWritablePath(dir_.path());
        // The stores are dropped after the writable path is set, so the instances made next use
        // this test's directory and not the one of an earlier test.
        resetStores();
        // An empty scene stands in for the game's own first scene, so a launch does not depend on
        // that scene's contents.
        GameApplication::setFirstSceneOverride([] { return tern::Scene::create(); });
    }
    void TearDown() override {
        // The application goes first, while the engine and the stores it was started with still
        // exist. The stores are dropped last, so the next test inherits no instance bound to this
        // directory.
        app_.reset();
        GameApplication::setFirstSceneOverride(nullptr);
        EngineTest::TearDown();
        resetStores();
    }
    static void resetStores() {
        InventoryService::destroyInstance();
        tern::UserDefault::destroyInstance(false);
        tern::AudioEngine::end();
    }
    // A launch as a new process makes it: stores read again from disk.
    void launch() {
        // The old application must be gone before the director and stores are destroyed under it.
        // Only then is a new one built, which finds nothing in memory and has to load from disk.
        // The assertion ends launch() alone, not the calling test.
        app_.reset();
        tern::Director::destroyInstance();
        resetStores();
        app_ = std::make_unique<GameApplication>();
        ASSERT_EQ(app_->run(), 0);
    }
    static int heroZeroBalance() {
        return InventoryService::getInstance()->getItemBalance("itemid_good_role_0");
    }
    static tern::SilentAudioBackend& audio() { return *tern::AudioEngine::getInstance()->silentBackend(); }

    testsupport::TempDir dir_;
    std::unique_ptr<GameApplication> app_;
};

TEST_F(GameStartUp, FirstLaunchGrantsHeroZeroOnceAndLaterLaunchesNothing) {
    // The first launch finds an empty directory, grants the hero and clears the first-run flag.
    // The two later launches read that flag back from disk, so the balance stays at 1 instead of
    // climbing to 2 and 3.
    launch();
    EXPECT_EQ(heroZeroBalance(), 1);
    EXPECT_FALSE(GameConfig::isFirstRun());
    launch();
    EXPECT_EQ(heroZeroBalance(), 1);
    launch();
    EXPECT_EQ(heroZeroBalance(), 1);
}

// The grant is the inventory's own once-only record: a settings file that loses the first-run flag
// (damaged, or a second first launch beside the first) grants nothing more; an installation from before
// the record, whose hero 0 is owned or whose flag is cleared, is not granted again; an inventory that
// cannot take the grant keeps the flag so that the next launch tries again.
TEST_F(GameStartUp, HeroZeroIsGrantedOnceWhateverHappensToTheSettingsFile) {
    const std::string settings = dir_.file("UserDefault.xml");
    launch();
    ASSERT_EQ(heroZeroBalance(), 1);
    for (const std::string damage :
         {"", "<?xml version=\"1.0\"?><userDefaultRoot><entry key=", "\x01\x02garbage"}) {
        app_.reset();
        resetStores();
        std::ofstream(settings, std::ios::trunc) << damage;
        launch();
        EXPECT_EQ(heroZeroBalance(), 1) << "settings damaged as '" << damage << "'";
    }

    // Before the record: hero 0 owned at level 3 and a settings file that reads as a first run.
    app_.reset();
    resetStores();
    const std::string inventory = dir_.file("inventory.db");
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((inventory + suffix).c_str());
    std::remove(settings.c_str());
    ASSERT_TRUE(InventoryService::getInstance()->initializeAt("run_test_secret", inventory));
    InventoryService::getInstance()->giveItem("itemid_good_role_0", 3);
    resetStores();
    launch();
    EXPECT_EQ(heroZeroBalance(), 3);

    // An inventory that cannot be opened: nothing granted, the flag kept; the next good launch grants.
    app_.reset();
    resetStores();
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((inventory + suffix).c_str());
    std::remove(settings.c_str());
    std::ofstream(inventory) << "not a database, not a database, not a database, not a database";
    launch();
    EXPECT_TRUE(GameConfig::isFirstRun());
    app_.reset();
    resetStores();
    std::remove(inventory.c_str());
    launch();
    EXPECT_EQ(heroZeroBalance(), 1);
    EXPECT_FALSE(GameConfig::isFirstRun());
}

// The design area is stretched over any screen: 800 × 480 whatever the aspect ratio.
TEST_F(GameStartUp, LaunchConfiguresTheDirectorAndShowsTheFirstScene) {
    // The frame size is set before the launch so that the application computes its scale from it.
    tern::View::sharedView()->setFrameSize(1280, 600);
    launch();
    tern::Director* director = tern::Director::getInstance();
    EXPECT_EQ(director->getView(), tern::View::sharedView());
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    tern::View* view = tern::View::sharedView();
    EXPECT_EQ(view->getDesignResolutionSize(), tern::Size(800, 480));
    EXPECT_EQ(view->getResolutionPolicy(), tern::ResolutionPolicy::ExactFit);
    // The two axes scale independently under ExactFit: 1280 / 800 = 1.6 across and 600 / 480 =
    // 1.25 down.
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.6f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 1.25f);
    tern::testing::runFrames(1);
    EXPECT_NE(director->getRunningScene(), nullptr);
    EXPECT_TRUE(InventoryService::getInstance()->isInitialized());
}

// One combination of settings with the exact audio backend calls, in order, expected on leaving
// and on returning. An empty list means that the backend must not be touched.
struct LifecycleCase {
    const char* name;
    bool musicOn;
    bool effectsOn;
    bool musicPlaying;
    std::vector<std::string> background;
    std::vector<std::string> foreground;
};

class Lifecycle : public GameStartUp, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(Lifecycle, BackgroundAndForegroundPauseAndResumeOnlyWhatIsSwitchedOn) {
    const LifecycleCase& c = GetParam();
    launch();
    // The switches come after the launch, which discards the loaded stores. Music is started
    // straight on the engine, past the setting, so it can be playing even while music is switched
    // off.
    if (!c.musicOn) GameConfig::switchMusicOff();
    if (!c.effectsOn) GameConfig::switchEffectOff();
    if (c.musicPlaying) tern::AudioEngine::getInstance()->playBackgroundMusic("sounds/battle.mp3", true);
    // Drops the calls made by the launch, the switches and the music start, so that the comparison
    // sees the transition alone.
    audio().clearCalls();
    app_->applicationDidEnterBackground();
    EXPECT_FALSE(tern::Director::getInstance()->isAnimating());
    EXPECT_EQ(audio().calls(), c.background);
    audio().clearCalls();
    app_->applicationWillEnterForeground();
    EXPECT_TRUE(tern::Director::getInstance()->isAnimating());
    EXPECT_EQ(audio().calls(), c.foreground);
}

// Pausing music needs both the setting and a playing track, while resuming goes by the setting
// alone: AllOnNoMusicYet has no pauseBackgroundMusic but still a resumeBackgroundMusic. In
// MusicOff a track is playing, yet it is neither paused nor resumed. The lambda puts the case name
// into the test name, so a failure shows which combination broke.
INSTANTIATE_TEST_SUITE_P(
    Settings, Lifecycle,
    ::testing::Values(
        LifecycleCase{"AllOnMusicPlaying",
                      true,
                      true,
                      true,
                      {"pauseBackgroundMusic", "pauseAllEffects"},
                      {"resumeBackgroundMusic", "resumeAllEffects"}},
        LifecycleCase{"AllOnNoMusicYet",
                      true,
                      true,
                      false,
                      {"pauseAllEffects"},
                      {"resumeBackgroundMusic", "resumeAllEffects"}},
        LifecycleCase{"MusicOff", false, true, true, {"pauseAllEffects"}, {"resumeAllEffects"}},
        LifecycleCase{"EffectsOff", true, false, true, {"pauseBackgroundMusic"}, {"resumeBackgroundMusic"}},
        LifecycleCase{"AllOff", false, false, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameStartUp, FramesStopInTheBackgroundAndTheSceneResumesWhereItWas) {
    launch();
    tern::testing::runFrames(3);
    // The count is taken after the launch and three frames, and later checks are relative to it.
    // The five frames run in the background must add nothing, and the two after the return must
    // add exactly two.
    unsigned long frames = tern::Director::getInstance()->getTotalFrames();
    app_->applicationDidEnterBackground();
    tern::testing::runFrames(5);
    EXPECT_EQ(tern::Director::getInstance()->getTotalFrames(), frames);
    app_->applicationWillEnterForeground();
    tern::testing::runFrames(2);
    EXPECT_EQ(tern::Director::getInstance()->getTotalFrames(), frames + 2);
}

// Inventory events after the application is gone reach no deleted receiver.
TEST_F(GameStartUp, DestructionUnregistersTheInventoryReceiver) {
    launch();
    app_.reset();
    // If the destroyed application were still registered, this event would call into freed memory.
    // The balance of 5 shows that the inventory goes on working without that receiver.
    InventoryService::getInstance()->giveItem("itemid_currency_diamond", 5);
    EXPECT_EQ(InventoryService::getInstance()->getItemBalance("itemid_currency_diamond"), 5);
}

TEST(NativeEntry, LibraryLoadHandsOverTheMachineAndAsksForVersionOnePointFour) {
    // 0x10004 is JNI_VERSION_1_4, with major version 1 in the upper 16 bits and minor version 4 in
    // the lower.
    EXPECT_EQ(JNI_OnLoad(nullptr, nullptr), 0x10004);
    EXPECT_EQ(tern::JniHelper::getJavaVM(), nullptr);
}

// A re-created surface finds the view in place: no second application, no second launch.
TEST(NativeEntry, RendererEntryWithAViewAlreadySetDoesNothing) {
    // A view already set on the director is what marks the game as started. The frame size is
    // preset to 800 × 480 so that a wrongly applied 1920 × 1080 would show.
    tern::Director::getInstance()->setView(tern::View::sharedView());
    tern::View::sharedView()->setFrameSize(800, 480);
    tern::Application* before = tern::Application::sharedApplication();
    Java_com_tern_lib_TernRenderer_nativeInit(nullptr, nullptr, 1920, 1080);
    EXPECT_EQ(tern::Application::sharedApplication(), before);
    EXPECT_EQ(tern::View::sharedView()->getFrameSize(), tern::Size(800, 480));
    // This test has no fixture to tidy up after it, so it removes the director, and the view set
    // on it, itself.
    tern::Director::destroyInstance();
}

// The first surface starts the one application of the process with the surface's size; a second
// surface (re-created after a pause) changes nothing.
TEST_F(GameStartUp, FirstRendererEntryStartsTheGameOnceWithTheSurfaceSize) {
    // The new director has no view, which is the state in which the entry point starts the game.
    // The application is made by the entry point and not by launch(), so app_ stays empty.
    tern::Director::destroyInstance();
    ASSERT_EQ(tern::Director::getInstance()->getView(), nullptr);
    Java_com_tern_lib_TernRenderer_nativeInit(nullptr, nullptr, 1920, 1080);
    tern::Application* started = tern::Application::sharedApplication();
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(tern::Director::getInstance()->getView(), tern::View::sharedView());
    EXPECT_EQ(tern::View::sharedView()->getFrameSize(), tern::Size(1920, 1080));
    // The granted hero shows that the entry point ran the whole start-up and did not merely set
    // the view.
    EXPECT_EQ(heroZeroBalance(), 1);
    // A different size is passed on purpose: had the second call been acted on, the frame would
    // now be 640 × 360.
    Java_com_tern_lib_TernRenderer_nativeInit(nullptr, nullptr, 640, 360);
    EXPECT_EQ(tern::Application::sharedApplication(), started);
    EXPECT_EQ(tern::View::sharedView()->getFrameSize(), tern::Size(1920, 1080));
}

}  // namespace
