// A random tool bought from the hub's shop as the player buys it: the box reveals the bonus the draw
// stored, and that bonus goes to the next run and to no run after it.
#include <gtest/gtest.h>

#include "data/ParamManager.h"
#include "engine/input/Menu.h"
#include "engine/text/LabelTTF.h"
#include "game/GameScene.h"
#include "tests/ui/screens/HubTestEnv.h"
#include "ui/screens/DailyRewardLayer.h"
#include "ui/screens/OpenBoxLayer.h"
#include "ui/screens/RandomItemBadge.h"
#include "ui/screens/StorePanel.h"
#include "ui/screens/StoreTableDataSrc.h"
#include "ui/widgets/ZoButton.h"

namespace {

using RandomToolTest = HubTestEnv;

// The buy button of a row in view of the shop's list.
ZoButton* buyButtonOf(MainLayer* hub, int row) {
    // Rows are numbered from 0, and a row that has no cell at the moment gives null, which is
    // passed on so that the caller's single check covers it.
    tern::TableViewCell* cell = hub->getStorePanel()->getTable()->cellAtIndex(static_cast<size_t>(row));
    if (!cell) return nullptr;
    tern::Node* menu = cell->getChildByTag(StoreTableDataSrc::kMenuTag);
    // A missing menu, a missing child and a child of another type all end as nullptr here.
    return menu ? dynamic_cast<ZoButton*>(menu->getChildByTag(StoreTableDataSrc::kButtonTag)) : nullptr;
}

GameScene* runningRun() {
    // The cast gives null while the hub or any other scene is running, so a non-null result also
    // proves that a run has started.
    return dynamic_cast<GameScene*>(tern::Director::getInstance()->getRunningScene());
}

TEST_F(RandomToolTest, TheBoxShowsTheStoredBonusAndOnlyTheNextRunGetsIt) {
    user()->setIsFirst(false);
    user()->saveUserData();
    // The gold handed over is exactly the tool's price, read from the inventory, so the test holds
    // whatever the price is.
    inventory().giveItem(kGold, static_cast<int>(inventory().getItemPrice("itemid_good_random_tool")));
    MainScene* scene = startHub();
    ASSERT_NE(scene, nullptr);
    // The day's login reward covers a new hub and has to be taken before the hub's own buttons are
    // used.
    DailyRewardLayer::getCurDailyRewardLayer()->menuGetRewardCallback();
    MainLayer* hub = scene->getMainLayer();
    // This first press leads to the shop, where the buy button is looked up after 60 frames; the
    // press after the purchase starts the run.
    hub->getStartButton()->activate();
    frames(60);

    ZoButton* buy = buyButtonOf(hub, 1);
    ASSERT_NE(buy, nullptr);
    buy->activate();
    frames(3);
    OpenBoxLayer* box = OpenBoxLayer::getCurOpenBoxLayer();
    ASSERT_NE(box, nullptr) << "the purchase opens the gold box";
    // The box takes two touches: this one leads to the revealed result, and the one after the
    // checks dismisses it.
    box->menuOnTouchCallback();
    frames(30);
    ASSERT_EQ(box->getState(), OpenBoxLayer::kResultShown);
    // The id is kept in a local because the profile's copy is meant for one run only, and both
    // later runs are compared with the draw.
    const int drawn = user()->getRandomId();
    ASSERT_NE(ParamManager::getRandomItemInfo(drawn), nullptr);
    EXPECT_EQ(box->getResultLabel()->getString(),
              ResMgr::getInstance()->getString(ParamManager::getRandomItemInfo(drawn)->desc))
        << "the box reveals the bonus the draw stored";
    box->menuOnTouchCallback();
    frames(30);
    EXPECT_TRUE(hub->getRandomItemBadge()->isVisible());

    hub->getStartButton()->activate();
    frames(1);
    ASSERT_NE(runningRun(), nullptr);
    EXPECT_EQ(runningRun()->getRandomId(), drawn);
    // Popping returns to the same hub scene, so the `hub` pointer taken earlier still serves for
    // the second start.
    tern::Director::getInstance()->popScene();
    frames(2);
    ASSERT_EQ(tern::Director::getInstance()->getRunningScene(), scene) << "the run left, the hub is entered";
    hub->getStartButton()->activate();
    frames(1);
    ASSERT_NE(runningRun(), nullptr);
    EXPECT_EQ(runningRun()->getRandomId(), -1) << "the run after it has no bonus";
}

}  // namespace
