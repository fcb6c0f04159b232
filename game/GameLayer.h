#pragma once
// The world layer of a run and its controller. It owns the lists of everything in the world, creates
// the hero, scrolls every frame so that the hero stays about 210 points from the screen's left edge,
// streams map chunks in and out, and offers the run-level operations: pause and resume, the hero's
// death and revival, the boss's death, the tutorial steps, hit subtitles and flying bonus items.

#include <functional>
#include <string>

#include "engine/armature/ArmatureReceivers.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/scene/Layer.h"
#include "game/TerrainNode.h"

namespace tern {
class Armature;
class ParallaxNode;
class TMXTiledMap;
}  // namespace tern
class EffectLayer;
class GameScene;
class HudLayer;
class Player;
class RoleBase;

class GameLayer : public tern::Layer, public tern::ArmatureMovementReceiver, public TerrainHost {
public:
    // Where the hero is kept on screen, and how fast it drifts back there after falling behind.
    static constexpr float kHeroScreenX = 210;
    static constexpr float kCatchUpShare = 1.0f / 3.0f;
    static constexpr int kHeroZ = 4;

    static GameLayer* nodeWithTheGame(GameScene* scene);
    using tern::Layer::init;
    bool init(GameScene* scene);
    ~GameLayer() override;

    void update(float dt) override;
    void updateMap(float dt);

    void pauseGame();
    void resumeGame();
    void doPlayerDead();
    void doPlayerRelive();
    void doBossDead();
    void startGuideByIndex(int index);
    void stopGuideByIndex(int index);
    void finishGuide();
    void showSubtitle(int type, const tern::Point& point);
    void addFlyItem(const tern::Point& point);

    // The chance in percent that a defeated enemy drops a flying item, for this run's hero and bonus.
    float getFlyItemChance() const;
    // The 500-metre band of a distance in points, as sent with the "dead_pos" event: "1500-2000".
    static std::string deadPosBand(float heroX);

    // Map streaming: chunk n uses entry (n − 1) mod 145 of the run's chunks and has place
    // ((n − 1) mod 29) + 1 in the boss cycle.
    static constexpr int kChunkDataCount = 145;
    static constexpr int kBossCycle = 29;
    static int cyclePlace(int n) { return ((n - 1) % kBossCycle) + 1; }
    // The boss of a cycle comes in 720 points into its chunk, at this height.
    static constexpr float kBossOffsetX = 720;
    static constexpr float kBossY = 120;
    static constexpr int kEnemyZ = 2;
    void initMap();
    void addMap(int n);
    void removeMap(int unused);
    void intoRewardMap();
    void leaveRewardMap();
    void setNormalMapVisable(bool visible);
    void setRewardMapVisable(bool visible);

    // Makes the boss that enters at place 17 (and at chunk 7 of the tutorial, where it cannot die),
    // given its start x. The controller places it, adds it to the layer and the enemy list and counts
    // it in BossTimes. While no maker is set no boss appears; a boss that never appears never dies,
    // so every cycle then leaves at place 23 for the next one.
    using BossMaker = std::function<RoleBase*(GameLayer* layer, float startX, bool inGuide)>;
    void setBossMaker(BossMaker maker) { bossMaker = std::move(maker); }

    // Object population of a chunk, and the clean-up of what has scrolled past.
    void addItems(tern::TMXTiledMap* map);
    void addGuideItems(tern::TMXTiledMap* map);
    void addCollObjs(tern::Dictionary* rect) override;
    void addProtectMap();
    void removeUselessCollObjs();
    void removeUselessItems();
    void removeUselessEnemies();
    void removeAllCollObjs();
    void removeAllItems();
    void removeAllEnemies();

    tern::Node* getTerrainLayer() override { return this; }
    float getHeroPosX() const override;
    TerrainNode* getTerrain() const { return terrain.get(); }

    void onMovementEvent(tern::Armature* armature, tern::MovementEventType type,
                         const std::string& movementID) override;

