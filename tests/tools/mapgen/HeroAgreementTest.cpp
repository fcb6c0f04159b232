// The level validator and the game move the hero by the same rules: the validator's own search over a
// chunk (its rectangles as the validator reads them from the chunk's file) gives the jump presses of a
// crossing, and a real hero on a real run over the same chunk, given the same presses, takes the same
// path frame by frame and crosses it; the validator's sword swings, pressed on the attack button, beat
// the chunk's enemies (made by the run from the chunk's file) each with a perfect hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/ToolsUtil.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/model/HeroModel.h"
#include "game/model/PickupModel.h"
#include "tests/game/run/RunTestEnv.h"
#include "tools/mapgen/ChunkDesigner.h"
#include "tools/mapgen/ChunkValidator.h"
#include "tools/mapgen/TmxFormat.h"

namespace {

struct Sample {
    float x, y, layerX;
    int state, jumpNum;
};

bool operator==(const Sample& a, const Sample& b) {
    return a.x == b.x && a.y == b.y && a.layerX == b.layerX && a.state == b.state && a.jumpNum == b.jumpNum;
}

std::ostream& operator<<(std::ostream& out, const Sample& s) {
    return out << "(x " << s.x << ", y " << s.y << ", layer " << s.layerX << ", state " << s.state
               << ", jumps " << s.jumpNum << ")";
}

struct AgreementCase {
    const char* what;
    int set, index;
};

void PrintTo(const AgreementCase& c, std::ostream* out) {
    *out << c.what << " (chunk " << c.set << "-" << c.index << ")";
}

class HeroAgreement : public RunTestEnv, public ::testing::WithParamInterface<AgreementCase> {
protected:
    // The enemies' armatures, with their key-frame events, come from the build's asset pack.
    void SetUp() override {
        RunTestEnv::SetUp();
        tern::FileUtils::getInstance()->setAssetRoot(RUNNER_BINARY_DIR "/assets");
        ASSERT_TRUE(tern::FileUtils::getInstance()->isFileExist("armature/wuren.xml"));
    }

