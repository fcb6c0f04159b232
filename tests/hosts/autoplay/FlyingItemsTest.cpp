// Items in flight (winged items on their way out of a defeated enemy, collected items flying to the
// HUD, items the magnet pulls) keep their place on screen while the world's origin moves back: over
// eight autoplay runs on the generated pack, none moves on screen in one frame by more than it flies.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "data/ToolsUtil.h"
#include "data/UserDataManager.h"
#include "game/ItemBase.h"
#include "game/ItemFactory.h"
#include "game/actors/Player.h"
#include "hosts/runner/Autoplay.h"
#include "tests/game/run/RunTestEnv.h"

namespace {

constexpr int kFrames = 36000;
constexpr int kMoreFlyingItems = 106;  // the random bonus with half as many winged items again

struct Seen {
    tern::Point screen;
    bool eaten, attracted;
    float step;  // on screen over the frame before; negative for an item first seen then
};

// An item that went back to the pool and came out again within one frame starts a new flight: it
// was collected or pulled and is neither any more, or a winged item was taken from the pool.
bool sameFlight(const Seen& before, const ItemBase& item, bool dropped) {
    if (dropped || (before.eaten && !item.getIsEat())) return false;
    return !(before.attracted && !item.getIsAttract() && !item.getIsEat());
}

class FlyingItemsRun : public RunTestEnv {
protected:
    void SetUp() override {
        RunTestEnv::SetUp();
        tern::FileUtils::getInstance()->setAssetRoot(RUNNER_BINARY_DIR "/assets");
    }

    // Plays one seed; counts the frames in which the origin moved with an item in flight.
    int playSeed(long seed) {
        ToolsUtil::setFixedRandomSeed(seed);
        UserDataManager::sharedUserDataManager()->setRandomId(kMoreFlyingItems);
        GameLayer* game = startRun(false)->getGameLayer();
        Player* hero = game->getHero();
        Autoplay autoplay;
        std::map<const ItemBase*, Seen> last;
        int shiftsInFlight = 0;
        double originBefore = game->getOriginX();
        for (int frame = 0; frame < kFrames && !hero->getIsDead(); ++frame) {
            double origin = game->getOriginX();
            size_t pooled = ItemFactory::getInstance()->getFreeCount(true);
            autoplay.beforeFrame();
            tern::Director::getInstance()->mainLoop(tern::testing::kFrameStep);
            autoplay.afterFrame();
            // The world moves back within a frame; a move under way takes its next step in the next.
            bool shifted = game->getOriginX() != origin || game->getOriginX() != originBefore;
            originBefore = origin;
            bool dropped = ItemFactory::getInstance()->getFreeCount(true) < pooled;
            // In a frame where the world moved back, or the next, a flying item's step on screen differs from
            // its step of the frame before by less than this: it turns towards a target at up to four of the
            // hero's steps, its wings' path bends, and the world scrolls under it.
            float reach = 10 * hero->getXSpeed() + 40;
            std::map<const ItemBase*, Seen> now;
            for (tern::Ref* entry : *game->getGameItems()) {
                auto* item = static_cast<ItemBase*>(entry);
                if (!item->getIsFly() && !item->getIsEat() && !item->getIsAttract()) continue;
                tern::Point screen = item->getPosition() + tern::Point(game->getPositionX(), 0);
                Seen& seen = now[item] = {screen, item->getIsEat(), item->getIsAttract(), -1};
                auto before = last.find(item);
                if (before == last.end() || !sameFlight(before->second, *item, dropped)) continue;
                seen.step = (screen - before->second.screen).length();
                if (!shifted || before->second.step < 0) continue;
                EXPECT_LE(seen.step, before->second.step + reach) << "seed " << seed << ", frame " << frame;
                ++shiftsInFlight;
            }
            last = std::move(now);
        }
        return shiftsInFlight;
    }
};

TEST_F(FlyingItemsRun, ItemsInFlightKeepTheirPlaceOnScreenThroughTheMovesOfTheOrigin) {
    int shiftsInFlight = 0;
    for (long seed = 1; seed <= 8; ++seed) {
        shiftsInFlight += playSeed(seed);
        TearDown();
        SetUp();
    }
    ToolsUtil::clearFixedRandomSeed();
    EXPECT_GT(shiftsInFlight, 0) << "some item was in flight while the world moved back";
}

}  // namespace
