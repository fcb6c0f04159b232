// The autoplay playing a run on small chunks: it jumps what needs jumping, counts the chunks the hero
// passes, and notes the chunk where the game lost the hero.
#include <gtest/gtest.h>

#include "game/actors/HeroDamage.h"
#include "hosts/runner/Autoplay.h"
#include "tests/game/run/RunTestEnv.h"

namespace {

class AutoplayRun : public RunTestEnv {
protected:
    void SetUp() override {
        RunTestEnv::SetUp();
        // The run fixtures hold flat chunks 1 and 3; chunk 2 comes from here.
        tern::FileUtils::getInstance()->addSearchPath(RUNNER_TEST_FIXTURES "/hero");
        scene_ = startRun(false);
        game_ = scene_->getGameLayer();
    }
    void TearDown() override {
        tern::FileUtils::getInstance()->clearSearchPaths();
        RunTestEnv::TearDown();
    }

    // Frames as the host runs them, until the hero reaches x or the frames run out.
    int playUntil(float x, int maxFrames) {
        int i = 0;
        for (; i < maxFrames && game_->getHero()->getPositionX() < x; ++i) {
            autoplay_.beforeFrame();
            tern::Director::getInstance()->mainLoop(tern::testing::kFrameStep);
            autoplay_.afterFrame();
        }
        return i;
    }

    Autoplay autoplay_;
    GameScene* scene_ = nullptr;
    GameLayer* game_ = nullptr;
};

TEST_F(AutoplayRun, JumpsTheGapAndTheBlockWithoutLosingTheHero) {
    playUntil(4800, 2000);
    EXPECT_GE(game_->getHero()->getPositionX(), 4800);
    EXPECT_EQ(autoplay_.getChunksPassed(), 3);
    EXPECT_FALSE(game_->getHero()->getIsDead());
    EXPECT_EQ(HeroDamage::getProcessTally().deaths[HeroDamage::kFall], 0);
    EXPECT_EQ(HeroDamage::getProcessTally().deaths[HeroDamage::kBehind], 0);
    nlohmann::json line;
    autoplay_.report(line);
    EXPECT_GE(line["autoplay"]["jumps"].get<long>(), 2);
    EXPECT_TRUE(line["autoplay"]["first_loss_chunk"].is_null());
    EXPECT_TRUE(line["autoplay"]["first_loss_frame"].is_null());
    EXPECT_EQ(line["autoplay"]["person_jitter"], 0);
}

// As a person, pressing up to four frames early or late with a reaction time, the autoplay still
// crosses the gap and the block, whatever the draws.
TEST_F(AutoplayRun, AsAPersonItCrossesTheGapAndTheBlockWhateverTheJitter) {
    autoplay_.playAsPerson(4, 11);
    playUntil(4800, 2000);
    EXPECT_GE(game_->getHero()->getPositionX(), 4800);
    EXPECT_FALSE(game_->getHero()->getIsDead());
    nlohmann::json line;
    autoplay_.report(line);
    EXPECT_EQ(line["autoplay"]["person_jitter"], 4);
    EXPECT_GE(line["autoplay"]["jumps"].get<long>(), 2);
    EXPECT_TRUE(line["autoplay"]["first_loss_frame"].is_null());
}

// A run that follows another counts its own chunks from its start: what the last run left ahead of
// its hero is not passed again.
TEST_F(AutoplayRun, TheNextRunCountsOnlyItsOwnChunks) {
    playUntil(3300, 2000);
    ASSERT_EQ(autoplay_.getChunksPassed(), 2);
    tern::RefPtr<GameScene> first(scene_);
    scene_ = startRun(false);
    game_ = scene_->getGameLayer();
    playUntil(4800, 2000);
    ASSERT_GE(game_->getHero()->getPositionX(), 4800);
    EXPECT_EQ(autoplay_.getChunksPassed(), 2 + 3);
}

// The game loses the hero once, by a fall; the autoplay does not bring it back but notes the chunk.
TEST_F(AutoplayRun, AHeroLostInOpenAirDiesOnceByAFallAndTheChunkIsNoted) {
    const int before = playUntil(3300, 2000);
    ASSERT_GE(game_->getHero()->getPositionX(), 3300);
    EXPECT_EQ(autoplay_.getChunksPassed(), 2);
    game_->removeAllCollObjs();
    tern::RefPtr<GameScene> keep(scene_);
    const int after = playUntil(1e9f, 400);
    EXPECT_TRUE(game_->getHero()->getIsDead());
    EXPECT_EQ(HeroDamage::getProcessTally().deaths[HeroDamage::kFall], 1);
    EXPECT_EQ(HeroDamage::getProcessTally().deaths[HeroDamage::kBehind], 0);
    nlohmann::json line;
    autoplay_.report(line);
    EXPECT_EQ(line["autoplay"]["first_loss_chunk"], 3);
    EXPECT_EQ(autoplay_.getFirstLossChunk(), 3);
    // The death came after the ground went, counted from the run's first frame after its loading.
    EXPECT_EQ(line["autoplay"]["first_loss_frame"], autoplay_.getFirstLossFrame());
    EXPECT_GT(autoplay_.getFirstLossFrame(), before / 2);
    EXPECT_LE(autoplay_.getFirstLossFrame(), before + after);
}

}  // namespace
