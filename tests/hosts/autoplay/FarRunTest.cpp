// The autoplay playing a run that starts far away: past the last speed level, a run that starts at
// 300,000 points and one that starts at 20,000,000 take the same path frame by frame, through the
// moves of the world back to its origin.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/runner/Autoplay.h"
#include "tests/game/run/RunTestEnv.h"

namespace {

struct PathPoint {
    double x;  // from the start
    float y;
    int state, jumpNum;
    bool operator==(const PathPoint& o) const {
        return x == o.x && y == o.y && state == o.state && jumpNum == o.jumpNum;
    }
};

class FarAutoplayRun : public RunTestEnv {
protected:
    // The hero's path over a run that starts with the hero at startX, and how far its origin moved.
    std::vector<PathPoint> playFrom(double startX, int frames, double& originMoved) {
        tern::FileUtils::getInstance()->addSearchPath(RUNNER_TEST_FIXTURES "/hero");
        GameLayer* game = startRun(false)->getGameLayer();
        game->placeHeroAt(startX);
        double origin = game->getOriginX();
        Autoplay autoplay;
        std::vector<PathPoint> path;
        for (int i = 0; i < frames; ++i) {
            autoplay.beforeFrame();
            tern::Director::getInstance()->mainLoop(tern::testing::kFrameStep);
            autoplay.afterFrame();
            Player* hero = game->getHero();
            path.push_back({game->getHeroAbsoluteX() - startX, hero->getPositionY(), hero->getRunState(),
                            hero->getJumpNum()});
        }
        originMoved = game->getOriginX() - origin;
        EXPECT_EQ(autoplay.getFirstLossChunk(), -1) << "the hero is never lost";
        tern::FileUtils::getInstance()->clearSearchPaths();
        return path;
    }
};

TEST_F(FarAutoplayRun, RunsFarApartTakeTheSamePathFrameByFrame) {
    constexpr int kFrames = 36000;
    double movedNear = 0, movedFar = 0;
    std::vector<PathPoint> near = playFrom(300000, kFrames, movedNear);
    TearDown();
    SetUp();
    std::vector<PathPoint> far = playFrom(20000000, kFrames, movedFar);
    EXPECT_GE(movedNear, 65536) << "the world was moved back during the run";
    EXPECT_EQ(movedFar, movedNear);
    ASSERT_EQ(far.size(), near.size());
    for (size_t i = 0; i < near.size(); ++i) ASSERT_TRUE(far[i] == near[i]) << "frame " << i;
    EXPECT_GT(near.back().x, 390000) << "the hero ran at double speed all along";
}

}  // namespace
