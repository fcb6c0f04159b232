// The hero selection and the level-up screen: what each card shows, buying a hero, choosing one,
// levelling one up, and purchases that are refused or cannot be paid.
#include <gtest/gtest.h>

#include <string>

#include "data/ParamManager.h"
#include "engine/input/Menu.h"
#include "engine/sprites/ProgressTimer.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "tests/ui/screens/HeroScreensTestEnv.h"
#include "ui/screens/RoleSelectLayer.h"
#include "ui/screens/UpgradeLayer.h"
#include "ui/widgets/ZoButton.h"
#include "ui/widgets/ZoHealthBar.h"
#include "ui/widgets/ZoScaleBar.h"

namespace {

// Drives the hero selection screen and the level-up screen it opens, mostly by calling their
// callbacks directly, and checks the results in card parts, labels and balances. A hero's level is
// the balance of an inventory item, 0 meaning locked, so cases set levels and money the same way,
// usually before the screen opens. Purchases finish over a few frames: a test calls a callback,
// looks at the open dialog, and only then lets the frames run and reads the balances. A change
// made behind an open screen needs updateControls() before the screen is read. A part that is
// missing and a part that is hidden both count as not shown.
bool shown(const tern::Node* node) {
    return node && node->isVisible();
}

// Cards, parts and the level-up screen are looked up afresh on each call, so a rebuilt card or a
// closed screen leaves no stale pointer here. The one pointer kept is screen_, which belongs to
// the current hub and has to be cleared whenever restart() replaces that hub.
class HeroScreens : public HeroScreensTestEnv {
protected:
    void SetUp() override {
        HeroScreensTestEnv::SetUp();
        screen_ = nullptr;
    }
    // As the change-hero button opens it.
    void open() {
        // The frames in between let the screen finish its entrance. The cast gives null if the
        // hub's current layer is some other screen, and the assertion then ends this helper only,
        // not the test that called it.
        hubLayer_->menuRoleSelCallback();
        settle();
        screen_ = dynamic_cast<RoleSelectLayer*>(hub_->getCurLayer());
        ASSERT_NE(screen_, nullptr);
    }
    tern::TableViewCell* card(int index) const { return screen_->getTableView()->cellAtIndex(index); }
    // The card itself must exist, as it is used without a check. A null result means that the card
    // has no such part, which several cases check for.
    tern::Node* part(int index, int tag) const { return card(index)->getChildByTag(tag); }
    // Null for a card without a menu, such as the last one.
    ZoButton* cardButton(int index) const {
        tern::Node* menu = part(index, RoleSelectLayer::kCardMenu);
        return menu ? static_cast<ZoButton*>(menu->getChildByTag(RoleSelectLayer::kCardButton)) : nullptr;
    }
    // Hands the cell straight to the table's touch callback, so no tap position is involved.
    void touchCard(int index) { screen_->tableCellTouched(screen_->getTableView(), card(index)); }
    UpgradeLayer* upgrade() const {
        return static_cast<UpgradeLayer*>(screen_->getChildByTag(RoleSelectLayer::kUpgradeTag));
    }
    // The hero must already be owned: the same callback starts a purchase for a locked hero and
    // opens the level-up screen for an owned one.
    void openUpgrade(int hero) {
        screen_->menuBuyCallback(hero);
        settle();
        ASSERT_NE(upgrade(), nullptr);
        ASSERT_EQ(UpgradeLayer::getCurUpgradeLayer(), upgrade());
    }
    // Gives or takes the difference to reach the exact level: from 1 to 37 it gives 36, and 0
    // locks the hero again.
    void setHeroLevel(int hero, int level) { hold("itemid_good_role_" + std::to_string(hero), level); }

