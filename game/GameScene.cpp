/*
 * Sets up one run and holds its layers from the time they are built until they are shown. init
 * settles guide mode, scenery, bonus and hero before it makes the loading layer. loadOtherLayer
 * later builds the HUD, the effects and the run controller off stage, and startGame puts them
 * under the scene. The plain layer pointers own nothing: pendingLayers_ keeps the layers alive
 * first, the scene's child list afterwards. The destructor drops layers that were never shown,
 * then unloads the run's sheets and sounds.
 */
#include "game/GameScene.h"

#include <cstdio>

#include "data/GameUtils.h"
#include "data/ParamManager.h"
#include "data/SoundsMgr.h"
#include "data/ToolsUtil.h"
#include "data/UserDataManager.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "game/GameLayer.h"
#include "game/LoadLayer.h"
#include "game/RunScreenFactory.h"

namespace {

const char* const kGuideSheet = "ui/guideui.plist";

enum LayerZ { kLoadZ = 0, kGameZ = 1, kEffectZ = 2, kHudZ = 3 };

std::string sceneryFile(const char* format, int scenery) {
    char name[64];
    std::snprintf(name, sizeof(name), format, scenery);
    return name;
}

// Bonuses 1-3 and 103-105 lend hero 0, 1 or 2 at its full level for one run.
int lentHero(int randomId) {
    // Bonus 2 gives hero 2 - 1 = 1, and bonus 104 gives the same hero, 104 - 103 = 1.
    if (randomId >= 1 && randomId <= 3) return randomId - 1;
    if (randomId >= 103 && randomId <= 105) return randomId - 103;
    // No hero is lent, as with kNoRandomBonus; callers test for 0 or more, because 0 is a hero.
    return -1;
}

}  // namespace

GameScene* GameScene::create(bool isGuide) {
    return tern::createObject<GameScene>(isGuide);
}

GameScene* GameScene::createRunScene(bool isGuide) {
    GameScene* scene = create(isGuide);
    if (scene) scene->setTag(kRunSceneTag);
    return scene;
}

bool GameScene::init(bool isGuide) {
    if (!tern::Scene::init()) return false;
    IsGuide = isGuide;
    GameUtils::playBackgroundMusic("battle.mp3", true);
    if (IsGuide) {
        SceneryType = kGuideScenery;
        RandomId = kNoRandomBonus;
        tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kGuideSheet);
    } else {
        SceneryType = ToolsUtil::getRandomInt(1, 3);
        RandomId = UserDataManager::sharedUserDataManager()->getRandomId();
    }
    // Reads IsGuide and RandomId, so it has to follow the branches above.
    chooseHero();
    MapTMX = tern::Array::create();
    LoadLayer* loading = LoadLayer::nodeWithTheGame(this);
    if (!loading) return false;
    addChild(loading, kLoadZ);
    addChild(SoundsMgr::getInstance());
    return true;
}

void GameScene::chooseHero() {
    if (IsGuide) {
        RoleId = 0;
        RoleLv = ParamManager::getRoleMaxLv(0);
        return;
    }
    // A lent hero wins over the player's own choice, which is read from the profile only when the
    // bonus lends none.
    int lent = lentHero(RandomId);
    if (lent >= 0) {
        RoleId = lent;
        RoleLv = ParamManager::getRoleMaxLv(lent);
        return;
    }
    UserDataManager* profile = UserDataManager::sharedUserDataManager();
    RoleId = profile->getRoleId();
    RoleLv = profile->getRoleLvByRoleId(RoleId);
}

GameScene::~GameScene() {
    releasePendingLayers();
    tern::SpriteFrameCache* frames = tern::SpriteFrameCache::getInstance();
    if (IsGuide) frames->removeSpriteFramesFromFile(kGuideSheet);
    frames->removeSpriteFramesFromFile(sceneryFile("maps/bg%d.plist", SceneryType));
    frames->removeSpriteFramesFromFile(sceneryFile("maps/view%d.plist", SceneryType));
    for (const std::string& sound : RoleSound) {
        // The first empty name ends the unloading, so real names have to come before any blank
        // entry.
        if (sound.empty()) break;
        GameUtils::unloadEffect(sound);
    }
}

void GameScene::loadOtherLayer() {
    // Called again before startGame, this drops the earlier set instead of keeping two.
    releasePendingLayers();
    const RunScreenFactory::Made<RunView> hud = RunScreenFactory::makeHud(this);
    m_HudNode = hud.layer;
    m_HudLayer = hud.view;
    // m_HudNode is a plain pointer and the layer has no parent yet, so this entry is what holds it
    // until startGame.
    if (m_HudNode) pendingLayers_.emplace_back(m_HudNode);
    const RunScreenFactory::Made<RunEffects> effects = RunScreenFactory::makeEffects(this);
    m_EffectNode = effects.layer;
    m_EffectLayer = effects.view;
    if (m_EffectNode) pendingLayers_.emplace_back(m_EffectNode);
    m_GameLayer = GameLayer::nodeWithTheGame(this);
    if (m_GameLayer) pendingLayers_.emplace_back(m_GameLayer);
}

void GameScene::startGame() {
    // The list is empty before loadOtherLayer and after a first startGame, so a repeated call
    // cannot add a layer twice.
    if (pendingLayers_.empty()) return;
    if (m_HudNode) addChild(m_HudNode, kHudZ, m_HudNode->getTag());
    if (m_EffectNode) addChild(m_EffectNode, kEffectZ);
    if (m_GameLayer) addChild(m_GameLayer, kGameZ);
    // Has to come after the addChild calls, which give the scene its own hold on the layers; the
    // plain pointers stay set for the getters.
    pendingLayers_.clear();
}

// A scene left during loading still holds the layers it built and never showed; cleaning them up
// drops what their menus and actions hold on them, so that they can go.
void GameScene::releasePendingLayers() {
    // Once the layers are on stage the list is empty, and returning here keeps the pointers to
    // them.
    if (pendingLayers_.empty()) return;
    for (const tern::RefPtr<tern::Node>& layer : pendingLayers_) layer->cleanup();
    pendingLayers_.clear();
    m_HudLayer = nullptr;
    m_EffectLayer = nullptr;
    m_HudNode = nullptr;
    m_EffectNode = nullptr;
    m_GameLayer = nullptr;
}

Player* GameScene::getHero() const {
    return m_GameLayer ? m_GameLayer->getHero() : nullptr;
}

void GameScene::describe(tern::NodeDescription& description) const {
    tern::Scene::describe(description);
    description.kind = "GameScene";
}
