#pragma once
// A run whose chunk list is replaced by numbered chunks: every chunk is flat ground plus a tiny marker
// rectangle whose x inside the chunk tells which entry of the list was built, so that tests can see
// which chunk data landed where.

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/scene/Layer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/TerrainNode.h"
#include "game/actors/Boss.h"
#include "game/actors/RoleBase.h"
#include "tests/game/run/RunTestEnv.h"
#include "ui/run/HudLayer.h"

namespace streamingtest {

constexpr float kMarkerX = 100;

inline std::string chunkXml(int entry, const std::string& extraGroups = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<map version=\"1.0\" orientation=\"orthogonal\" width=\"50\" height=\"15\" tilewidth=\"32\" "
           "tileheight=\"32\">"
           "<objectgroup name=\"collision\">"
           "<object x=\"0\" y=\"380\" width=\"1600\" height=\"100\" type=\"14\"/>"
           "<object x=\"" +
           std::to_string(kMarkerX + entry) +
           "\" y=\"0\" width=\"1\" height=\"1\" type=\"0\"/>"
           "</objectgroup>" +
           extraGroups + "</map>";
}

// One boss the controller made: where it started and whether it is the tutorial's.
struct BossRecord {
    float startX = 0;
    bool inGuide = false;
};

class StreamingTest : public RunTestEnv {
protected:
    // The boss's armature comes from the build's asset pack, behind the fixtures.
    void SetUp() override {
        RunTestEnv::SetUp();
        tern::FileUtils::getInstance()->addSearchPath(RUNNER_BINARY_DIR "/assets");
    }
    void TearDown() override {
        tern::FileUtils::getInstance()->clearSearchPaths();
        RunTestEnv::TearDown();
    }

    // A run (or tutorial) on stage whose chunk list holds `chunks` numbered chunks; the first chunk
    // was built from the fixture data before the swap and is cleared away.
    GameLayer* startWithChunks(bool guide, int chunks) {
        GameScene* scene = startRun(guide);
        tern::Array* list = scene->getMapTMX();
        list->removeAllObjects();
        for (int i = 0; i < chunks; ++i) list->addObject(ToolsUtil::initTileMap(chunkXml(i), "maps"));
        return scene->getGameLayer();
    }

    // The bosses in the run's enemy list, first to last.
    static std::vector<BossRecord> bossesOf(const GameLayer* game) {
        std::vector<BossRecord> found;
        for (size_t i = 0; i < game->getEnemyArr()->count(); ++i)
            if (auto* boss = dynamic_cast<Boss*>(game->getEnemyArr()->objectAtIndex(i)))
                found.push_back({boss->getStartPosX(), boss->getIsInGuide()});
        return found;
    }

    // The list entry that the chunk added last was built from, or -1 when the last rectangle is no
    // marker of a chunk starting at x0.
    static int entryBuiltAt(GameLayer* game, float x0) {
        const tern::Array* rects = game->getCollObjs();
        if (rects->empty()) return -1;
        auto* last = rects->at<tern::Dictionary>(rects->count() - 1);
        if (last->floatValue("width") != 1) return -1;
        return static_cast<int>(std::lround(last->floatValue("x") - x0 - kMarkerX));
    }

    // Adds chunk n where the terrain's rear is and tells which entry was built there (-1: none).
    static int addAndSee(GameLayer* game, int n) {
        float x0 = game->getTerrain()->getRearPosX();
        size_t before = game->getCollObjs()->count();
        game->addMap(n);
        if (game->getCollObjs()->count() == before) return -1;
        return entryBuiltAt(game, x0);
    }
};

}  // namespace streamingtest
