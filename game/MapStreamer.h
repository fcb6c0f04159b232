#pragma once
// The stream of map chunks under a run: chunks are added ahead of the screen and taken away behind
// it, the boss cycle's events fire as their chunks come in, and the reward map replaces the normal
// chunks after a boss dies until its cycle ends.
//
// Chunk n uses entry (n − 1) mod 145 of the run's chunks and has place ((n − 1) mod 29) + 1 in the
// boss cycle.

#include "engine/base/Array.h"
#include "game/TerrainNode.h"
#include "game/model/SupplyModel.h"

namespace tern {
class TMXTiledMap;
}  // namespace tern
class GameLayer;

class MapStreamer {
public:
    static constexpr int kChunkDataCount = 145;
    static constexpr int kBossCycle = supplymodel::kBossCycle;
    static int cyclePlace(int n) { return ((n - 1) % kBossCycle) + 1; }
    // The boss of a cycle comes in 720 points into its chunk, at this height.
    static constexpr float kBossOffsetX = 720;
    static constexpr float kBossY = 120;
    static constexpr int kEnemyZ = 2;

    explicit MapStreamer(GameLayer& layer) : layer_(layer) {}

    // Makes the terrain and adds the first chunk. Without its texture there is no terrain, and the run
    // goes on without chunks.
    void start(tern::Array* chunks, int sceneryType);
    // Adds the chunk the screen is about to reach and removes the one it has left.
    void stream();
    void addMap(int n);
    void removeMap();
    void intoRewardMap();
    void leaveRewardMap();
    // The safety floor reaches 1600 points past the screen's left edge.
    void addProtectMap();
    void updateProtect();
    // Moves the terrain and the end of the safety floor left by dx points.
    void shift(float dx);
    bool isStreaming() const { return sceneryState_ == 0 || sceneryState_ == 2; }

    TerrainNode* getTerrain() const { return terrain_.get(); }
    int getMapIndex() const { return mapIndex_; }
    float getProtectEndX() const { return protectEndX_; }
    int getSceneryState() const { return sceneryState_; }
    void setSceneryState(int state) { sceneryState_ = state; }
    int getBossTimes() const { return bossTimes_; }
    void setBossTimes(int times) { bossTimes_ = times; }
    bool getIsBossDead() const { return isBossDead_; }
    void setIsBossDead(bool dead) { isBossDead_ = dead; }
    // A boss of the run got away.
    void countBossEscape() { ++bossesEscaped_; }
    int getBossesEscaped() const { return bossesEscaped_; }
    int getRewardMapsEntered() const { return rewardMapsEntered_; }
    int getRewardMapsLeft() const { return rewardMapsLeft_; }

private:
    bool runCycleEvents(float x0, int& n);
    bool runGuideEvents(float x0, int n);
    void spawnBoss(float x0, bool inGuide);
    tern::TMXTiledMap* chunkData(int n) const;
    void buildChunk(int n, float x0);
    void clearWorld();
    void changeScenery(int state);
    void afterEnterReward();
    void afterLeaveReward();

    GameLayer& layer_;
    tern::RefPtr<tern::Array> chunks_;
    tern::RefPtr<TerrainNode> terrain_;
    int mapIndex_ = 1;
    int sceneryState_ = 0;
    int bossTimes_ = 0;
    bool isBossDead_ = false;
    float protectEndX_ = 0;
    int bossesEscaped_ = 0;
    int rewardMapsEntered_ = 0;
    int rewardMapsLeft_ = 0;
};
