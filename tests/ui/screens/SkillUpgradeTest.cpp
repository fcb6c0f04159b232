// The skill upgrade screen: the level's pips, durations and price, buying a level with diamonds, and
// the top level, where nothing more can be bought.
#include <gtest/gtest.h>

#include <string>

#include "data/ParamManager.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "tests/ui/screens/HeroScreensTestEnv.h"
#include "ui/screens/SkillUpgradeLayer.h"
#include "ui/widgets/ZoButton.h"

namespace {

// screen_ is null until open() sets it, so pipsShown() and the direct calls on the screen need
// open() first. open() fetches the pointer anew each time, which lets one test open the screen
// once per table case.
class SkillUpgrade : public HeroScreensTestEnv {
protected:
    // As the hub's skill button opens it.
    void open() {
        hubLayer_->menuOnSkillCallback();
        settle();
        screen_ = SkillUpgradeLayer::getCurSkillUpgradeLayer();
        ASSERT_NE(screen_, nullptr);
    }
    // Asks all kMaxLevel pips, so one lit beyond the level is counted too.
    int pipsShown() const {
        int n = 0;
        for (int i = 0; i < SkillUpgradeLayer::kMaxLevel; ++i) n += screen_->getPip(i)->isVisible() ? 1 : 0;
        return n;
    }
    static int skillLevel() { return inventory().getItemBalance(SkillUpgradeLayer::kSkillGood); }

    SkillUpgradeLayer* screen_ = nullptr;
};

// The price of going from level L to L + 1 is 3 L + 2 diamonds, at most 20.
TEST_F(SkillUpgrade, EachLevelShowsItsPipsDurationsAndPrice) {
    // The duration grows by 0.8 s a level from 6.0 s: level 6 gives 6.0 + 6 * 0.8 = 10.8, and the
    // "next" text is the duration one level up, 11.6. Level 6 is where 3 * 6 + 2 reaches 20
    // exactly; at level 7 the sum is 23 and the cap holds it at 20.
    struct Case {
        int level;
        const char* price;
        const char* duration;
        const char* caption;
        const char* next;
    };
    const Case cases[] = {
        {0, "2", "(6.0s)", "Skill time: 6.0s", "->(6.8s)"},
        {6, "20", "(10.8s)", "Skill time: 10.8s", "->(11.6s)"},
        {7, "20", "(11.6s)", "Skill time: 11.6s", "->(12.4s)"},
        {9, "20", "(13.2s)", "Skill time: 13.2s", "->(14.0s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        restart();
        // The level is held before open(), since the labels are read straight after it with no
        // refresh in between.
        hold(SkillUpgradeLayer::kSkillGood, c.level);
        open();
        EXPECT_EQ(pipsShown(), c.level);
        // Together with the count above this fixes which pips are lit: level 6 means pips 0 to 5
        // and no others.
        for (int i = 0; i < c.level; ++i) EXPECT_TRUE(screen_->getPip(i)->isVisible()) << "pip " << i;
        EXPECT_EQ(screen_->getBuyButton()->getNumberLabel()->getString(), c.price);
        EXPECT_TRUE(screen_->getBuyButton()->isEnabled());
        EXPECT_EQ(screen_->getDurationLabel()->getString(), c.duration);
        EXPECT_EQ(screen_->getCaptionLabel()->getString(), c.caption);
        EXPECT_TRUE(screen_->getCaptionLabel()->isVisible());
        EXPECT_EQ(screen_->getNextDurationLabel()->getString(), c.next);
    }
}

TEST_F(SkillUpgrade, ALevelIsBoughtWithItsDiamondsOnly) {
    hold(SkillUpgradeLayer::kSkillGood, 6);
    // 39 diamonds pay one step of 20 and leave 19, one short of the next, so the same screen meets
    // both a paid and an unpaid purchase.
    hold(kItemIdDiamond, 39);
    open();
    const int weekBefore = user()->getWeeklyConsume();
    screen_->menuOnBuyUpgrade();
    screen_->menuOnBuyUpgrade();  // a second tap while the first purchase is on its way
    settle();
    EXPECT_EQ(skillLevel(), 7);
    EXPECT_EQ(diamonds(), 19);
    EXPECT_EQ(user()->getWeeklyConsume(), weekBefore + 20) << "the diamonds spent count for the week";
    EXPECT_EQ(pipsShown(), 7) << "refreshed after the purchase";
    EXPECT_EQ(screen_->getBuyButton()->getNumberLabel()->getString(), "20");
    screen_->menuOnBuyUpgrade();
    settle();
    EXPECT_EQ(skillLevel(), 7) << "19 diamonds do not pay 20";
    EXPECT_EQ(diamonds(), 19);
    EXPECT_EQ(openPurchase(), nullptr) << "nothing is shown";
}

// Diamonds that vanish between the screen's check and the purchase are not taken twice over: the
// purchase is refused whole.
TEST_F(SkillUpgrade, ARefusedPurchaseKeepsTheDiamonds) {
    hold(kItemIdDiamond, 2);
    open();
    screen_->menuOnBuyUpgrade();
    ASSERT_NE(openPurchase(), nullptr);
    // Has to fall between the tap and settle(): the screen has already accepted 2 diamonds for
    // level 0's price of 2, and the purchase then finds only 1.
    inventory().takeItem(kItemIdDiamond, 1);
    settle();
    EXPECT_EQ(openPurchase(), nullptr);
    EXPECT_EQ(skillLevel(), 0);
    EXPECT_EQ(diamonds(), 1);
}

TEST_F(SkillUpgrade, TheTopLevelIsGreyAndBuysNothing) {
    // Starts one level below the top, so the grey button comes from refreshing an open screen.
    hold(SkillUpgradeLayer::kSkillGood, 9);
    hold(kItemIdDiamond, 100);
    open();
    screen_->menuOnBuyUpgrade();
    settle();
    ASSERT_EQ(skillLevel(), 10);
    EXPECT_EQ(diamonds(), 80);
    EXPECT_EQ(pipsShown(), 10);
    ZoButton* button = screen_->getBuyButton();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getColor(), tern::Color3B(122, 122, 122));
    tern::NodeDescription caption;
    button->getTextSprite()->describe(caption);
    EXPECT_EQ(std::get<std::string>(caption.extra["frame"]), "text_skill_max_lv.png");
    EXPECT_FALSE(screen_->getCaptionLabel()->isVisible());
    EXPECT_FALSE(screen_->getNextDurationLabel()->isVisible());
    EXPECT_EQ(screen_->getDurationLabel()->getString(), "(14.0s)");
    // The 80 diamonds left would pay another 20, so it is the level that stops this purchase and
    // not the balance.
    screen_->menuOnBuyUpgrade();
    settle();
    EXPECT_EQ(skillLevel(), 10);
    EXPECT_EQ(diamonds(), 80);
    screen_->menuOnback();
    settle();
    EXPECT_EQ(SkillUpgradeLayer::getCurSkillUpgradeLayer(), nullptr);
}

}  // namespace
