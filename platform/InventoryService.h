#pragma once
// The inventory: balances of the currencies, the goods and the heroes' levels, and purchases of items
// for currency. Balances live in an SQLite database in the writable path, one transaction per
// operation, so a purchase pays and gives together or not at all and nothing committed is lost in a
// crash. Every stored balance carries a keyed hash so that an edit made outside the service is found.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/InventoryErrors.h"
#include "platform/InventoryEvents.h"

// The item ids the game uses everywhere.
extern const char* const kItemIdGold;     // "itemid_currency_goldcoin"
extern const char* const kItemIdDiamond;  // "itemid_currency_diamond"

// One catalogue entry: what an item costs, in which currency, and what buying it gives.
struct CatalogueItem {
    std::string itemId;
    double price = 0;
    std::string currency;  // item id of the paying currency
    std::string givesId;   // item added by a purchase (the item itself, or gold for a gold pack)
    int givesAmount = 1;
    bool forSale = false;  // held and given, but not bought (no price in the catalogue)
};

// A price that the selling screen sets itself, on top of the catalogue's own: a hero's level or the
// skill's level costs more at each level, which one catalogue entry cannot say.
struct ScreenCharge {
    std::string currency;  // item id of a currency
    int amount = 0;
};

// An amount of an item: given when positive, taken when negative.
struct ItemAmount {
    std::string itemId;
    int amount = 0;
};

// A value written to one of the inventory's ledgers (read back with getItemBalance).
struct LedgerEntry {
    std::string ledger;
    int value = 0;
};

// A change made once, in one transaction: the amounts and the ledger entries, made only while the guard
// ledger does not hold `stamp` yet (or, with onlyLater, holds a smaller value); `stamp` is written there
// with them.
struct OnceChange {
    std::string guard;
    int stamp = 1;
    bool onlyLater = false;
    std::vector<ItemAmount> amounts;
    std::vector<LedgerEntry> ledgers;
};

class InventoryStore;

class InventoryService {
public:
    static InventoryService* getInstance();
    // Closes the database and frees the service (tests and shutdown).
    static void destroyInstance();

    // Opens "inventory.db" in the writable path and reads "config/catalogue.json" through FileUtils.
    // Calling it again closes the open database first.
    // The secret keys the integrity check of the stored balances. Returns false (and logs) when the
    // database cannot be opened; every operation is then a no-op giving 0.
    bool initialize(const std::string& secret);
    // The same with an explicit database file (tests, tools).
    bool initializeAt(const std::string& secret, const std::string& databasePath);
    bool isInitialized() const;

    // 0 for an item never given, an unknown item or a closed service.
    int getItemBalance(const std::string& itemId);
    // Adds a positive amount; anything else is refused and logged. True once the amount is committed.
    bool giveItem(const std::string& itemId, int amount);
    // Removes a positive amount; refuses (logs, changes nothing, returns false) when the balance would
    // go below zero.
    bool takeItem(const std::string& itemId, int amount);
    // Gives a positive amount unless the ledger entry already holds `stamp`, and writes `stamp` there in
    // the same transaction, so a reward given this way is given once whatever happens to the process.
    // False (nothing changes) when it was given before or the store fails. A ledger is read back with
    // getItemBalance.
    bool grantOnce(const std::string& ledger, int stamp, const std::string& itemId, int amount);
    enum class Once { Applied, AlreadyDone, Failed };
    // Makes `change` unless its guard says it was made; Failed (nothing changes) when the store fails or
    // an amount cannot be taken.
    Once applyOnce(const OnceChange& change);
    // The diamonds (or another currency) the purchase record shows paid in the current ranking week.
    int spentThisWeek(const std::string& currency);  // The price in the item's paying currency; 0 for an item
                                                     // missing from the catalogue.
    double getItemPrice(const std::string& itemId) const;
    // The paying currency's item id; empty for an unknown item.
    std::string getItemCurrency(const std::string& itemId) const;
    // Pays the price and gives the item in one transaction.
    // Throws VirtualItemNotFoundException or InsufficientFundsException; nothing changes then.
    void buy(const std::string& itemId) { buy(itemId, ScreenCharge()); }
    // The same, paying the screen's charge as well in that transaction, so that a refused purchase or a
    // crash never keeps the charge without the item. A charge in no currency is refused as short funds.
    void buy(const std::string& itemId, const ScreenCharge& charge) { buy(itemId, charge, {}); }
    // The same, writing `ledgers` in that transaction too (what the purchase decided, such as a box's draw).
    void buy(const std::string& itemId, const ScreenCharge& charge, const std::vector<LedgerEntry>& ledgers);

    InventoryEventDispatcher& getEventDispatcher() { return dispatcher_; }
    const std::map<std::string, CatalogueItem>& getCatalogue() const { return catalogue_; }
    // One of the catalogue's currencies (held and spent, never bought as an item).
    bool isCurrency(const std::string& itemId) const;

    InventoryService(const InventoryService&) = delete;
    InventoryService& operator=(const InventoryService&) = delete;

private:
    friend struct std::default_delete<InventoryService>;
    InventoryService();
    ~InventoryService();

    void loadCatalogue();
    const CatalogueItem* findItem(const std::string& itemId) const;
    std::vector<ScreenCharge> paymentsFor(const CatalogueItem& item, const ScreenCharge& charge) const;
    // Adds `amount` (either sign) inside the open transaction; false when the result would be negative
    // or overflow, or the store fails.
    bool addInTransaction(const std::string& itemId, int amount, int& balance);
    void notifyBalance(const std::string& itemId, int balance, int amountAdded);

    std::unique_ptr<InventoryStore> store_;
    std::map<std::string, CatalogueItem> catalogue_;
    std::vector<std::string> currencies_;
    InventoryEventDispatcher dispatcher_;
};
