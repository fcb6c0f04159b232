// The plain collision rectangles the hero's passes use follow every change of the run's collision
// list, and hold exactly the numbers the map objects' text holds, including a safety floor laid during
// the run, whose clipped numbers are written as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/game/run/RunTestEnv.h"

namespace {

class CollisionListRun : public RunTestEnv {
protected:
    void SetUp() override {
        RunTestEnv::SetUp();
        game_ = startRun(false)->getGameLayer();
    }

    // Every plain rectangle is the one its map object's text reads as.
    static void expectBothFormsAgree(const CollisionList& list) {
        ASSERT_EQ(list.rects().size(), list.getObjects()->count());
        for (size_t i = 0; i < list.count(); ++i) {
            SCOPED_TRACE(i);
            const tern::Dictionary* object = list.objectAt(i);
            const tern::Rect& r = list.rects()[i];
            EXPECT_EQ(r.origin.x, object->floatValue("x"));
            EXPECT_EQ(r.origin.y, object->floatValue("y"));
            EXPECT_EQ(r.size.width, object->floatValue("width"));
            EXPECT_EQ(r.size.height, object->floatValue("height"));
        }
    }

    static tern::Dictionary* floorAt(float x, float width, float top) {
        auto* floor = tern::Dictionary::create();
        floor->setObject(std::to_string(x), "x");
        floor->setObject("0", "y");
        floor->setObject(std::to_string(width), "width");
        floor->setObject(std::to_string(top), "height");
        floor->setObject("11", "type");
        return floor;
    }

    GameLayer* game_ = nullptr;
};

struct FloorCase {
    const char* what;
    float layerX;
    float protectEndX;
    bool textRounds;  // the clipped width has more digits than its text keeps
};

// A reserve floor from x 1000 to 3000 is laid from the screen's left edge to the protection's end.
// Where the clipped numbers have more digits than their text keeps, the hero meets the text's numbers.
TEST_F(CollisionListRun, AFloorLaidDuringTheRunIsGroundExactlyAsItsTextSays) {
    const FloorCase cases[] = {
        {"whole numbers", -1200, 2500, false},
        {"a left edge between points", -1200.3f, 2500, false},
        {"a sliver narrower than the text's last digit", -2499.99976f, 2500, true},
        {"the protection ending between points", -1500, 2100.123f, false},
    };
    for (const FloorCase& c : cases) {
        SCOPED_TRACE(c.what);
        game_->removeAllCollObjs();
        game_->getTerrain()->removeAllMapAndProtect();
        game_->getTerrain()->addProtectRect(floorAt(1000, 2000, 80));
        game_->setPositionX(c.layerX);
        game_->getTerrain()->updateProtect(c.protectEndX);
        const CollisionList& list = game_->getCollisionList();
        ASSERT_EQ(list.count(), 1u);
        expectBothFormsAgree(list);
        float left = -c.layerX;
        float width = list.rects()[0].size.width;
        EXPECT_NEAR(list.rects()[0].origin.x, left, 1e-3);
        float clipped = std::min(3000.0f, c.protectEndX) - std::max(1000.0f, left);
        EXPECT_NEAR(width, clipped, 1e-5);
        EXPECT_EQ(width != clipped, c.textRounds);
        EXPECT_EQ(game_->getTerrain()->getProtectRects()->count(), 0u) << "the floor leaves the reserve";
    }
}

// A hero falling where a floor is being laid lands on it: the probes see the floor the moment the
// terrain lays it.
TEST_F(CollisionListRun, AFallingHeroLandsOnAFloorLaidUnderIt) {
    Player* hero = game_->getHero();
    game_->removeAllCollObjs();
    float left = -game_->getPositionX();
    game_->getTerrain()->addProtectRect(floorAt(left, 3000, 80));
    hero->setPosition(left + 300, 300);
    hero->setRunState(Player::JumpDown);
    game_->addProtectMap();
    tern::testing::runFrames(60);
    EXPECT_EQ(hero->getRunState(), Player::Run);
    EXPECT_NEAR(hero->getPositionY(), 80 + 45, 0.2f);
}

// Chunks come in and go, floors are laid and the reward map clears the world: after every frame the
// two forms hold the same rectangles.
TEST_F(CollisionListRun, PlainRectanglesFollowEveryChangeOfTheList) {
    bool added = false, removed = false;
    size_t before = game_->getCollisionList().count();
    for (int frame = 0; frame < 1500; ++frame) {
        if (frame % 300 == 0) game_->addProtectMap();
        tern::testing::runFrames(1);
        size_t now = game_->getCollisionList().count();
        added = added || now > before;
        removed = removed || now < before;
        before = now;
        expectBothFormsAgree(game_->getCollisionList());
        if (HasFailure()) return;
    }
    EXPECT_TRUE(added);
    EXPECT_TRUE(removed);
    game_->removeAllCollObjs();
    expectBothFormsAgree(game_->getCollisionList());
    EXPECT_TRUE(game_->getCollisionList().rects().empty());
}

}  // namespace
