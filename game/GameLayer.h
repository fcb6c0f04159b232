#pragma once
// The world layer of a run and its controller. It owns the lists of everything in the world, creates
// the hero and scrolls every frame so that the hero stays about 210 points from the screen's left edge.
// Its jobs live in collaborators it owns and forwards to: the chunk stream (MapStreamer), the objects
// that come from the chunks (MapPopulator), the scenery behind the world (RunScenery), the tutorial
// (RunGuide), the hero's death and revival (HeroRevival) and the floating origin (WorldOrigin).

#include <string>

#include "engine/armature/ArmatureReceivers.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/scene/Layer.h"
#include "game/CollisionList.h"
#include "game/HeroRevival.h"
#include "game/MapPopulator.h"
#include "game/MapStreamer.h"
#include "game/RunGuide.h"
#include "game/RunScenery.h"
#include "game/TerrainNode.h"
#include "game/WorldOrigin.h"

namespace tern {
class Armature;
class ParallaxNode;
class TMXTiledMap;
}  // namespace tern
class RunEffects;
class GameScene;
class RunView;
class Player;
class RoleBase;

class GameLayer : public tern::Layer, public tern::ArmatureMovementReceiver, public TerrainHost {
public:
    // Where the hero is kept on screen, and how fast it drifts back there after falling behind.
    static constexpr float kHeroScreenX = heromodel::kHeroScreenX;
    static constexpr float kCatchUpShare = heromodel::kCatchUpShare;
    static constexpr int kHeroZ = 4;

    static GameLayer* nodeWithTheGame(GameScene* scene);
    using tern::Layer::init;
    bool init(GameScene* scene);
    ~GameLayer() override;

    void update(float dt) override;
    void updateMap(float dt);

    void pauseGame();
    void resumeGame();
    void doPlayerDead() { revival.onHeroDead(); }
    void doPlayerRelive() { revival.revive(); }
    void doBossDead();
    void startGuideByIndex(int index) { guide.startStep(index); }
    void stopGuideByIndex(int) { guide.stopStep(); }
    void finishGuide() { guide.finish(); }
    void showSubtitle(int type, const tern::Point& point);
    void addFlyItem(const tern::Point& point) { populator.addFlyItem(point); }

    float getFlyItemChance() const { return populator.getFlyItemChance(); }
    static std::string deadPosBand(float heroX) { return HeroRevival::deadPosBand(heroX); }

    static constexpr int kChunkDataCount = MapStreamer::kChunkDataCount;
    static constexpr int kBossCycle = MapStreamer::kBossCycle;
    static int cyclePlace(int n) { return MapStreamer::cyclePlace(n); }
    static constexpr float kBossOffsetX = MapStreamer::kBossOffsetX;
    static constexpr float kBossY = MapStreamer::kBossY;
    static constexpr int kEnemyZ = MapStreamer::kEnemyZ;
    void initMap();
    void addMap(int n) { streamer.addMap(n); }
    void removeMap(int) { streamer.removeMap(); }
    void intoRewardMap() { streamer.intoRewardMap(); }
    void leaveRewardMap() { streamer.leaveRewardMap(); }
    void setNormalMapVisable(bool visible) { scenery.setNormalVisible(visible); }
    void setRewardMapVisable(bool visible) { scenery.setRewardVisible(visible); }

    // Object population of a chunk, and the clean-up of what has scrolled past.
    void addItems(tern::TMXTiledMap* map) { populator.addItems(map); }
    void addEnemies(tern::TMXTiledMap* map) { populator.addEnemies(map); }
    int getSpawnedEnemies() const { return populator.getSpawnedEnemies(); }
    void addObstacles(tern::TMXTiledMap* map) { populator.addObstacles(map); }
    int getSpawnedItems() const { return populator.getSpawnedItems(); }
    int getSpawnedCoins() const { return populator.getSpawnedCoins(); }
    int getSpawnedObstacles() const { return populator.getSpawnedObstacles(); }
    void addGuideItems(tern::TMXTiledMap* map) { populator.addGuideItems(map); }
    void addCollObjs(tern::Dictionary* rect) override { collision.add(rect); }
    void addProtectMap() { streamer.addProtectMap(); }
    void removeUselessCollObjs() { collision.removeLeftOfScreen(getPositionX()); }
    void removeUselessItems() { populator.removeUselessItems(); }
    void removeUselessEnemies() { populator.removeUselessEnemies(); }
    void removeUselessObstacles() { populator.removeUselessObstacles(); }
    void removeAllCollObjs() { collision.clear(); }
    void removeAllItems() { populator.removeAllItems(); }
    void removeAllEnemies() { populator.removeAllEnemies(); }
    void removeAllObstacles() { populator.removeAllObstacles(); }

