// The person model: uniform jitter within its reach, the reaction time and the press gap, and the
// patterns of offsets a plan is judged on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "game/model/PersonModel.h"

using namespace personmodel;

TEST(PersonModelTest, JitterDrawsEveryOffsetOfItsReachAlikeAndNothingBeyond) {
    Jitter jitter(7, 4);
    std::map<int, int> seen;
    for (int i = 0; i < 9000; ++i) ++seen[jitter.draw()];
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_EQ(seen.begin()->first, -4);
    EXPECT_EQ(seen.rbegin()->first, 4);
    for (const auto& [offset, count] : seen) EXPECT_NEAR(count, 1000, 150) << offset;
    // The same seed draws the same; a reach of 0 draws nothing but 0.
    Jitter again(7, 4), other(7, 4), still(3, 0);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(again.draw(), other.draw());
        EXPECT_EQ(still.draw(), 0);
    }
}

TEST(PersonModelTest, APressWaitsForTheReactionTimeAndThePressGap) {
    const int never = -1000000;
    const struct {
        int planned, offset, shown, last, expected;
    } cases[] = {
        {100, 0, never, never, 100},  // nothing holds it back
        {100, -4, never, never, 96},  // early
        {100, 4, never, never, 104},  // late
        {100, -4, 90, never, 105},    // the thing came on screen at 90: no press before 105
        {100, 0, never, 97, 103},     // a press at 97: the finger is ready again at 103
        {100, 3, 80, 99, 105},        // the press gap is the last to pass
    };
    for (const auto& c : cases)
        EXPECT_EQ(pressFrame(c.planned, c.offset, c.shown, c.last), c.expected)
            << c.planned << " " << c.offset << " " << c.shown << " " << c.last;
}

TEST(PersonModelTest, FewPressesAreJudgedOnEveryCombination) {
    auto patterns = offsetPatterns(3, 2);
    ASSERT_EQ(patterns.size(), 125u);
    std::set<std::vector<int>> distinct(patterns.begin(), patterns.end());
    EXPECT_EQ(distinct.size(), 125u);
    for (const auto& p : patterns)
        for (int o : p) EXPECT_LE(std::abs(o), 2);
    EXPECT_EQ(offsetPatterns(0, 4).size(), 1u) << "a plan without presses is judged once";
}

TEST(PersonModelTest, ManyPressesAreJudgedOnAFixedSampleWithTheExtremes) {
    // 9^4 = 6561 combinations are too many.
    auto patterns = offsetPatterns(4, 4);
    ASSERT_EQ(patterns.size(), static_cast<size_t>(kSampleSize));
    EXPECT_EQ(patterns, offsetPatterns(4, 4)) << "the sample is the same on every call";
    auto has = [&](const std::vector<int>& p) {
        return std::find(patterns.begin(), patterns.end(), p) != patterns.end();
    };
    EXPECT_TRUE(has({-4, -4, -4, -4}));
    EXPECT_TRUE(has({4, 4, 4, 4}));
    EXPECT_TRUE(has({0, 0, -4, 0}));
    EXPECT_TRUE(has({0, 4, 0, 0}));
    for (const auto& p : patterns)
        for (int o : p) EXPECT_LE(std::abs(o), 4);
}
