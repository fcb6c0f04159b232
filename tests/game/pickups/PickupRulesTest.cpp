// The pickup and obstacle rules as plain values: what wastes a second power-up, what flies to the
// HUD, how far the magnet reaches, what a random power-up becomes, where an obstacle stands and when it
// springs up.
#include <gtest/gtest.h>

#include "game/model/ObstacleModel.h"
#include "game/model/PickupModel.h"

namespace {

using pickupmodel::Holding;

TEST(PickupRules, ASecondPowerUpOfARunningKindIsWasted) {
    const struct {
        int type;
        Holding holding;
        bool wasted;
    } cases[] = {
        {32, {true, true, false}, true},    // sprint while sprinting
        {32, {false, true, true}, false},   // sprint with only a magnet and shield
        {34, {false, true, false}, true},   // magnet while magnet
        {34, {true, false, false}, false},  // the magnet slot is what counts, not the sprint
        {33, {false, false, true}, true},   // shield over a shield
        {33, {true, true, false}, false},
        {35, {true, true, true}, false},  // invincibility is never wasted: it keeps the longer time
        {11, {true, true, true}, false},
        {4, {true, true, true}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pickupmodel::isWasted(c.type, c.holding), c.wasted)
            << "type " << c.type << " sprinting " << c.holding.sprinting << " magnet " << c.holding.magnet
            << " shield " << c.holding.shield;
    }
}

TEST(PickupRules, DartsCoinsAndBadgesFlyToTheHudTheRestVanishes) {
    const struct {
        int type;
        bool flies;
    } cases[] = {{4, false},  {5, false},  {6, true},   {9, false},   {10, true},  {11, true},
                 {15, true},  {21, true},  {26, true},  {29, true},   {30, false}, {32, false},
                 {33, false}, {34, false}, {35, false}, {1021, false}};
    for (const auto& c : cases) EXPECT_EQ(pickupmodel::fliesToHud(c.type), c.flies) << "type " << c.type;
}

TEST(PickupRules, TheMagnetReachesStrictlyBetween200BehindAnd500Ahead) {
    const struct {
        float itemX;
        bool pulled;
    } cases[] = {{799, false},    {800, false},  {800.5f, true}, {1000, true},
                 {1499.9f, true}, {1500, false}, {2000, false}};
    for (const auto& c : cases)
        EXPECT_EQ(pickupmodel::inMagnetReach(1000, c.itemX), c.pulled) << "item at " << c.itemX;
}

TEST(PickupRules, EachDrawGivesItsOwnPowerUpWithItsNameAndWord) {
    const struct {
        int draw;
        const char* name;
        int word;
    } cases[] = {{0, "sprint", 3}, {1, "shield", 2}, {2, "magnet", 1}, {3, "invincible", 4}};
    for (const auto& c : cases) {
        int type = pickupmodel::randomPowerUp(c.draw);
        EXPECT_TRUE(pickupmodel::isPowerUp(type));
        EXPECT_STREQ(pickupmodel::powerUpName(type), c.name);
        EXPECT_EQ(pickupmodel::wordOf(type), c.word);
    }
    EXPECT_EQ(pickupmodel::powerUpName(11), nullptr);
    EXPECT_EQ(pickupmodel::wordOf(31), -1);
}

TEST(ObstacleRules, ALightningHangsFromTheTopAThornStandsOnTheBottom) {
    const tern::Rect object(100, 50, 40, 230);
    const struct {
        int type;
        tern::Point at;
        tern::Rect hurts;
        float range;
    } cases[] = {
        {0, {120, 280}, {100, 160, 40, 110}, 250},
        {1, {120, 50}, {105, 50, 30, 60}, 400},
        {2, {120, 50}, {105, 50, 30, 80}, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_NE(obstaclemodel::kindOf(c.type), nullptr);
        tern::Point at = obstaclemodel::placeOf(c.type, object);
        EXPECT_EQ(at, c.at);
        EXPECT_EQ(obstaclemodel::hurtBox(c.type, at), c.hurts);
        EXPECT_EQ(obstaclemodel::kindOf(c.type)->ariseRange, c.range);
    }
    EXPECT_EQ(obstaclemodel::kindOf(3), nullptr);
    EXPECT_EQ(obstaclemodel::kindOf(-1), nullptr);
}

TEST(ObstacleRules, AnObstacleSpringsUpOnceTheHeroIsNearerThanItsRange) {
    const struct {
        float heroX;
        bool arises;
    } cases[] = {{0, false}, {749, false}, {750, false}, {750.5f, true}, {1200, true}};
    for (const auto& c : cases)
        EXPECT_EQ(obstaclemodel::arises(c.heroX, 1000, 250), c.arises) << "hero at " << c.heroX;
}

}  // namespace