    RoleSelectLayer* screen_ = nullptr;
};

TEST_F(HeroScreens, CardsShowOwnedLockedSelectedAndTopLevelHeroes) {
    setHeroLevel(1, 37);
    setHeroLevel(2, ParamManager::getRoleMaxLv(2));
    user()->setRoleId(2);
    open();
    struct Case {
        int card;
        bool selected;
        bool owned;
        const char* level;  // the "LV:%d" label of an owned hero
        int barPercent;
        const char* caption;  // the button's caption picture; empty for a buy button
        bool enabled;
    };
    // Card 0 is locked, so its level, bar and caption values are placeholders that the owned
    // branch alone would read. Card 2 sits at its top level, hence the full bar and the disabled
    // button.
    const Case cases[] = {
        {0, false, false, "", 0, "", true},
        {1, false, true, "LV:37", 37, "text_upgrade_big.png", true},
        {2, true, true, "LV:100", 100, "text_full_lv.png", false},
    };
    // The fixture grants hero 0 at level 1. Taking it away with the screen already open means
    // updateControls() has to turn an owned card into a locked one.
    hold("itemid_good_role_0", 0);
    screen_->updateControls();
    for (const Case& c : cases) {
        SCOPED_TRACE("card " + std::to_string(c.card));
        EXPECT_EQ(shown(part(c.card, RoleSelectLayer::kCardSelectFrame)), c.selected);
        EXPECT_EQ(shown(part(c.card, RoleSelectLayer::kCardTick)), c.selected);
        // These two parts are checked for existence, not visibility: a locked card has the
        // top-level label and no level bar, an owned card the reverse.
        EXPECT_EQ(part(c.card, RoleSelectLayer::kCardMaxLevel) != nullptr, !c.owned);
        EXPECT_EQ(part(c.card, RoleSelectLayer::kCardLevelBar) != nullptr, c.owned);
        ZoButton* button = cardButton(c.card);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getUserData(), c.card);
        EXPECT_EQ(button->isEnabled(), c.enabled);
        if (c.owned) {
            EXPECT_EQ(static_cast<tern::LabelBMFont*>(part(c.card, RoleSelectLayer::kCardLevel))->getString(),
                      c.level);
            EXPECT_EQ(static_cast<tern::ProgressTimer*>(part(c.card, RoleSelectLayer::kCardLevelBar))
                          ->getPercentage(),
                      c.barPercent);
            EXPECT_EQ(frameOf(button->getTextSprite()), c.caption);
        } else {
            EXPECT_EQ(button->getTextSprite(), nullptr) << "a buy button has no caption";
            EXPECT_EQ(button->getNumberLabel()->getString(), "0") << "hero 0 is free";
            EXPECT_EQ(static_cast<tern::LabelTTF*>(part(c.card, RoleSelectLayer::kCardMaxLevel))->getString(),
                      "Max level 60");
        }
    }
    EXPECT_EQ(part(3, RoleSelectLayer::kCardMenu), nullptr) << "the last card sells nothing";
    EXPECT_EQ(frameOf(part(3, RoleSelectLayer::kCardBackground)), "table_item_bg_more_role.png");
    EXPECT_EQ(part(1, RoleSelectLayer::kCardSkillIcon) != nullptr, true);
    EXPECT_EQ(part(0, RoleSelectLayer::kCardSkillIcon), nullptr) << "hero 0 has no role skill";
}

