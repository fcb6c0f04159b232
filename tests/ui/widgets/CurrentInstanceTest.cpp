// The current one of a kind of screen: the latest made, until it is gone or stops being current; an
// older one going away never takes the newer one's place.
#include <gtest/gtest.h>

#include <memory>

#include "ui/widgets/CurrentInstance.h"

namespace {

struct Screen : CurrentInstance<Screen> {
    void close() { stopBeingCurrent(); }
};

TEST(CurrentInstanceTest, TheLatestMadeIsCurrentUntilItGoesOrCloses) {
    EXPECT_EQ(Screen::current(), nullptr);
    auto older = std::make_unique<Screen>();
    EXPECT_EQ(Screen::current(), older.get());
    auto newer = std::make_unique<Screen>();
    EXPECT_EQ(Screen::current(), newer.get());
    older.reset();
    EXPECT_EQ(Screen::current(), newer.get());
    newer->close();
    EXPECT_EQ(Screen::current(), nullptr);
    auto third = std::make_unique<Screen>();
    newer.reset();
    EXPECT_EQ(Screen::current(), third.get());
    third.reset();
    EXPECT_EQ(Screen::current(), nullptr);
}

}  // namespace
