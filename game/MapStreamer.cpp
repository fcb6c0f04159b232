#include "game/MapStreamer.h"

#include <cmath>

#include "data/GameUtils.h"
#include "data/ParamManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/RunEffects.h"
#include "game/RunView.h"
#include "game/actors/Boss.h"
#include "game/actors/Player.h"

namespace {

constexpr int kGuideChunks = 9;
constexpr int kGuideBossChunk = 7;
constexpr int kFirstRewardPlace = 24;
constexpr float kMistSeconds = 15.0f;
constexpr float kSceneryChangeSprint = 0.7f;
constexpr float kSceneryChangeDelay = 0.6f;
constexpr float kProtectReach = 1600;

}  // namespace

void MapStreamer::start(tern::Array* chunks, int sceneryType) {
    chunks_ = chunks;
    terrain_ = TerrainNode::create(&layer_, sceneryType);
    addMap(mapIndex_);
}

void MapStreamer::stream() {
    if (!isStreaming() || !terrain_) return;
    if (terrain_->isNeedAddMap()) addMap(mapIndex_ + 1);
    if (terrain_->isNeedRemoveMap()) removeMap();
}

void MapStreamer::addMap(int n) {
    if (!terrain_) return;
    float x0 = terrain_->getRearPosX();
    if (!runCycleEvents(x0, n)) return;
    if (x0 + TerrainNode::kChunkWidth + layer_.getPositionX() > 0) {
        buildChunk(n, x0);
    } else {
        terrain_->skipMap();
    }
    mapIndex_ = n;
}

// The tutorial is its nine chunks and nothing after them, whatever number is asked for.
bool MapStreamer::runGuideEvents(float x0, int n) {
    if (n > kGuideChunks) return false;
    if (n == kGuideBossChunk) spawnBoss(x0, true);
    return true;
}

// The boss cycle's events for a chunk; false when the chunk is not to be added now. A boss that
// survives to place 23 leaves, and the cycle goes on with the next cycle's first chunk.
bool MapStreamer::runCycleEvents(float x0, int& n) {
    if (layer_.getGameScene()->getIsGuide()) return runGuideEvents(x0, n);
    RunView* hud = layer_.getHudLayer();
    int k = cyclePlace(n);
    switch (k) {
        case 1:
            if (sceneryState_ == 2) {
                leaveRewardMap();
                mapIndex_ = n;
                return false;
            }
            if (hud) hud->showDistProg();
            break;
        case 2:
            isBossDead_ = false;
            break;
        case 16:
            if (hud) hud->showTips(0);
            GameUtils::playEffect("boss_come.mp3");
            break;
        case 17:
            spawnBoss(x0, false);
            if (hud) hud->hideDistProg();
            break;
        case 23:
            if (isBossDead_) break;
            if (hud) hud->showTips(1);
            GameUtils::playEffect("boss_leave.mp3");
            n += kBossCycle + 1 - k;
            break;
        case 24:
            isBossDead_ = false;
            break;
        default:
            break;
    }
    return true;
}

// The boss enters 720 points into its chunk; the tutorial's cannot die. A boss whose row or art is
// missing does not come, and the cycle then leaves at place 23 for the next one.
void MapStreamer::spawnBoss(float x0, bool inGuide) {
    float x = x0 + kBossOffsetX;
    Boss* boss = Boss::nodeWithTheGame(&layer_, ParamManager::getEnemyBase(EnemyBase::kBossId));
    if (!boss) return;
    boss->setPosition(x, kBossY);
    layer_.addChild(boss, kEnemyZ);
    layer_.getEnemyArr()->addObject(boss);
    boss->setStartPosX(x);
    if (inGuide) boss->setIsInGuide(true);
    bossTimes_ += 1;
}

// Chunk data repeats every 145 chunks; a run short of chunk files repeats the ones it has, so that
// the world goes on instead of opening a gap at every missing place.
tern::TMXTiledMap* MapStreamer::chunkData(int n) const {
    if (!chunks_ || chunks_->empty()) return nullptr;
    size_t index = static_cast<size_t>(n - 1) % kChunkDataCount;
    return chunks_->at<tern::TMXTiledMap>(index % chunks_->count());
}

void MapStreamer::buildChunk(int n, float x0) {
    tern::TMXTiledMap* map = chunkData(n);
    terrain_->addMapAndProtect(map);
    if (!map) return;
    map->setPosition(x0, 0);
    tern::TMXObjectGroup* setting = map->objectGroupNamed("setting");
    tern::Dictionary* mist = setting ? setting->objectNamed("mist") : nullptr;
    RunEffects* effects = layer_.getEffectLayer();
    if (mist && mist->intValue("type") == 1 && effects) effects->showMist(kMistSeconds);
    layer_.addItems(map);
    layer_.addEnemies(map);
    layer_.addObstacles(map);
    if (layer_.getGameScene()->getIsGuide()) layer_.addGuideItems(map);
}

void MapStreamer::removeMap() {
    if (terrain_) terrain_->removeMapAndProtect();
    layer_.removeUselessCollObjs();
    layer_.removeUselessItems();
    layer_.removeUselessEnemies();
    layer_.removeUselessObstacles();
}

void MapStreamer::clearWorld() {
    if (terrain_) terrain_->removeAllMapAndProtect();
    layer_.removeAllCollObjs();
    layer_.removeAllItems();
    layer_.removeAllEnemies();
    layer_.removeAllObstacles();
}

void MapStreamer::addProtectMap() {
    protectEndX_ = std::fabs(layer_.getPositionX()) + kProtectReach;
}

void MapStreamer::shift(float dx) {
    if (terrain_) terrain_->shift(dx);
    protectEndX_ -= dx;
}

void MapStreamer::updateProtect() {
    if (isStreaming() && terrain_) terrain_->updateProtect(protectEndX_);
}

// The white veil covers the swap; the hero sprints over the empty screen meanwhile.
void MapStreamer::changeScenery(int state) {
    sceneryState_ = state;
    clearWorld();
    layer_.getHero()->doReleaseItemSkill(Player::kSprintItem, kSceneryChangeSprint);
    if (RunEffects* effects = layer_.getEffectLayer()) effects->showChangeSceneryAnim(0.3f, 0.3f, 0.3f);
}

void MapStreamer::intoRewardMap() {
    if (RunView* hud = layer_.getHudLayer()) hud->showTips(2);
    layer_.setNormalMapVisable(false);
    changeScenery(1);
    GameUtils::playEffect("enter_awards.mp3");
    layer_.runAction(tern::Sequence::create(tern::DelayTime::create(kSceneryChangeDelay),
                                            tern::CallFunc::create([this] { afterEnterReward(); })));
}

void MapStreamer::afterEnterReward() {
    layer_.setRewardMapVisable(true);
    sceneryState_ = 2;
    ++rewardMapsEntered_;
    if (terrain_) terrain_->resetPos();
    addMap((mapIndex_ / kBossCycle) * kBossCycle + kFirstRewardPlace);
}

void MapStreamer::leaveRewardMap() {
    layer_.setRewardMapVisable(false);
    changeScenery(3);
    layer_.runAction(tern::Sequence::create(tern::DelayTime::create(kSceneryChangeDelay),
                                            tern::CallFunc::create([this] { afterLeaveReward(); })));
}

void MapStreamer::afterLeaveReward() {
    layer_.setNormalMapVisable(true);
    sceneryState_ = 0;
    ++rewardMapsLeft_;
    if (terrain_) terrain_->resetPos();
    addMap(mapIndex_);
}