    // The floating origin: absolute x = origin offset + local x.
    double getOriginX() const { return origin.getOffset(); }
    double getHeroAbsoluteX() const;
    double absoluteX(float localX) const { return origin.absoluteX(localX); }
    // Puts the hero at an absolute x (for runs that start far away); nothing in the world moves.
    void placeHeroAt(double absoluteX) { origin.placeHeroAt(absoluteX); }
    // Moves the whole world left by dx whole points and the origin right by as much (see WorldOrigin).
    void shiftOrigin(float dx) { origin.shift(dx); }
    // Moves everything the layer's collaborators hold as a world x left by dx (see WorldOrigin).
    void shiftWorldX(float dx);

    tern::Node* getTerrainLayer() override { return this; }
    float getHeroPosX() const override;
    TerrainNode* getTerrain() const { return streamer.getTerrain(); }

    void onMovementEvent(tern::Armature* armature, tern::MovementEventType type,
                         const std::string& movementID) override;

    int getGuideIndex() const { return guide.getIndex(); }
    int getSceneryState() const { return streamer.getSceneryState(); }
    void setSceneryState(int state) { streamer.setSceneryState(state); }
    Player* getHero() const { return Hero; }
    // The collision rectangles as map objects; they change only through the operations above.
    const tern::Array* getCollObjs() const { return collision.getObjects(); }
    const CollisionList& getCollisionList() const { return collision; }
    tern::Array* getGameItems() const { return GameItems.get(); }
    tern::Array* getEnemyArr() const { return EnemyArr.get(); }
    tern::Array* getPlayerBullets() const { return PlayerBullets.get(); }
    tern::Array* getEnemyBullets() const { return EnemyBullets.get(); }
    tern::Array* getObstacles() const { return Obstacles.get(); }
    tern::Array* getGuideItems() const { return GuideItems.get(); }
    tern::Array* getForbidItems() const { return ForbidItems.get(); }
    tern::Array* getEndItems() const { return EndItems.get(); }
    tern::ParallaxNode* getMapNode() const { return scenery.getMapNode(); }
    GameScene* getGameScene() const { return m_GameScene; }
    void setGameScene(GameScene* scene) { m_GameScene = scene; }
    // The run's screen as the world sees it.
    RunView* getHudLayer() const { return m_HudLayer; }
    void setHudLayer(RunView* hud) { m_HudLayer = hud; }
    RunEffects* getEffectLayer() const { return m_EffectLayer; }
    void setEffectLayer(RunEffects* effects) { m_EffectLayer = effects; }
    bool getIsPause() const { return IsPause; }
    void setIsPause(bool paused) { IsPause = paused; }
    int getBossTimes() const { return streamer.getBossTimes(); }
    void setBossTimes(int times) { streamer.setBossTimes(times); }
    bool getIsBossDead() const { return streamer.getIsBossDead(); }
    void setIsBossDead(bool dead) { streamer.setIsBossDead(dead); }
    int getBossesEscaped() const { return streamer.getBossesEscaped(); }
    void countBossEscape() { streamer.countBossEscape(); }
    int getRewardMapsEntered() const { return streamer.getRewardMapsEntered(); }
    int getRewardMapsLeft() const { return streamer.getRewardMapsLeft(); }
    int getReviveTimes() const { return revival.getReviveTimes(); }
    void setReviveTimes(int times) { revival.setReviveTimes(times); }
    int getMapIndex() const { return streamer.getMapIndex(); }
    float getProtectEndX() const { return streamer.getProtectEndX(); }
    tern::Array* getBgList() const { return scenery.getBgList(); }
    tern::Array* getViewList() const { return scenery.getViewList(); }

    void describe(tern::NodeDescription& description) const override;

private:
    void createLists();
    void grantStartBonus();

    Player* Hero = nullptr;
    CollisionList collision;
    tern::RefPtr<tern::Array> GameItems;
    tern::RefPtr<tern::Array> EnemyArr;
    tern::RefPtr<tern::Array> PlayerBullets;
    tern::RefPtr<tern::Array> EnemyBullets;
    tern::RefPtr<tern::Array> Obstacles;
    tern::RefPtr<tern::Array> GuideItems;
    tern::RefPtr<tern::Array> ForbidItems;
    tern::RefPtr<tern::Array> EndItems;
    GameScene* m_GameScene = nullptr;
    RunView* m_HudLayer = nullptr;
    RunEffects* m_EffectLayer = nullptr;
    bool IsPause = false;
    RunScenery scenery;
    MapStreamer streamer{*this};
    MapPopulator populator{*this};
    RunGuide guide{*this};
    HeroRevival revival{*this};
    WorldOrigin origin{*this};
};