// Hero 1 costs 12,000 gold, hero 2 128 diamonds; the gold exchange costs 50 diamonds.
TEST_F(HeroScreens, BuyingAHeroPaysOnceOrOffersTheExchangeOrDoesNothing) {
    // When bought and exchangeOffered are both false, the callback must leave gold, diamonds and
    // heroes as they were.
    struct Case {
        const char* name;
        int hero;
        int gold, diamonds;
        bool bought;
        bool exchangeOffered;
    };
    const Case cases[] = {
        {"gold enough", 1, 12000, 0, true, false},
        {"gold short, diamonds for the exchange", 1, 11999, 50, false, true},
        {"gold short, too few diamonds", 1, 11999, 49, false, false},
        {"diamonds enough", 2, 0, 128, true, false},
        {"diamonds short: no exchange for diamonds", 2, 99999, 127, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh installation for each row, as a hero bought in an earlier row would otherwise be
        // owned here and the callback would open the level-up screen.
        restart();
        screen_ = nullptr;
        hold(kItemIdGold, c.gold);
        hold(kItemIdDiamond, c.diamonds);
        open();
        screen_->menuBuyCallback(c.hero);
        // Read before settle(), because a direct purchase completes within those frames and closes
        // its dialog.
        PurchaseLayer* dialog = openPurchase();
        // A dialog alone proves nothing, since buying the hero opens one too; the item it sells
        // tells the two apart.
        EXPECT_EQ(dialog != nullptr && dialog->getGoodItemId() == PurchaseLayer::kGoldPack,
                  c.exchangeOffered);
        if (dialog && !c.exchangeOffered) {
            EXPECT_EQ(dialog->getSecondText(), "store_dialog_" + std::to_string(c.hero));
        }
        settle();
        const ScreenCharge price{c.hero == 2 ? kItemIdDiamond : kItemIdGold, c.hero == 2 ? 128 : 12000};
        EXPECT_EQ(heroLevel(c.hero), c.bought ? 1 : 0);
        EXPECT_EQ(user()->getRoleId(), c.bought ? c.hero : 0);
        // With 12000 gold the purchase leaves 0. With 11999 the exchange is only offered, never
        // confirmed, so all 11999 remain.
        EXPECT_EQ(gold(), c.gold - (c.bought && price.currency == kItemIdGold ? price.amount : 0));
        EXPECT_EQ(diamonds(), c.diamonds - (c.bought && price.currency == kItemIdDiamond ? price.amount : 0));
        if (c.bought) {
            EXPECT_EQ(openPurchase(), nullptr) << "the direct purchase closed";
            EXPECT_TRUE(shown(part(c.hero, RoleSelectLayer::kCardTick))) << "the new hero is chosen";
            EXPECT_EQ(frameOf(cardButton(c.hero)->getTextSprite()), "text_upgrade_big.png");
        }
    }
}

// Funds that vanish between the screen's check and the purchase (spent elsewhere) leave the player as
// they were: no gold gone, no hero, and the chosen hero unchanged.
TEST_F(HeroScreens, ARefusedHeroPurchaseKeepsTheGoldAndTheChosenHero) {
    hold(kItemIdGold, 12000);
    open();
    touchCard(1);
    ASSERT_NE(openPurchase(), nullptr);
    // Must come after the touch, which passed the check with exactly 12000 gold, and before
    // settle(), whose frames carry out the purchase. The purchase then finds 11999.
    inventory().takeItem(kItemIdGold, 1);
    settle();
    EXPECT_EQ(openPurchase(), nullptr) << "the refused purchase closes its dialog";
    EXPECT_EQ(gold(), 11999);
    EXPECT_EQ(heroLevel(1), 0);
    EXPECT_EQ(user()->getRoleId(), 0);
    EXPECT_TRUE(shown(part(0, RoleSelectLayer::kCardTick)));
    screen_->updateControls();
    EXPECT_EQ(user()->getRoleId(), 0) << "a later refresh does not choose the hero that was not bought";
}

// Touching an owned card chooses it and stores the choice at once; the chosen card stays chosen when
// touched again, and neither a locked card nor the last card takes the choice away.
TEST_F(HeroScreens, OnlyAnOwnedHeroCanBeChosen) {
    setHeroLevel(2, 3);
    open();
    struct Step {
        int card;
        int chosen;
    };
    // Hero 2 is owned, hero 1 is locked, card 3 sells nothing and hero 0 is owned. The choice
    // therefore stays at 2 through the first four steps and moves to 0 on the last.
    for (const Step& s : {Step{2, 2}, Step{2, 2}, Step{1, 2}, Step{3, 2}, Step{0, 0}}) {
        SCOPED_TRACE("card " + std::to_string(s.card));
        touchCard(s.card);
        settle();
        EXPECT_EQ(user()->getRoleId(), s.chosen);
        // Dropping the settings instance and loading the profile again makes the next check read
        // the stored choice, not the one still in memory.
        tern::UserDefault::destroyInstance(false);
        user()->loadUserData();
        EXPECT_EQ(user()->getRoleId(), s.chosen) << "stored";
        for (int card = 0; card < RoleSelectLayer::kHeroCards; ++card)
            EXPECT_EQ(shown(part(card, RoleSelectLayer::kCardTick)), card == s.chosen) << card;
    }
    EXPECT_EQ(heroLevel(1), 0) << "touching the locked card with no gold bought nothing";
}

TEST_F(HeroScreens, LevellingUpPaysTheLevelPriceAndRefreshesTheScreen) {
    setHeroLevel(1, 29);
    // The price of level 29 plus 5, so that one level is affordable and the remainder shows the
    // exact charge.
    hold(kItemIdGold, 2900 + 5);
    open();
    openUpgrade(1);
    EXPECT_EQ(upgrade()->getHealthRow()->getActiveCount(), 2);
    EXPECT_EQ(upgrade()->getAttributeValue(0)->getString(), "1420");
    // 1420 / 1700 is 83.5 percent, and the bar holds 83: the fraction is dropped.
    EXPECT_EQ(upgrade()->getAttributeBar(0)->getPercent(), 83) << "1420 of the top level's 1700";
    EXPECT_EQ(upgrade()->getBuyButton()->getNumberLabel()->getString(), "2900");
    upgrade()->menuOnBuyCB();
    settle();
    EXPECT_EQ(heroLevel(1), 30);
    EXPECT_EQ(gold(), 5);
    EXPECT_EQ(upgrade()->getLevel(), 30);
    EXPECT_EQ(upgrade()->getHealthRow()->getActiveCount(), 3) << "a third heart at level 30";
    EXPECT_EQ(upgrade()->getBuyButton()->getNumberLabel()->getString(), "3000");
    // The card underneath must follow the purchase too, without a call to updateControls() from
    // the test.
    EXPECT_EQ(static_cast<tern::LabelBMFont*>(part(1, RoleSelectLayer::kCardLevel))->getString(), "LV:30");
    upgrade()->menuOnBuyCB();
    settle();
    EXPECT_EQ(heroLevel(1), 30) << "5 gold and no diamonds buy nothing";
    EXPECT_EQ(openPurchase(), nullptr);
}

TEST_F(HeroScreens, LevellingUpShortOfGoldOffersTheExchangeOnlyWithFiftyDiamonds) {
    // One diamond below the exchange's price and exactly the price.
    for (int held : {49, 50}) {
        SCOPED_TRACE(std::to_string(held) + " diamonds");
        restart();
        screen_ = nullptr;
        hold(kItemIdGold, 99);
        hold(kItemIdDiamond, held);
        open();
        openUpgrade(0);
        upgrade()->menuOnBuyCB();
        PurchaseLayer* dialog = openPurchase();
        EXPECT_EQ(dialog != nullptr, held >= 50);
        if (dialog) {
            EXPECT_EQ(dialog->getGoodItemId(), PurchaseLayer::kGoldPack);
            EXPECT_EQ(dialog->getParent(), upgrade());
            EXPECT_LT(dialog->getTouchPriority(), upgrade()->getTouchPriority()) << "its buttons come first";
        }
        // Unlike a direct purchase, the exchange waits for the player, so these frames charge
        // nothing even with 50 diamonds.
        settle();
        EXPECT_EQ(heroLevel(0), 1);
        EXPECT_EQ(gold(), 99);
        EXPECT_EQ(diamonds(), held);
    }
}

TEST_F(HeroScreens, TheTopLevelShowsTheNoteInsteadOfTheNextLevel) {
    const int top = ParamManager::getRoleMaxLv(0);
    setHeroLevel(0, top);
    hold(kItemIdGold, 100000);
    open();
    EXPECT_FALSE(cardButton(0)->isEnabled());
    // Calling the callback directly bypasses the disabled card button.
    screen_->menuBuyCallback(0);
    settle();
    ASSERT_NE(upgrade(), nullptr) << "the level-up screen of a top-level hero still opens";
    EXPECT_TRUE(shown(upgrade()->getMaxLevelNote()));
    EXPECT_EQ(upgrade()->getNextTitle()->getString(), "Max level");
    for (int row = 0; row < UpgradeLayer::kNextRows; ++row) {
        EXPECT_FALSE(shown(upgrade()->getNextCaption(row))) << row;
        EXPECT_FALSE(shown(upgrade()->getNextValue(row))) << row;
    }
    EXPECT_FALSE(upgrade()->getBuyButton()->isEnabled());
    EXPECT_EQ(frameOf(upgrade()->getBuyButton()->getTextSprite()), "text_full_lv.png");
    // Again past a disabled button: the callback itself must refuse at the top level, and the
    // ample gold rules out a refusal for lack of money.
    upgrade()->menuOnBuyCB();
    settle();
    EXPECT_EQ(heroLevel(0), top);
    EXPECT_EQ(gold(), 100000);
}

// The third next-level row names the first of fight, magnet, flying items, invincibility and sprint that
// the next level raises; at level 54 none of them rises.
TEST_F(HeroScreens, TheNextLevelRowNamesTheFirstAttributeThatRises) {
    struct Case {
        int level;
        const char* caption;  // empty: the row is hidden
        const char* gain;     // the next level's gold bonus: one point a level to 25, half a point after
    };
    // At level 54 the bonus is 25 + 29 × 0.5 = 39.5, shown as +39%.
    const Case cases[] = {{1, "Magnet", "+1%"}, {2, "Flying items", "+2%"}, {3, "Invincible", "+3%"},
                          {4, "Sprint", "+4%"}, {5, "Attack", "+5%"},       {54, "", "+39%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Set before the screens open, since hero 1 starts locked and openUpgrade() would
        // otherwise begin a purchase. Later passes reuse the open screens, so updateControls() is
        // what makes them read the new level.
        setHeroLevel(1, c.level);
        if (!screen_) open();
        if (!upgrade()) openUpgrade(1);
        upgrade()->updateControls();
        const bool rowShown = *c.caption != '\0';
        EXPECT_EQ(shown(upgrade()->getNextCaption(2)), rowShown);
        if (rowShown) {
            EXPECT_EQ(upgrade()->getNextCaption(2)->getString(), c.caption);
        }
        EXPECT_FALSE(shown(upgrade()->getMaxLevelNote()));
        EXPECT_EQ(upgrade()->getNextValue(0)->getString(), c.gain);
    }
}

// Hero 0 has no role skill; hero 2's skill has no cooldown.
TEST_F(HeroScreens, SkillRowsShowOnlyForHeroesWithThatSkill) {
    struct Case {
        int hero;
        bool skillTime, cooldown;
    };
    setHeroLevel(1, 10);
    setHeroLevel(2, 10);
    open();
    for (const Case& c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, false}}) {
        SCOPED_TRACE("hero " + std::to_string(c.hero));
        openUpgrade(c.hero);
        // Attribute row 7 holds the skill's duration and row 8 its cooldown.
        EXPECT_EQ(shown(upgrade()->getAttributeValue(7)), c.skillTime);
        EXPECT_EQ(shown(upgrade()->getAttributeValue(8)), c.cooldown);
        EXPECT_EQ(upgrade()->getHealthRow()->getUseableCount(), c.hero == 0 ? 4 : 5);
        // The screen must be gone before the next hero's is opened; both the current-layer pointer
        // and the lookup by tag have to be empty.
        upgrade()->menuOnBackCB();
        settle();
        EXPECT_EQ(UpgradeLayer::getCurUpgradeLayer(), nullptr);
        EXPECT_EQ(upgrade(), nullptr);
    }
}

}  // namespace
