#include "app/GameApplication.h"

#include "data/GameConfig.h"
#include "data/UserDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "platform/InventoryService.h"
#include "platform/StoreConfig.h"
#include "platform/StoreEventHandler.h"
#include "ui/run/RunSettlement.h"
#include "ui/screens/StartLogoScene.h"

namespace {

constexpr double kFrameInterval = 1.0 / 60.0;
constexpr float kDesignWidth = 800;
constexpr float kDesignHeight = 480;
const char* const kFirstHeroItem = "itemid_good_role_0";
const char* const kFirstHeroLedger = "ledger_first_hero";

// The function-local static is built on first use, so a host can set the override before an
// application object exists. It starts as an empty function, which createFirstScene takes as no
// override.
GameApplication::SceneFactory& firstSceneOverride() {
    static GameApplication::SceneFactory factory;
    return factory;
}

// The inventory's secret is a setting of the asset pack, never a constant of the code.
void startInventory() {
    StoreConfig config;
    config.load();
    std::string secret = config.getStoreSecret();
    // An empty secret is only logged: initialize is still called with it and launching goes on.
    if (secret.empty()) tern::log(tern::LogLevel::Error, "the store secret is not configured");
    InventoryService::getInstance()->initialize(secret);
}

}  // namespace

GameApplication::GameApplication() : eventHandler(std::make_unique<StoreEventHandler>()) {}

GameApplication::~GameApplication() {
    tern::AudioEngine::end();
    // The dispatcher was given a raw pointer, so the handler is taken out while eventHandler still
    // owns it; members are destroyed after this body ends.
    InventoryService::getInstance()->getEventDispatcher().removeEventHandler(eventHandler.get());
}

void GameApplication::setFirstSceneOverride(SceneFactory factory) {
    firstSceneOverride() = std::move(factory);
}

bool GameApplication::applicationDidFinishLaunching() {
    startInventory();
    InventoryService::getInstance()->getEventDispatcher().addEventHandler(eventHandler.get());
    configureDirector();
    UserDataManager::sharedUserDataManager()->loadUserData();
    RunSettlement::recoverPending();
    GameConfig::loadGameConfig();
    // Comes after startInventory and loadGameConfig because it gives an item through the inventory
    // and reads the first-run flag from GameConfig.
    grantFirstHero();
    tern::Scene* first = createFirstScene();
    if (!first) {
        tern::log(tern::LogLevel::Error, "the first scene could not be built");
        return false;
    }
    tern::Director::getInstance()->runWithScene(first);
    return true;
}

// The design area is stretched over the whole screen on both axes: no borders, whatever the aspect.
void GameApplication::configureDirector() {
    tern::Director* director = tern::Director::getInstance();
    director->setView(tern::View::sharedView());
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    tern::View::sharedView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                      tern::ResolutionPolicy::ExactFit);
}

// Hero 0 is owned from the start. The inventory's own ledger makes the grant once per installation, so a
// damaged settings file or two first launches at once never give a second level; an installation from
// before the ledger (first-run flag already cleared, or hero 0 already held) counts as granted.
// The flag is cleared only once the inventory has the grant, so an unusable inventory tries again at the
// next launch.
void GameApplication::grantFirstHero() {
    if (!GameConfig::isFirstRun()) return;
    InventoryService* inventory = InventoryService::getInstance();
    if (inventory->getItemBalance(kFirstHeroItem) == 0) {
        OnceChange grant;
        grant.guard = kFirstHeroLedger;
        grant.amounts.push_back({kFirstHeroItem, 1});
        if (inventory->applyOnce(grant) == InventoryService::Once::Failed) return;
    }
    GameConfig::clearFirstRun();
}

tern::Scene* GameApplication::createFirstScene() {
    if (firstSceneOverride()) return firstSceneOverride()();
    return StartLogoScene::scene();
}

void GameApplication::applicationDidEnterBackground() {
    tern::Director::getInstance()->stopAnimation();
    tern::AudioEngine* audio = tern::AudioEngine::getInstance();
    if (GameConfig::isMusicOn() && audio->isBackgroundMusicPlaying()) audio->pauseBackgroundMusic();
    if (GameConfig::isEffectOn()) audio->pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    tern::Director::getInstance()->startAnimation();
    tern::AudioEngine* audio = tern::AudioEngine::getInstance();
    if (GameConfig::isMusicOn()) audio->resumeBackgroundMusic();
    if (GameConfig::isEffectOn()) audio->resumeAllEffects();
}
