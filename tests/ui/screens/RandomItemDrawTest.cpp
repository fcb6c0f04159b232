// The random item's draw: rolls at the edges of each weight, the ids whose weight is 0, and the rolls
// beyond the normal table's total of 97.
#include "ui/screens/RandomItemDraw.h"

#include <gtest/gtest.h>

#include "data/ToolsUtil.h"

namespace {

struct DrawCase {
    bool senior;
    int roll;
    int id;
};

TEST(RandomItemDraw, RollsWalkTheWeightsInIdOrder) {
    // Normal weights by id: 14 5 0 0 13 14 13 14 12 12; senior: 12 10 6 8 8 8 8 8 8 8 8 8.
    const DrawCase cases[] = {
        {false, 1, 0},   {false, 14, 0},  {false, 15, 1},   {false, 19, 1},  {false, 20, 4},  {false, 32, 4},
        {false, 33, 5},  {false, 85, 8},  {false, 86, 9},   {false, 97, 9},  {false, 98, 0},  {false, 99, 0},
        {false, 100, 0}, {true, 1, 100},  {true, 12, 100},  {true, 13, 101}, {true, 22, 101}, {true, 23, 102},
        {true, 92, 110}, {true, 93, 111}, {true, 100, 111},
    };
    for (const DrawCase& c : cases)
        EXPECT_EQ(RandomItemDraw::pick(c.senior, c.roll), c.id)
            << (c.senior ? "senior" : "normal") << " roll " << c.roll;
}

TEST(RandomItemDraw, ADrawStaysInsideItsTable) {
    ToolsUtil::setFixedRandomSeed(7);
    for (int i = 0; i < 500; ++i) {
        const int normal = RandomItemDraw::draw(false);
        EXPECT_TRUE(normal >= 0 && normal <= 9 && normal != 2 && normal != 3) << normal;
        const int senior = RandomItemDraw::draw(true);
        EXPECT_TRUE(senior >= 100 && senior <= 111) << senior;
    }
    ToolsUtil::clearFixedRandomSeed();
}

}  // namespace
