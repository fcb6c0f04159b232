// The press search keeps the first state of each key on a frame: the table must tell a new key from
// one it holds however many keys came beyond the room asked for, and forget them all when cleared.

#include <gtest/gtest.h>

#include "tools/mapgen/KeySet.h"

namespace {

using mapgen::KeySet;

KeySet<3>::Key keyOf(int n) {
    return {n % 7, n / 7, -n};
}

TEST(KeySetTest, TellsNewKeysFromHeldOnesPastTheRoomAskedForAndForgetsThemWhenCleared) {
    KeySet<3> set;
    set.clear(4);
    for (int n = 0; n < 5000; ++n) EXPECT_TRUE(set.insert(keyOf(n))) << n;
    for (int n = 0; n < 5000; ++n) EXPECT_FALSE(set.insert(keyOf(n))) << n;
    // Keys that differ in one number only, the last one included, are distinct.
    EXPECT_TRUE(set.insert({0, 0, 1}));
    set.clear(2);
    for (int n = 0; n < 100; ++n) EXPECT_TRUE(set.insert(keyOf(n))) << "held after the clear: " << n;
    EXPECT_FALSE(set.insert(keyOf(99)));
}

TEST(KeySetTest, AKeyAddedBeforeAnyClearIsHeld) {
    KeySet<2> set;
    EXPECT_TRUE(set.insert({1, 2}));
    EXPECT_FALSE(set.insert({1, 2}));
    EXPECT_TRUE(set.insert({2, 1}));
}

}  // namespace
