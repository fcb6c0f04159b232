/*
 * Checks the box geometry used for hits and for leaving the screen, and the decision whether a
 * price can be paid. The geometry tests work on bare nodes and need no stored data. The currency
 * test runs on the data fixture, because the answer is computed from the balances in the
 * inventory. Most cases sit in pairs on either side of a limit, so an off-by-one shows.
 */
#include <gtest/gtest.h>

#include "DataTestEnv.h"
#include "data/GameUtils.h"
#include "data/UserDataManager.h"
#include "engine/scene/Node.h"

namespace {

TEST(GameUtilsRectTest, BoxesMoveWithTheNodeButIgnoreScaleAndParents) {
    tern::RefPtr<tern::Node> parent(tern::Node::create());
    parent->setPosition(1000, 1000);
    tern::Node* node = tern::Node::create();
    parent->addChild(node);
    node->setPosition(300, 40);
    node->setScale(3);
    node->setAnchorPoint(tern::Point(0.5f, 0.5f));
    // The node's own position is added to the box origin: 300 - 20 = 280 and 40 - 50 = -10. The
    // size stays 40 × 100 despite the scale of 3, and the parent's 1000 is not added.
    EXPECT_EQ(GameUtils::getActualRect(node, tern::Rect(-20, -50, 40, 100)), tern::Rect(280, -10, 40, 100));
    // Without a node the box comes back as given.
    EXPECT_EQ(GameUtils::getActualRect(nullptr, tern::Rect(1, 2, 3, 4)), tern::Rect(1, 2, 3, 4));
}

// A box without width or height is nothing to touch, wherever it lies, even on or inside another box;
// boxes with area meet when they overlap or share an edge.
TEST(GameUtilsRectTest, AZeroSizeBoxNeverIntersects) {
    const tern::Rect body(0, 0, 100, 100);
    struct Case {
        const char* what;
        tern::Rect other;
        bool hits;
    };
    // Edges count as contact: a box starting at x 100 touches the body, which ends there, while
    // one starting at 101 does not. A negative width counts as no area, even though the box from
    // 60 to 40 would lie inside the body.
    const Case cases[] = {
        {"empty box inside", tern::Rect(50, 50, 0, 0), false},
        {"empty box on a corner", tern::Rect(0, 0, 0, 0), false},
        {"zero width inside", tern::Rect(50, 10, 0, 40), false},
        {"zero height on an edge", tern::Rect(10, 100, 40, 0), false},
        {"negative width inside", tern::Rect(60, 10, -20, 40), false},
        {"overlapping box", tern::Rect(90, 90, 20, 20), true},
        {"box inside", tern::Rect(10, 10, 5, 5), true},
        {"box sharing an edge", tern::Rect(100, 0, 10, 10), true},
        {"box apart", tern::Rect(101, 0, 10, 10), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameUtils::boxesIntersect(body, c.other), c.hits) << c.what;
        EXPECT_EQ(GameUtils::boxesIntersect(c.other, body), c.hits) << c.what << ", either way round";
    }
    tern::RefPtr<tern::Node> a(tern::Node::create());
    tern::RefPtr<tern::Node> b(tern::Node::create());
    // Both nodes stand at the origin, so the empty box lies on the corner of the other one and
    // still does not hit.
    EXPECT_FALSE(GameUtils::isNodeIntersectsRect(a.get(), tern::Rect(), b.get(), body))
        << "placed boxes follow the same rule";
}

TEST(GameUtilsRectTest, IntersectionOfPlacedBoxes) {
    tern::RefPtr<tern::Node> hero(tern::Node::create());
    tern::RefPtr<tern::Node> enemy(tern::Node::create());
    hero->setPosition(100, 100);
    const tern::Rect heroBox(-20, -50, 40, 100);
    const tern::Rect enemyAttack(-100, -50, 100, 100);
    struct Case {
        float enemyX;
        bool hits;
    };
    // The attack reaches 100 points to the left of the enemy; the hero's body spans x 80 to 120.
    const Case cases[] = {{150, true}, {220, true}, {221, false}, {80, true}, {79, false}};
    // At enemy x 220 the attack covers 120 to 220 and just touches the hero's right edge; at 221
    // it starts at 121 and misses. On the other side, x 80 gives -20 to 80, which touches the left
    // edge, and 79 ends short of it. Both boxes span y 50 to 150, so x alone decides.
    for (const Case& c : cases) {
        enemy->setPosition(c.enemyX, 100);
        EXPECT_EQ(GameUtils::isNodeIntersectsRect(hero.get(), heroBox, enemy.get(), enemyAttack), c.hits)
            << c.enemyX;
    }
}

TEST(GameUtilsRectTest, LeftOutScreenCountsTheScrollingLayer) {
    tern::RefPtr<tern::Node> layer(tern::Node::create());
    tern::RefPtr<tern::Node> node(tern::Node::create());
    struct Case {
        float nodeX, layerX;
        bool out;
    };
    // The two x positions are added and the sum must be below zero: 500 - 500 = 0 is still on the
    // screen, 500 - 501 = -1 is out. The node is not a child of the layer here, so the sum comes
    // from the function and not from the scene tree.
    const Case cases[] = {
        {500, -400, false}, {500, -500, false}, {500, -501, true}, {-1, 0, true}, {0, 0, false}};
    for (const Case& c : cases) {
        node->setPositionX(c.nodeX);
        layer->setPositionX(c.layerX);
        EXPECT_EQ(GameUtils::isLeftOutScreen(node.get(), layer.get()), c.out) << c.nodeX << " " << c.layerX;
    }
    EXPECT_FALSE(GameUtils::isLeftOutScreen(nullptr, layer.get()));
}

class GameUtilsCurrencyTest : public DataTestEnv {};

TEST_F(GameUtilsCurrencyTest, CurrencyStateByBalances) {
    struct Case {
        int gold, diamonds, currency, price, state;
    };
    // Currency 0 is paid in gold and 1 in diamonds. With 99 gold for a price of 100, 50 diamonds
    // allow an exchange and 49 do not. Nothing is exchanged the other way: 5000 gold does not help
    // when one diamond is missing. Any balance covers a price of 0, and currency 7, which is
    // neither, counts as payable even with empty balances.
    const Case cases[] = {
        {100, 0, 0, 100, GameUtils::kCanPay}, {99, 50, 0, 100, GameUtils::kGoldShortCanExchange},
        {99, 49, 0, 100, GameUtils::kShort},  {0, 0, 0, 0, GameUtils::kCanPay},
        {0, 128, 1, 128, GameUtils::kCanPay}, {5000, 127, 1, 128, GameUtils::kShort},
        {0, 0, 7, 1000, GameUtils::kCanPay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gold << " gold, " << c.diamonds << " diamonds, currency "
                                        << c.currency << " price " << c.price);
        // The inventory lives for the whole test, so what the previous row gave is taken out
        // first. Zero amounts are skipped both when taking and when giving.
        for (const char* id : {"itemid_currency_goldcoin", "itemid_currency_diamond"}) {
            const int have = inventory().getItemBalance(id);
            if (have > 0) inventory().takeItem(id, have);
        }
        if (c.gold > 0) inventory().giveItem("itemid_currency_goldcoin", c.gold);
        if (c.diamonds > 0) inventory().giveItem("itemid_currency_diamond", c.diamonds);
        EXPECT_EQ(GameUtils::getCurrencyState(c.currency, c.price), c.state);
    }
}

}  // namespace
