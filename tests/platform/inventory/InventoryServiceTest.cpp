/*
 * Runs the inventory service through catalogue lookups, gifts and takes, purchases with and
 * without a screen's charge, once-only changes, weekly spending and relaunches. A test usually
 * sets up balances with giveItem, acts, then reads the balances back; where order or silence
 * matters it also registers a RecordingReceiver and compares the lines it wrote. Receivers are
 * registered after the setup gifts, so the log holds only what the tested call sent. They are
 * locals that the dispatcher knows by pointer, so each test removes its own before it ends. A call
 * to reopen() stands for a new launch on the same file.
 */
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include <ctime>

#include "InventoryTestSupport.h"
#include "data/ZoTime.h"

namespace {

// Costs 20 diamonds in the catalogue, and many sums below rest on that price: 25 diamonds leave 5
// after one purchase, 19 are one too few.
const char* const kRevive = "itemid_good_revive_1";

// Records every event as one line, in arrival order.
class RecordingReceiver : public InventoryEventReceiver {
public:
    // Keeps a reference to the log, so the vector must be declared before the receiver and outlive
    // it. The name goes in front of each line, which lets two receivers share one log and shows in
    // what order they were called.
    explicit RecordingReceiver(std::vector<std::string>& log, std::string name = "")
        : log_(log), name_(std::move(name)) {}
    // Writes the new balance first and the signed change second: paying 20 out of 25 diamonds
    // gives "currency itemid_currency_diamond 5 -20".
    void onCurrencyBalanceChanged(const std::string& id, int balance, int added) override {
        log_.push_back(name_ + "currency " + id + " " + std::to_string(balance) + " " +
                       std::to_string(added));
    }
    void onGoodBalanceChanged(const std::string& id, int balance, int added) override {
        log_.push_back(name_ + "good " + id + " " + std::to_string(balance) + " " + std::to_string(added));
    }
    // Carries no numbers; the balances belong to the currency and good events, which the tests
    // expect to arrive before this one.
    void onItemPurchased(const std::string& id) override { log_.push_back(name_ + "purchased " + id); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

using InventoryServiceTest = InventoryTest;

// A price of 0 does not by itself tell a free item from one that is not sold: the heroes cost 0
// and still name a currency, while the upgrade and an unknown id also report 0. That is why price
// and currency are checked together.
TEST_F(InventoryServiceTest, CataloguePricesAndCurrencies) {
    struct Case {
        const char* id;
        double price;
        const char* currency;
    };
    const Case cases[] = {
        {"itemid_good_revive_1", 20, kItemIdDiamond},
        {"itemid_currency_gold_pack_5", 50, kItemIdDiamond},
        {"itemid_good_role_0", 0, kItemIdGold},
        {"itemid_good_role_2", 0, kItemIdGold},
        {"itemid_good_skill_0", 0, kItemIdDiamond},
        {"itemid_good_sprint", 300, kItemIdGold},
        {"itemid_good_upgrade", 0, ""},  // held, never sold
        {"itemid_good_unknown", 0, ""},
    };
    for (const Case& c : cases) {
        // The prices are whole numbers, which a double holds exactly, so a plain equality test is
        // enough.
        EXPECT_EQ(inventory()->getItemPrice(c.id), c.price) << c.id;
        EXPECT_EQ(inventory()->getItemCurrency(c.id), c.currency) << c.id;
    }
}

// Checks only that the ids are present, not that they can be bought: the upgrade is listed here
// although buying it throws.
TEST_F(InventoryServiceTest, EveryItemTheGameNamesIsInTheCatalogue) {
    const char* ids[] = {"itemid_good_double_gold",     "itemid_good_fight",           "itemid_good_protect",
                         "itemid_good_random_tool",     "itemid_good_random_tool_2",   "itemid_good_revive_2",
                         "itemid_good_revive_3",        "itemid_good_sprint_2",        "itemid_good_role_1",
                         "itemid_currency_gold_pack_1", "itemid_currency_gold_pack_4", "itemid_good_upgrade"};
    for (const char* id : ids) EXPECT_EQ(inventory()->getCatalogue().count(id), 1u) << id;
}

TEST_F(InventoryServiceTest, GoldPacksGiveTheirGoldForDiamonds) {
    struct Case {
        const char* id;
        int gold;
    };
    const Case cases[] = {{"itemid_currency_gold_pack_1", 5000},
                          {"itemid_currency_gold_pack_2", 9000},
                          {"itemid_currency_gold_pack_3", 12000},
                          {"itemid_currency_gold_pack_4", 26000}};
    // Has to pay for all four packs, since the cases share one inventory and nothing is topped up
    // between them.
    inventory()->giveItem(kItemIdDiamond, 1000);
    for (const Case& c : cases) {
        // Read just before each purchase because the balances carry over: the first pack takes the
        // gold from 0 to 5000, the second from 5000 to 14000.
        const int gold = inventory()->getItemBalance(kItemIdGold);
        const int diamonds = inventory()->getItemBalance(kItemIdDiamond);
        inventory()->buy(c.id);
        EXPECT_EQ(inventory()->getItemBalance(kItemIdGold), gold + c.gold) << c.id;
        EXPECT_EQ(inventory()->getItemBalance(kItemIdDiamond),
                  diamonds - int(inventory()->getItemPrice(c.id)))
            << c.id;
        EXPECT_EQ(inventory()->getItemBalance(c.id), 0) << "a pack gives gold, not itself";
    }
}

// Gifts add up and takes may go down to exactly zero: 3 + 2 - 4 leaves 1, and taking that last one
// succeeds. An item used up then reads 0, the same as one never given.
TEST_F(InventoryServiceTest, GiveAndTakeAdjustTheBalance) {
    EXPECT_EQ(inventory()->getItemBalance("itemid_good_sprint"), 0) << "never given";
    inventory()->giveItem("itemid_good_sprint", 3);
    inventory()->giveItem("itemid_good_sprint", 2);
    EXPECT_TRUE(inventory()->takeItem("itemid_good_sprint", 4));
    EXPECT_EQ(inventory()->getItemBalance("itemid_good_sprint"), 1);
    EXPECT_TRUE(inventory()->takeItem("itemid_good_sprint", 1));
    EXPECT_EQ(inventory()->getItemBalance("itemid_good_sprint"), 0);
}

TEST_F(InventoryServiceTest, RefusedChangesLeaveTheBalanceAlone) {
    inventory()->giveItem(kItemIdGold, 100);
    std::vector<std::string> events;
    RecordingReceiver receiver(events);
    inventory()->getEventDispatcher().addEventHandler(&receiver);
    EXPECT_FALSE(inventory()->takeItem(kItemIdGold, 101)) << "would go below zero";
    // Amounts of zero or less are refused, not treated as a harmless success. Without this rule,
    // taking -5 would add 5 gold.
    EXPECT_FALSE(inventory()->takeItem(kItemIdGold, 0));
    EXPECT_FALSE(inventory()->takeItem(kItemIdGold, -5));
    inventory()->giveItem(kItemIdGold, 0);
    inventory()->giveItem(kItemIdGold, -7);
    // 100 + 2147483647 does not fit a 32-bit balance. The gift is dropped whole instead of being
    // cut to the maximum, so the balance stays at 100.
    inventory()->giveItem(kItemIdGold, 2147483647);  // would overflow
    EXPECT_EQ(inventory()->getItemBalance(kItemIdGold), 100);
    EXPECT_TRUE(events.empty());
    inventory()->getEventDispatcher().removeEventHandler(&receiver);
}

// Fixes the order other code may rely on: payment, then item, then the purchase itself. Each event
// reaches both receivers, in the order they were registered, before the next event is sent. An
// item that costs nothing sends no currency event, so the hero adds only a good line and a
// purchased line per receiver.
TEST_F(InventoryServiceTest, BuyPaysAndGivesWithEventsInOrder) {
    inventory()->giveItem(kItemIdDiamond, 25);
    std::vector<std::string> events;
    RecordingReceiver first(events, "1:");
    RecordingReceiver second(events, "2:");
    inventory()->getEventDispatcher().addEventHandler(&first);
    inventory()->getEventDispatcher().addEventHandler(&second);
    inventory()->buy(kRevive);
    inventory()->buy("itemid_good_role_1");  // free here: the hero screen charged already
    EXPECT_EQ(events,
              (std::vector<std::string>{
                  "1:currency itemid_currency_diamond 5 -20", "2:currency itemid_currency_diamond 5 -20",
                  "1:good itemid_good_revive_1 1 1", "2:good itemid_good_revive_1 1 1",
                  "1:purchased itemid_good_revive_1", "2:purchased itemid_good_revive_1",
                  "1:good itemid_good_role_1 1 1", "2:good itemid_good_role_1 1 1",
                  "1:purchased itemid_good_role_1", "2:purchased itemid_good_role_1"}));
    EXPECT_EQ(inventory()->getItemBalance(kItemIdDiamond), 5);
    inventory()->getEventDispatcher().removeEventHandler(&first);
    inventory()->getEventDispatcher().removeEventHandler(&second);
}

// The exception type separates a player who is short of money from an item that cannot be bought;
// the upgrade is in the catalogue, yet throws the same type as an unknown id. The empty event log
// shows that nothing is announced for a purchase that fails.
TEST_F(InventoryServiceTest, FailedPurchasesThrowAndChangeNothing) {
    inventory()->giveItem(kItemIdDiamond, 19);
    std::vector<std::string> events;
    RecordingReceiver receiver(events);
    inventory()->getEventDispatcher().addEventHandler(&receiver);
    EXPECT_THROW(inventory()->buy(kRevive), InsufficientFundsException);
    EXPECT_THROW(inventory()->buy("itemid_good_nothing"), VirtualItemNotFoundException);
    EXPECT_THROW(inventory()->buy("itemid_good_upgrade"), VirtualItemNotFoundException) << "not for sale";
    EXPECT_EQ(inventory()->getItemBalance(kItemIdDiamond), 19);
    EXPECT_EQ(inventory()->getItemBalance(kRevive), 0);
    EXPECT_TRUE(events.empty());
    inventory()->getEventDispatcher().removeEventHandler(&receiver);
}

// The hero and skill screens price each level themselves; what they charge is paid with the item, on
// top of the catalogue's price, and the currency events say what was really spent.
TEST_F(InventoryServiceTest, AScreenChargeIsPaidTogetherWithTheItem) {
    struct Case {
        const char* name;
        const char* item;
        const char* chargeCurrency;
        int chargeAmount;
        int gold, diamonds;            // held before
        int goldAfter, diamondsAfter;  // held after
        // The expected lines show how payments are grouped: a charge and a price in the same
        // currency make one event, two currencies make one event each.
        std::vector<std::string> events;
    };
    // In the third case the charge of 5 and the price of 20 are paid as one sum, so 25 diamonds
    // drop to 0 with a single -25. In the fourth they stay apart: the 20 diamonds of the catalogue
    // price come first, then 100 of the 150 gold, which leaves 50.
    const Case cases[] = {
        {"hero bought with gold",
         "itemid_good_role_1",
         kItemIdGold,
         12000,
         12000,
         3,
         0,
         3,
         {"currency itemid_currency_goldcoin 0 -12000", "good itemid_good_role_1 1 1",
          "purchased itemid_good_role_1"}},
        {"hero bought with diamonds",
         "itemid_good_role_2",
         kItemIdDiamond,
         128,
         0,
         130,
         0,
         2,
         {"currency itemid_currency_diamond 2 -128", "good itemid_good_role_2 1 1",
          "purchased itemid_good_role_2"}},
        {"charge and catalogue price in one currency",
         kRevive,
         kItemIdDiamond,
         5,
         0,
         25,
         0,
         0,
         {"currency itemid_currency_diamond 0 -25", "good itemid_good_revive_1 1 1",
          "purchased itemid_good_revive_1"}},
        {"charge and catalogue price in two currencies",
         kRevive,
         kItemIdGold,
         100,
         150,
         20,
         50,
         0,
         {"currency itemid_currency_diamond 0 -20", "currency itemid_currency_goldcoin 50 -100",
          "good itemid_good_revive_1 1 1", "purchased itemid_good_revive_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(reopen());
        // The cases share one file, so what the previous case left is taken away first. The check
        // for a nonzero balance is needed because takeItem refuses an amount of 0.
        if (int held = inventory()->getItemBalance(kItemIdGold)) inventory()->takeItem(kItemIdGold, held);
        if (int held = inventory()->getItemBalance(kItemIdDiamond))
            inventory()->takeItem(kItemIdDiamond, held);
        // Two cases buy a revive; without this the second would end with 2 and fail the final
        // check for exactly 1.
        if (int held = inventory()->getItemBalance(c.item)) inventory()->takeItem(c.item, held);
        if (c.gold) inventory()->giveItem(kItemIdGold, c.gold);
        if (c.diamonds) inventory()->giveItem(kItemIdDiamond, c.diamonds);
        std::vector<std::string> events;
        RecordingReceiver receiver(events);
        inventory()->getEventDispatcher().addEventHandler(&receiver);
        inventory()->buy(c.item, {c.chargeCurrency, c.chargeAmount});
        inventory()->getEventDispatcher().removeEventHandler(&receiver);
        EXPECT_EQ(events, c.events);
        // The balances are read after a new launch, so the test proves that payment and item were
        // stored, not just held in memory.
        ASSERT_TRUE(reopen());
        EXPECT_EQ(inventory()->getItemBalance(kItemIdGold), c.goldAfter);
        EXPECT_EQ(inventory()->getItemBalance(kItemIdDiamond), c.diamondsAfter);
        EXPECT_EQ(inventory()->getItemBalance(c.item), 1);
    }
}

// A screen purchase the inventory refuses keeps the charge as well as the catalogue price.
TEST_F(InventoryServiceTest, ARefusedScreenPurchaseKeepsTheCharge) {
    struct Case {
        const char* name;
        const char* item;
        const char* chargeCurrency;
        int chargeAmount;
        bool unknown;  // VirtualItemNotFoundException rather than InsufficientFundsException
    };
    // The numbers sit close to the limits: 12001 is one more than the gold held, and a charge of
    // 10 gold is covered while 19 diamonds are one short of the revive's price. The sprint charge
    // fails although 3 are held and 1 is asked, because a good cannot serve as payment. A charge
    // of -5 would otherwise hand out gold. These last two report insufficient funds as well.
    const Case cases[] = {
        {"charge above the balance", "itemid_good_role_1", kItemIdGold, 12001, false},
        {"catalogue price short though the charge is covered", kRevive, kItemIdGold, 10, false},
        {"item missing from the catalogue", "itemid_good_role_9", kItemIdGold, 10, true},
        {"item not for sale", "itemid_good_upgrade", kItemIdGold, 10, true},
        {"charge in something that is no currency", "itemid_good_role_1", "itemid_good_sprint", 1, false},
        {"negative charge", "itemid_good_role_1", kItemIdGold, -5, false},
    };
    // Set once for the whole table: a refused purchase changes nothing, so each case starts from
    // the same balances, and a case that leaked a change would also fail the ones after it.
    inventory()->giveItem(kItemIdGold, 12000);
    inventory()->giveItem(kItemIdDiamond, 19);
    inventory()->giveItem("itemid_good_sprint", 3);
    std::vector<std::string> events;
    RecordingReceiver receiver(events);
    inventory()->getEventDispatcher().addEventHandler(&receiver);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.unknown) {
            EXPECT_THROW(inventory()->buy(c.item, {c.chargeCurrency, c.chargeAmount}),
                         VirtualItemNotFoundException);
        } else {
            EXPECT_THROW(inventory()->buy(c.item, {c.chargeCurrency, c.chargeAmount}),
                         InsufficientFundsException);
        }
        EXPECT_EQ(inventory()->getItemBalance(kItemIdGold), 12000);
        EXPECT_EQ(inventory()->getItemBalance(kItemIdDiamond), 19);
        EXPECT_EQ(inventory()->getItemBalance("itemid_good_sprint"), 3);
        EXPECT_EQ(inventory()->getItemBalance(c.item), 0);
        EXPECT_TRUE(events.empty());
    }
    inventory()->getEventDispatcher().removeEventHandler(&receiver);
}

TEST_F(InventoryServiceTest, ReceiversRemovedDuringDeliveryGetNothingMore) {
    std::vector<std::string> events;
    RecordingReceiver later(events, "later:");
    // Removes another receiver from inside its own handler, that is, while the dispatcher is still
    // delivering the event that receiver is waiting for.
    struct Remover : InventoryEventReceiver {
        InventoryEventReceiver* victim = nullptr;
        void onCurrencyBalanceChanged(const std::string&, int, int) override {
            InventoryService::getInstance()->getEventDispatcher().removeEventHandler(victim);
        }
    } remover;
    remover.victim = &later;
    auto& dispatcher = inventory()->getEventDispatcher();
    // The remover must be registered first. Handlers run in registration order, so the other way
    // round "later" would have its line in the log before it was removed.
    dispatcher.addEventHandler(&remover);
    dispatcher.addEventHandler(&later);
    dispatcher.addEventHandler(&later);  // a second registration is ignored
    inventory()->giveItem(kItemIdGold, 5);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(dispatcher.hasEventHandler(&later));
    dispatcher.removeEventHandler(&remover);
    // Also proves that the double registration left no second entry behind: one removal for each
    // receiver brings the count to 0.
    EXPECT_EQ(dispatcher.getEventHandlerCount(), 0u);
}

// A once-only grant pays for each stamp once, across launches, and says whether it paid.
TEST_F(InventoryServiceTest, AGrantPaysOncePerStampOfItsLedger) {
    // A ledger is kept like an item balance whose value is the last stamp paid, which is why
    // getItemBalance(ledger) is compared with the stamp below.
    const char* const ledger = "ledger_test_reward";
    std::vector<std::string> events;
    RecordingReceiver receiver(events);
    inventory()->getEventDispatcher().addEventHandler(&receiver);
    struct Step {
        int stamp;
        bool reopenFirst;
        bool paid;
        int gold;
    };
    // Only the last stamp is remembered, and it is compared for equality, not order. 2026360 pays
    // once and is refused twice, the second time after a relaunch; 2026361 pays and replaces it;
    // 2026360 then differs from the ledger and pays again, for 1500 gold in total. A caller that
    // must refuse earlier stamps needs applyOnce with onlyLater.
    for (const Step& step : {Step{2026360, false, true, 500}, Step{2026360, false, false, 500},
                             Step{2026360, true, false, 500}, Step{2026361, false, true, 1000},
                             Step{2026360, false, true, 1500}, Step{2026360, true, false, 1500}}) {
        SCOPED_TRACE("stamp " + std::to_string(step.stamp));
        if (step.reopenFirst) {
            ASSERT_TRUE(reopen());
            // The receiver has to be known to the reopened service, or the later payments would be
            // missing from the log. If it were still registered, adding it again would have no
            // effect.
            inventory()->getEventDispatcher().addEventHandler(&receiver);
        }
        EXPECT_EQ(inventory()->grantOnce(ledger, step.stamp, kItemIdGold, 500), step.paid);
        EXPECT_EQ(inventory()->getItemBalance(kItemIdGold), step.gold);
        EXPECT_EQ(inventory()->getItemBalance(ledger), step.stamp);
    }
    // Six steps give three lines, from the first, fourth and fifth, so a refused grant is silent
    // too.
    EXPECT_EQ(events, std::vector<std::string>({"currency itemid_currency_goldcoin 500 500",
                                                "currency itemid_currency_goldcoin 1000 500",
                                                "currency itemid_currency_goldcoin 1500 500"}))
        << "one balance event per payment, none for the ledger";
    inventory()->getEventDispatcher().removeEventHandler(&receiver);
}

// A grant that cannot be paid does not mark its stamp as given either.
TEST_F(InventoryServiceTest, ARefusedGrantLeavesTheLedgerAlone) {
    const char* const ledger = "ledger_test_reward";
    // Leaves room for only 647 more, so the grant of 1000 below would pass the largest 32-bit
    // value, 2147483647.
    inventory()->giveItem(kItemIdGold, 2147483000);
    EXPECT_FALSE(inventory()->grantOnce(ledger, 7, kItemIdGold, 1000)) << "the balance would overflow";
    EXPECT_FALSE(inventory()->grantOnce(ledger, 7, kItemIdDiamond, 0));
    EXPECT_FALSE(inventory()->grantOnce(ledger, 7, kItemIdDiamond, -3));
    EXPECT_FALSE(inventory()->grantOnce("", 7, kItemIdDiamond, 3));
    EXPECT_EQ(inventory()->getItemBalance(ledger), 0);
    EXPECT_EQ(inventory()->getItemBalance(kItemIdDiamond), 0);
    // The same stamp 7 is still paid here, which it could not be if one of the refusals above had
    // recorded it.
    EXPECT_TRUE(inventory()->grantOnce(ledger, 7, kItemIdDiamond, 3));
    EXPECT_EQ(inventory()->getItemBalance(kItemIdDiamond), 3);
}

// Each purchase carries the ranking week of the game's calendar (the clock the game is given), so the
// week's spending can be read back from the record; a file made before the week was recorded gains the
// column and its purchases count in no week.
TEST_F(InventoryServiceTest, PurchasesCarryTheGamesRankingWeek) {
    inventory()->giveItem(kItemIdDiamond, 200);
    std::time_t when = 1799056800;  // Monday 4 January 2027, 10:00 UTC
    // The lambda refers to the local variable, so adding to "when" moves the game's clock. The
    // clock must be reset before the variable goes out of scope.
    ZoTime::setClock([&when] { return when; });
    const int week = ZoTime::getCurRankingWeek();
    inventory()->buy(kRevive);
    inventory()->buy(kRevive);
    // Two revives at 20 diamonds each; the 200 diamonds given above cover these and the third one
    // bought later.
    EXPECT_EQ(inventory()->spentThisWeek(kItemIdDiamond), 40);
    EXPECT_EQ(inventory()->spentThisWeek(kItemIdGold), 0);
    // Five days are enough to change the week, so it turns somewhere between Monday and Saturday
    // and not seven days after the first purchase. The 40 diamonds spent on Monday stay in the
    // record but no longer count.
    when += 5 * 24 * 3600;  // Saturday: a new week
    EXPECT_EQ(ZoTime::getCurRankingWeek(), week + 1);
    EXPECT_EQ(inventory()->spentThisWeek(kItemIdDiamond), 0);
    inventory()->buy(kRevive);
    EXPECT_EQ(inventory()->spentThisWeek(kItemIdDiamond), 20);
    ZoTime::resetClock();

    // A file from before: no week column, one purchase in it.
    InventoryService::destroyInstance();
    const std::string old = dir_.file("old.db");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(old.c_str(), &db), SQLITE_OK);
        // Builds the earlier table by hand with one purchase of 20 diamonds, so that opening the
        // file has to add the missing column to a table that already holds rows.
        sqlite3_exec(db,
                     "CREATE TABLE purchases(id INTEGER PRIMARY KEY AUTOINCREMENT, item_id TEXT NOT NULL,"
                     " currency TEXT NOT NULL, price INTEGER NOT NULL, bought_at INTEGER NOT NULL DEFAULT 0);"
                     "INSERT INTO purchases(item_id, currency, price) VALUES('itemid_good_revive_1', "
                     "'itemid_currency_diamond', 20);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ASSERT_TRUE(inventory()->initializeAt(storeSecret(), old));
    // Set again because the clock was reset above; "when" still stands at the Saturday.
    ZoTime::setClock([&when] { return when; });
    EXPECT_EQ(inventory()->spentThisWeek(kItemIdDiamond), 0) << "an old purchase is of no week";
    // This file holds no balances of its own, so the price of one revive has to be given first.
    inventory()->giveItem(kItemIdDiamond, 20);
    inventory()->buy(kRevive);
    // 20 and not 40: the new purchase is counted and the old one, equal in price and currency, is
    // left out.
    EXPECT_EQ(inventory()->spentThisWeek(kItemIdDiamond), 20);
    ZoTime::resetClock();
}

// A once-only change is all or nothing: an amount that cannot be taken leaves the guard and every other
// amount alone; with onlyLater, a stamp at or below the recorded one is done already.
TEST_F(InventoryServiceTest, AOnceOnlyChangeIsWholeOrNotAtAll) {
    OnceChange change;
    change.guard = "ledger_test_once";
    change.stamp = 5;
    change.onlyLater = true;
    // The gold comes before the revive that cannot be taken, so a change applied piece by piece
    // would leave 100 gold behind. The zero balances after the failed call rule that out.
    change.amounts = {{kItemIdGold, 100}, {kRevive, -1}};
    change.ledgers = {{"ledger_test_note", 3}};
    EXPECT_EQ(inventory()->applyOnce(change), InventoryService::Once::Failed) << "no revive to take";
    EXPECT_EQ(inventory()->getItemBalance(kItemIdGold), 0);
    EXPECT_EQ(inventory()->getItemBalance(change.guard), 0);
    EXPECT_EQ(inventory()->getItemBalance("ledger_test_note"), 0);
    // Supplies the one thing that was missing. The same change with the same stamp now goes
    // through, which shows that the failed attempt did not use up stamp 5.
    inventory()->giveItem(kRevive, 1);
    EXPECT_EQ(inventory()->applyOnce(change), InventoryService::Once::Applied);
    EXPECT_EQ(inventory()->getItemBalance(kItemIdGold), 100);
    EXPECT_EQ(inventory()->getItemBalance(kRevive), 0);
    EXPECT_EQ(inventory()->getItemBalance("ledger_test_note"), 3);
    // Given again so that the amounts could be paid in the two attempts that follow, and only the
    // stamp stands in their way. The revive must still be there at the end.
    inventory()->giveItem(kRevive, 1);
    // Lower than the recorded 5, so onlyLater decides here; grantOnce, as tested above, pays for
    // an earlier stamp.
    change.stamp = 4;
    EXPECT_EQ(inventory()->applyOnce(change), InventoryService::Once::AlreadyDone) << "an earlier stamp";
    change.stamp = 5;
    EXPECT_EQ(inventory()->applyOnce(change), InventoryService::Once::AlreadyDone) << "the same stamp";
    EXPECT_EQ(inventory()->getItemBalance(kItemIdGold), 100);
    EXPECT_EQ(inventory()->getItemBalance(kRevive), 1);
}

// Covers the three ways a balance comes about: a currency partly spent (70 - 20 = 50), an item
// bought and an item given.
TEST_F(InventoryServiceTest, BalancesPersistAcrossLaunches) {
    inventory()->giveItem(kItemIdDiamond, 70);
    inventory()->giveItem("itemid_good_role_0", 1);
    inventory()->buy(kRevive);
    ASSERT_TRUE(reopen());
    EXPECT_EQ(inventory()->getItemBalance(kItemIdDiamond), 50);
    EXPECT_EQ(inventory()->getItemBalance(kRevive), 1);
    EXPECT_EQ(inventory()->getItemBalance("itemid_good_role_0"), 1);
}

TEST_F(InventoryServiceTest, AnotherSecretIsRefusedWithoutTouchingTheBalances) {
    inventory()->giveItem(kItemIdGold, 640);
    InventoryService::destroyInstance();
    // With the wrong secret the service stays closed but can still be called: balances read 0,
    // gifts do nothing and a purchase throws InsufficientFundsException. A 0 here therefore does
    // not mean that the file holds no gold.
    EXPECT_FALSE(inventory()->initialize("another secret"));
    EXPECT_EQ(inventory()->getItemBalance(kItemIdGold), 0);
    inventory()->giveItem(kItemIdGold, 5);  // a closed inventory ignores changes
    EXPECT_THROW(inventory()->buy(kRevive), InsufficientFundsException);
    EXPECT_FALSE(inventory()->initialize(""));
    ASSERT_TRUE(reopen());
    // 640 and not 645: neither the failed openings nor the gift made while closed reached the
    // file.
    EXPECT_EQ(inventory()->getItemBalance(kItemIdGold), 640);
}

}  // namespace
