// The run scenes the runner can start in (--scene run, --scene tutorial), and the state of a running run
// in the host's JSON line.

#include "hosts/runner/RunScenes.h"

#include "engine/actions/InstantActions.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/ItemFactory.h"
#include "game/actors/Player.h"
#include "game/model/PickupModel.h"
#include "hosts/runner/SceneRegistry.h"
#include "ui/run/ScoreLayer.h"
#include "ui/screens/MainLayer.h"
#include "ui/screens/MainScene.h"
#include "ui/screens/StartLogoScene.h"

namespace {

// The run controller of the running run scene, once it is on stage.
GameLayer* runningGameLayer() {
    // Asking hasInstance first lets this be called before the director exists. The parent check
    // further down holds back a run whose layer isn't attached yet.
    if (!tern::Director::hasInstance() || tern::Director::getInstance()->hasEnded()) return nullptr;
    auto* scene = dynamic_cast<GameScene*>(tern::Director::getInstance()->getRunningScene());
    if (!scene || !scene->getGameLayer() || !scene->getGameLayer()->getParent()) return nullptr;
    return scene->getGameLayer();
}

size_t countNodes(const tern::Node* node) {
    // Counts the node itself too: a root with two children, one of which has a child, gives 4.
    size_t n = 1;
    for (const tern::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

// The hero's fighting in the run: its combo, darts, kills by how they were made, score and mana.
nlohmann::json fightFigures(const Player& hero) {
    const HeroAttack::Tally& tally = hero.getAttackTally();
    using attackmodel::KillMeans;
    // SessionWatch::addRun reads some of these keys by name: it sums kills, perfect_hits and
    // kills_by and takes the highest max_combo. A key renamed only here would add nothing there.
    return {
        {"combo", hero.getComboCount()},
        {"max_combo", hero.getMaxComboCount()},
        {"darts", hero.getDartCount()},
        {"perfect_hits", tally.perfectHits},
        {"kills", tally.totalKills()},
        {"kills_by",
         {{"sword", tally.killsBy(KillMeans::Sword)},
          {"dart", tally.killsBy(KillMeans::Dart)},
          {"sprint", tally.killsBy(KillMeans::Sprint)},
          {"auto", tally.killsBy(KillMeans::Auto)}}},
        {"mp", hero.getRoleMP()},
        {"max_mp", hero.getMaxMP()},
    };
}

// The hub as the start scene leaves it for the player, with the sheets that scene loads.
MainScene* createHub() {
    StartLogoScene::preloadAll();
    MainScene* hub = MainScene::create();
    if (hub) hub->setTag(MainScene::kHubSceneTag);
    return hub;
}

// A run over the real hub, without the logo: the hub starts the run as it is first entered, as its start
// button would, and the run pops back to it. Whatever the hub opened as it was built (the day's reward)
// waits under the run.
MainScene* runOverHub(bool isGuide) {
    MainScene* hub = createHub();
    if (!hub) return nullptr;
    // Wrapped in an action because the hub isn't on stage yet: it still has to be returned to the
    // caller.
    hub->runAction(tern::CallFunc::create([hub, isGuide] { hub->getMainLayer()->startRun(isGuide); }));
    return hub;
}

void reportLosses(nlohmann::json& line);
void reportSceneStack(nlohmann::json& line);

// What the hero holds from its pickups: the effects running now and the power-ups taken by name.
nlohmann::json pickupFigures(const Player& hero) {
    nlohmann::json effects = nlohmann::json::array();
    const struct {
        int slot;
        const char* name;
    } slots[] = {{Player::Sprint, "sprint"},
                 {Player::Magnet, "magnet"},
                 {Player::Invincible, "invincible"},
                 {Player::SprintAttack, "sprint_attack"}};
    // Only running effects are listed, so the array may be empty; the shield is not one of the
    // slots and is asked for separately.
    for (const auto& s : slots)
        if (hero.getSpecialEffect(s.slot).active) effects.push_back(s.name);
    if (hero.getIsProtect()) effects.push_back("shield");
    nlohmann::json powerUps = nlohmann::json::object();
    for (int type = pickupmodel::kSprint; type <= pickupmodel::kInvincible; ++type)
        powerUps[pickupmodel::powerUpName(type)] = hero.getPowerUpsTaken(type);
    return {{"effects", effects},          {"powerups", powerUps},           {"max_hp", hero.getMaxHP()},
            {"role_id", hero.getRoleId()}, {"level", hero.getPlayerLevel()}, {"fight", hero.getFight()}};
}

// A run is over once its result screen shows: the hero died and no revive followed.
bool showsResult(const GameLayer& game) {
    const ScoreLayer* result = ScoreLayer::getCurScoreLayer();
    for (const tern::Node* node = result; node; node = node->getParent())
        if (node == game.getGameScene()) return true;
    return false;
}

}  // namespace

// The factories run only when a scene is created by name, so registering them builds nothing.
void addRunScenes(SceneRegistry& scenes) {
    scenes.add("hub", [] { return static_cast<tern::Scene*>(createHub()); });
    scenes.add("run", [] { return static_cast<tern::Scene*>(runOverHub(false)); });
    scenes.add("tutorial", [] { return static_cast<tern::Scene*>(runOverHub(true)); });
}

void reportRun(nlohmann::json& line) {
    GameLayer* game = runningGameLayer();
    if (!game) return;
    reportRunOf(*game, line);
    line["run"]["ended"] = showsResult(*game);
}

void RunWatch::afterFrame() {
    GameLayer* game = runningGameLayer();
    GameScene* scene = game ? game->getGameScene() : nullptr;
    if (scene == current_.get()) return;
    // The old run's figures are read before current_ moves on, while the reference held there
    // still keeps its scene.
    if (current_ && current_->getGameLayer()) {
        last_ = nlohmann::json::object();
        reportRunOf(*current_->getGameLayer(), last_);
        last_["run"]["ended"] = true;
        // Finished runs go into sums, since last_ holds one run only: runs with 2 and 3 bosses
        // killed leave 5.
        endedBossesKilled_ += last_["run"]["bosses_killed"].get<long>();
        endedRewardMaps_ += last_["run"]["reward_maps"].get<long>();
    }
    current_ = scene;
    // A new run drops the old one's figures; when none follows, last_ stays, so report can go on
    // showing the ended run.
    if (scene) last_ = nullptr;
}

void RunWatch::report(nlohmann::json& line) const {
    // The sums are copied and the live run is added to the copies, so repeated reports don't count
    // it twice: 5 from ended runs and 1 so far print 6 each time.
    long bossesKilled = endedBossesKilled_, rewardMaps = endedRewardMaps_;
    if (runningGameLayer()) {
        reportRun(line);
        bossesKilled += line["run"]["bosses_killed"].get<long>();
        rewardMaps += line["run"]["reward_maps"].get<long>();
    } else if (last_.is_object()) {
        // update merges last_ at the top level, so fields already in the line, such as frames,
        // stay.
        line.update(last_);
    }
    // Written key by key, since SessionWatch::report adds its own keys to the same "session"
    // object.
    line["session"]["bosses_killed"] = bossesKilled;
    line["session"]["reward_maps"] = rewardMaps;
    reportLosses(line);
    reportSceneStack(line);
}

void reportRunOf(GameLayer& layer, nlohmann::json& line) {
    GameLayer* game = &layer;
    TerrainNode* terrain = game->getTerrain();
    line["run"] = {
        {"is_pause", game->getIsPause()},
        {"map_index", game->getMapIndex()},
        {"scenery_state", game->getSceneryState()},
        {"scenery_type", game->getGameScene()->getSceneryType()},
        {"layer_x", game->getPositionX() - game->getOriginX()},
        {"coll_objs", game->getCollObjs()->count()},
        {"items", game->getGameItems()->count()},
        {"enemies", game->getEnemyArr()->count()},
        {"obstacles", game->getObstacles()->count()},
        {"boss_times", game->getBossTimes()},
        {"revive_times", game->getReviveTimes()},
        {"chunks_built", terrain ? terrain->getBuiltMapCount() : 0},
        {"terrain_sprites", terrain ? terrain->getTerrainBatch()->getChildrenCount() : 0},
        {"nodes", countNodes(game->getGameScene())},
    };
    Player* hero = game->getHero();
    line["hero"] = {
        {"x", game->getHeroAbsoluteX()},  {"y", hero->getPositionY()}, {"run_state", hero->getRunState()},
        {"jump_num", hero->getJumpNum()}, {"hp", hero->getRoleHP()},   {"score", hero->getTotalScore()},
    };
    line["hero"].update(fightFigures(*hero));
    line["run"]["spawned"]["enemies"] = game->getSpawnedEnemies();
    line["run"]["bullets"] = game->getPlayerBullets()->count() + game->getEnemyBullets()->count();
    line["hero"]["shield"] = hero->getIsProtect();
    line["hero"]["role_id"] = hero->getRoleId();
    line["run"]["bosses_killed"] = hero->getKilledBoss();
    line["run"]["bosses_escaped"] = game->getBossesEscaped();
    line["run"]["reward_maps"] = game->getRewardMapsEntered();
    line["run"]["reward_maps_left"] = game->getRewardMapsLeft();
    line["hero"].update(pickupFigures(*hero));
    line["run"]["coins"] = hero->getCoinCount();
    line["run"]["spawned"]["items"] = game->getSpawnedItems();
    line["run"]["spawned"]["coins"] = game->getSpawnedCoins();
    line["run"]["spawned"]["obstacles"] = game->getSpawnedObstacles();
    const ItemFactory* items = ItemFactory::hasInstance() ? ItemFactory::getInstance() : nullptr;
    line["run"]["items_created"] = items ? items->getCreatedCount() : 0;
    line["run"]["fly_items_reached"] = items ? items->getFlightsReached() : 0;
    line["run"]["fly_items_lost"] = items ? items->getFlightsLost() : 0;
}

namespace {

// The game's own deaths and hurts of every run of the process, by cause.
void reportLosses(nlohmann::json& line) {
    const HeroDamage::Tally& tally = HeroDamage::getProcessTally();
    nlohmann::json deaths = nlohmann::json::object();
    nlohmann::json hurts = nlohmann::json::object();
    // Walks the causes from kLightning to kBehind, both included, and uses each as an index into
    // the tally; a cause numbered outside that range would be left out.
    for (int source = HeroDamage::kLightning; source <= HeroDamage::kBehind; ++source) {
        deaths[HeroDamage::causeName(source)] = tally.deaths[source];
        hurts[HeroDamage::causeName(source)] = tally.hurts[source];
    }
    line["deaths"] = deaths;
    line["hurts"] = hurts;
}

void reportSceneStack(nlohmann::json& line) {
    nlohmann::json tags = nlohmann::json::array();
    // Without a director the stack prints as an empty array, not as null.
    if (tern::Director::hasInstance())
        for (const tern::RefPtr<tern::Scene>& scene : tern::Director::getInstance()->getSceneStack())
            tags.push_back(scene->getTag());
    line["scene_stack"] = tags;
}

}  // namespace