    int getGuideIndex() const { return GuideIndex; }
    int getSceneryState() const { return SceneryState; }
    void setSceneryState(int state) { SceneryState = state; }
    Player* getHero() const { return Hero; }
    tern::Array* getCollObjs() const { return CollObjs.get(); }
    tern::Array* getGameItems() const { return GameItems.get(); }
    tern::Array* getEnemyArr() const { return EnemyArr.get(); }
    tern::Array* getPlayerBullets() const { return PlayerBullets.get(); }
    tern::Array* getEnemyBullets() const { return EnemyBullets.get(); }
    tern::Array* getObstacles() const { return Obstacles.get(); }
    tern::Array* getGuideItems() const { return GuideItems.get(); }
    tern::Array* getForbidItems() const { return ForbidItems.get(); }
    tern::Array* getEndItems() const { return EndItems.get(); }
    tern::ParallaxNode* getMapNode() const { return MapNode; }
    GameScene* getGameScene() const { return m_GameScene; }
    void setGameScene(GameScene* scene) { m_GameScene = scene; }
    HudLayer* getHudLayer() const { return m_HudLayer; }
    void setHudLayer(HudLayer* hud) { m_HudLayer = hud; }
    EffectLayer* getEffectLayer() const { return m_EffectLayer; }
    void setEffectLayer(EffectLayer* effects) { m_EffectLayer = effects; }
    bool getIsPause() const { return IsPause; }
    void setIsPause(bool paused) { IsPause = paused; }
    int getBossTimes() const { return BossTimes; }
    void setBossTimes(int times) { BossTimes = times; }
    bool getIsBossDead() const { return IsBossDead; }
    void setIsBossDead(bool dead) { IsBossDead = dead; }
    int getReviveTimes() const { return ReviveTimes; }
    void setReviveTimes(int times) { ReviveTimes = times; }
    int getMapIndex() const { return mapIndex; }
    float getProtectEndX() const { return protectEndX; }
    // The background sprites (normal first, the reward one last) and the far-view strips (normal
    // first, then the four reward strips).
    tern::Array* getBgList() const { return bgList.get(); }
    tern::Array* getViewList() const { return viewList.get(); }

    void describe(tern::NodeDescription& description) const override;

private:
    void createLists();
    void grantStartBonus();
    void applyGuideButtons(int index);
    bool isStreaming() const { return SceneryState == 0 || SceneryState == 2; }
    void addViews(const std::string& plist, const std::string& texture, const char* frameFormat, int count,
                  int firstStrip, bool hidden);
    bool runCycleEvents(float x0, int& n);
    void spawnBoss(float x0, bool inGuide);
    tern::TMXTiledMap* chunkData(int n) const;
    void buildChunk(int n, float x0);
    void clearWorld();
    void changeScenery(int state);
    void afterEnterReward();
    void afterLeaveReward();
    float screenX(float layerX) const { return getPositionX() + layerX; }
    void setListVisible(tern::Array* list, size_t from, size_t to, bool visible);

    int GuideIndex = -1;
    int SceneryState = 0;
    Player* Hero = nullptr;
    tern::RefPtr<tern::Array> CollObjs;
    tern::RefPtr<tern::Array> GameItems;
    tern::RefPtr<tern::Array> EnemyArr;
    tern::RefPtr<tern::Array> PlayerBullets;
    tern::RefPtr<tern::Array> EnemyBullets;
    tern::RefPtr<tern::Array> Obstacles;
    tern::RefPtr<tern::Array> GuideItems;
    tern::RefPtr<tern::Array> ForbidItems;
    tern::RefPtr<tern::Array> EndItems;
    tern::ParallaxNode* MapNode = nullptr;
    GameScene* m_GameScene = nullptr;
    HudLayer* m_HudLayer = nullptr;
    EffectLayer* m_EffectLayer = nullptr;
    bool IsPause = false;
    int BossTimes = 0;
    bool IsBossDead = false;
    int ReviveTimes = 0;
    int mapIndex = 1;
    tern::RefPtr<tern::Array> mapTMX;
    tern::RefPtr<TerrainNode> terrain;
    float protectEndX = 0;
    tern::RefPtr<tern::Array> bgList;
    tern::RefPtr<tern::Array> viewList;
    BossMaker bossMaker;
};