    // A run whose every chunk is the given chunk file.
    GameLayer* startRunOn(const std::string& tmx) {
        GameScene* scene = GameScene::createRunScene(false);
        tern::Director::getInstance()->runWithScene(scene);
        tern::testing::runFrames(LoadLayer::kLoadLayersStep);
        EXPECT_EQ(scene->getGameLayer(), nullptr) << "the chunks are chosen before the run layer is built";
        tern::TMXTiledMap* map = ToolsUtil::initTileMap(tmx, "maps");
        EXPECT_NE(map, nullptr);
        tern::Array* chunks = tern::Array::create();
        chunks->addObject(map);
        scene->setMapTMX(chunks);
        tern::testing::runFrames(LoadLayer::kStepCount - LoadLayer::kLoadLayersStep);
        return scene->getGameLayer();
    }
};

// The validator's chunk at x 0 and again at 1600, as a run of that one chunk has it.
heromodel::Rects twoChunksOf(const mapgen::Chunk& chunk) {
    heromodel::Rects rects = mapgen::solidsOf(chunk.group("collision"));
    size_t one = rects.size();
    for (size_t i = 0; i < one; ++i) {
        tern::Rect next = rects[i];
        next.origin.x += heromodel::kChunkWidth;
        rects.push_back(next);
    }
    return rects;
}

TEST_P(HeroAgreement, TheGameFollowsTheValidatorsCrossingAndFightFrameByFrame) {
    const AgreementCase& c = GetParam();
    mapgen::Chunk designed = mapgen::ChunkDesigner(c.set, c.index, 0).design();
    // A power-up changes how the hero moves (a sprint lifts it and flies it straight); the agreement is
    // about the moves both make from the same presses, so the chunk's power-ups stay out of the run.
    std::vector<mapgen::MapObject>& items = designed.add("items");
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const mapgen::MapObject& o) {
                                   return o.type == pickupmodel::kRandomPowerUp ||
                                          pickupmodel::isPowerUp(o.type);
                               }),
                items.end());
    std::string tmx = mapgen::writeTmx(designed);
    std::optional<mapgen::Chunk> chunk = mapgen::readTmx(tmx, c.set, c.index);
    ASSERT_TRUE(chunk.has_value());
    const heromodel::Tuning tuning;
    float step = heromodel::runStep(tuning, 0, false, heromodel::Scenery::Normal, heromodel::kFrame);
    heromodel::Rects validatorRects = mapgen::solidsOf(chunk->group("collision"));
    std::vector<mapgen::Foe> foes = mapgen::ChunkValidator::foeSetsOf(*chunk).front();
    ASSERT_FALSE(foes.empty()) << "the chunk holds a fight";
    std::optional<mapgen::Crossing> crossing =
        mapgen::ChunkValidator::crossingWithFoes(validatorRects, foes, step);
    ASSERT_TRUE(crossing.has_value()) << "the validator finds a crossing that beats every enemy";
    const std::vector<int>* presses = &crossing->jumps;
    ASSERT_FALSE(presses->empty()) << "a chunk that needs no jump shows little";
    ASSERT_EQ(crossing->swings.size(), foes.size());

    GameLayer* game = startRunOn(tmx);
    ASSERT_NE(game, nullptr);
    Player* hero = game->getHero();
    ASSERT_FALSE(hero->getSpecialEffect(Player::Sprint).active);
    heromodel::Frame model = mapgen::ChunkValidator::crossingStart();
    hero->setPosition(model.body.x, model.body.y);
    hero->setRunState(static_cast<int>(model.body.state));
    game->setPositionX(model.layerX);

    heromodel::Rects rects = twoChunksOf(*chunk);
    size_t next = 0, nextSwing = 0;
    bool crossed = false;
    for (int frame = 0; frame < 1000 && !crossed; ++frame) {
        SCOPED_TRACE(frame);
        bool press = next < presses->size() && (*presses)[next] == frame;
        bool swing = nextSwing < crossing->swings.size() && crossing->swings[nextSwing] == frame;
        if (swing) {
            ++nextSwing;
            hero->onAttackEvent();
        }
        if (press) {
            ++next;
            heromodel::jump(model, tuning);
            hero->onJumpEvent();
        }
        heromodel::step(model, rects, tuning, step);
        tern::Director::getInstance()->mainLoop(tern::testing::kFrameStep);
        Sample expected{model.body.x, model.body.y, model.layerX, static_cast<int>(model.body.state),
                        model.body.jumpNum};
        Sample actual{hero->getPositionX(), hero->getPositionY(), game->getPositionX(), hero->getRunState(),
                      hero->getJumpNum()};
        ASSERT_EQ(actual, expected);
        ASSERT_FALSE(model.lost);
        crossed = model.body.x >= heromodel::kChunkWidth - 10 && model.body.state == heromodel::RunState::Run;
    }
    EXPECT_TRUE(crossed);
    EXPECT_EQ(next, presses->size()) << "every press of the crossing was played";
    EXPECT_EQ(nextSwing, crossing->swings.size()) << "every swing of the crossing was played";
    const HeroAttack::Tally& tally = hero->getAttackTally();
    EXPECT_EQ(tally.perfectHits, static_cast<int>(foes.size())) << "each swing was a perfect hit";
    EXPECT_EQ(tally.killsBy(attackmodel::KillMeans::Sword), static_cast<int>(foes.size()));
}

// Chunks of the normal set with gaps, steps, slabs and ceilings, early and late in the boss cycle.
INSTANTIATE_TEST_SUITE_P(Chunks, HeroAgreement,
                         ::testing::Values(AgreementCase{"Early", 1, 3}, AgreementCase{"MidCycle", 1, 12},
                                           AgreementCase{"BeforeTheBoss", 1, 15},
                                           AgreementCase{"LateCycle", 1, 40}),
                         [](const ::testing::TestParamInfo<AgreementCase>& info) { return info.param.what; });

}  // namespace
