// The run's floating origin: moving the world back leaves every screen position and every absolute x
// as it was, and a run far away reads its distance from the origin.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/sprites/SpriteBatchNode.h"
#include "engine/text/LabelBMFont.h"
#include "tests/game/run/RunTestEnv.h"

namespace {

class FloatingOrigin : public RunTestEnv, public ::testing::WithParamInterface<bool> {};

// Where everything holding a world x is, as seen on screen (the layer's x added) or as an absolute x.
struct WorldSnapshot {
    std::map<const tern::Node*, float> screenX;  // the layer's children, terrain pieces, detached markers
    std::vector<float> rectsOnScreen;            // plain rectangles
    std::vector<float> rectTextsOnScreen;        // the same, as their text reads
    std::vector<float> floorsOnScreen;           // reserve floors
    double rearX = 0, headX = 0, protectEndX = 0, heroX = 0;
};

WorldSnapshot snapshot(GameLayer* game) {
    WorldSnapshot s;
    float layerX = game->getPositionX();
    for (tern::Node* child : game->getChildren()) {
        if (dynamic_cast<tern::SpriteBatchNode*>(child)) continue;
        s.screenX[child] = layerX + child->getPositionX();
    }
    for (tern::Node* piece : game->getTerrain()->getTerrainBatch()->getChildren())
        s.screenX[piece] = layerX + piece->getPositionX();
    for (tern::Ref* entry : *game->getForbidItems()) {
        auto* marker = static_cast<tern::Node*>(entry);
        s.screenX[marker] = layerX + marker->getPositionX();
    }
    const CollisionList& list = game->getCollisionList();
    for (size_t i = 0; i < list.count(); ++i) {
        s.rectsOnScreen.push_back(layerX + list.rects()[i].origin.x);
        s.rectTextsOnScreen.push_back(layerX + list.objectAt(i)->floatValue("x"));
    }
    for (tern::Ref* entry : *game->getTerrain()->getProtectRects())
        s.floorsOnScreen.push_back(layerX + static_cast<tern::Dictionary*>(entry)->floatValue("x"));
    s.rearX = game->absoluteX(game->getTerrain()->getRearPosX());
    s.headX = game->absoluteX(game->getTerrain()->getHeadPosX());
    s.protectEndX = game->absoluteX(game->getProtectEndX());
    s.heroX = game->getHeroAbsoluteX();
    return s;
}

// A normal run and the tutorial are moved back by whole points.
TEST_P(FloatingOrigin, MovingTheWorldBackChangesNoScreenPositionAndNoAbsoluteX) {
    GameLayer* game = startRun(GetParam())->getGameLayer();
    tern::testing::runFrames(200);
    game->addProtectMap();
    ASSERT_FALSE(game->getCollisionList().empty());
    // A lock marker, which the tutorial keeps in its list only, not in the layer.
    tern::Node* lock = tern::Node::create();
    lock->setPosition(-game->getPositionX() + 500, 200);
    game->getForbidItems()->addObject(lock);
    auto* floor = tern::Dictionary::create();
    floor->setObject(std::to_string(-game->getPositionX() + 900.25f), "x");
    floor->setObject("300", "width");
    floor->setObject("80", "height");
    game->getTerrain()->addProtectRect(floor);
    WorldSnapshot before = snapshot(game);
    game->shiftOrigin(1000);
    WorldSnapshot after = snapshot(game);
    EXPECT_EQ(game->getOriginX(), 1000);
    EXPECT_EQ(after.screenX, before.screenX);
    EXPECT_EQ(after.rectsOnScreen, before.rectsOnScreen);
    EXPECT_EQ(after.rectTextsOnScreen, before.rectTextsOnScreen);
    EXPECT_EQ(after.floorsOnScreen, before.floorsOnScreen);
    EXPECT_EQ(after.rearX, before.rearX);
    EXPECT_EQ(after.headX, before.headX);
    EXPECT_EQ(after.protectEndX, before.protectEndX);
    EXPECT_EQ(after.heroX, before.heroX);
}

INSTANTIATE_TEST_SUITE_P(Runs, FloatingOrigin, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Tutorial" : "NormalRun";
                         });

class FarRun : public RunTestEnv {};

// The world is moved back once it has scrolled 65536 points; the hero's absolute x goes on.
TEST_F(FarRun, TheWorldIsMovedBackOnceItHasScrolledFarAndTheHeroGoesOn) {
    GameLayer* game = startRun(false)->getGameLayer();
    game->setPositionX(-65535);
    game->getHero()->setPositionX(65535 + GameLayer::kHeroScreenX);
    tern::testing::runFrames(1);
    EXPECT_GE(game->getOriginX(), 65536);
    EXPECT_GT(game->getPositionX(), -1);
    EXPECT_NEAR(game->getHeroAbsoluteX(), 65535 + GameLayer::kHeroScreenX, 30);
}

// Far away the distance shown and the speed read the absolute x: at 20,000,000 points the hero runs at
// double speed and the HUD shows 333333 metres.
TEST_F(FarRun, ADistantHeroShowsItsDistanceAndRunsAtTheTopSpeed) {
    GameLayer* game = startRun(false)->getGameLayer();
    game->placeHeroAt(20000000);
    EXPECT_EQ(game->getHeroAbsoluteX(), 20000000);
    tern::testing::runFrames(1);
    EXPECT_EQ(HudLayer::of(game->getGameScene())->getDistLabel()->getString(),
              std::to_string(static_cast<int>(game->getHeroAbsoluteX() / 60)));
    EXPECT_EQ(HudLayer::of(game->getGameScene())->getDistLabel()->getString().substr(0, 6), "333333");
    EXPECT_FLOAT_EQ(game->getHero()->getXSpeed(), 2 * heromodel::Tuning().runStep);
}

}  // namespace
