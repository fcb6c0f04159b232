/*
 * Keeps balances, once-only grants and purchases on top of an SQLite-backed store, with prices
 * read from a JSON catalogue. Initialization fills the catalogue and then opens the store; until
 * that succeeds, balances read as 0 and changes are refused. A change opens a transaction, moves
 * amounts through addInTransaction, and either commits or rolls back as a whole. Once-only changes
 * and purchases write their ledger entries inside that same transaction. Receivers are told only
 * after the commit, so they never hear of a change that was undone.
 */
#include "platform/InventoryService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/ZoTime.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "platform/InventoryStore.h"

using tern::log;
using tern::LogLevel;

// These are visible to other files only because the header declares them extern first; a
// namespace-scope const would otherwise be local to this file.
const char* const kItemIdGold = "itemid_currency_goldcoin";
const char* const kItemIdDiamond = "itemid_currency_diamond";

namespace {

const char* const kCatalogueFile = "config/catalogue.json";
const char* const kDatabaseFile = "inventory.db";

// Owns the single service, so pointers obtained from getInstance() dangle once destroyInstance()
// has run.
std::unique_ptr<InventoryService> s_instance;

// A missing member and one that is not a string both give an empty text, so callers need only one
// test for either.
std::string textField(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A whole, non-negative amount that fits an int; anything else is refused.
bool wholeAmount(const nlohmann::json& value, double& out) {
    // The type test comes first because get<double>() throws on text or an object.
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    // The negated comparison also refuses NaN. 250 passes, while 2.5, -1 and 3000000000 are
    // refused, so the later casts to int are exact.
    if (!(number >= 0) || number > INT_MAX || std::floor(number) != number) return false;
    out = number;
    return true;
}

// One entry of "items"; false (the entry is skipped) when it is malformed.
bool parseItem(const nlohmann::json& entry, CatalogueItem& item) {
    if (!entry.is_object()) return false;
    item.itemId = textField(entry, "itemId");
    if (item.itemId.empty()) return false;
    // Without a "gives" member a purchase adds one of the item itself, givesAmount keeping its
    // default of 1.
    item.givesId = item.itemId;
    const auto price = entry.find("price");
    if (price != entry.end()) {
        item.currency = textField(entry, "currency");
        if (!wholeAmount(*price, item.price) || item.currency.empty()) return false;
        // A price of 0 still puts the item on sale; only a missing price makes it unbuyable.
        item.forSale = true;
    }
    const auto gives = entry.find("gives");
    if (gives == entry.end()) return true;
    double amount = 0;
    // contains() must come before the [] lookup, since indexing a const JSON object with an absent
    // key is undefined. A gift of 0 is refused here although wholeAmount accepts it.
    if (!gives->is_object() || textField(*gives, "itemId").empty() || !gives->contains("amount") ||
        !wholeAmount((*gives)["amount"], amount) || amount < 1) {
        return false;
    }
    item.givesId = textField(*gives, "itemId");
    item.givesAmount = static_cast<int>(amount);
    return true;
}

}  // namespace

VirtualItemNotFoundException::VirtualItemNotFoundException(const std::string& itemId)
    : std::runtime_error("no such item in the catalogue: " + itemId), itemId_(itemId) {}

InsufficientFundsException::InsufficientFundsException(const std::string& itemId)
    : std::runtime_error("not enough funds to buy " + itemId), itemId_(itemId) {}

InventoryService* InventoryService::getInstance() {
    // The constructor is private, so std::make_unique could not call it.
    if (!s_instance) s_instance.reset(new InventoryService());
    return s_instance.get();
}

void InventoryService::destroyInstance() {
    s_instance.reset();
}

// Both are defined here, where InventoryStore is a complete type; the header only forward-declares
// it, and the unique_ptr member needs the full type to destroy it.
InventoryService::InventoryService() = default;
InventoryService::~InventoryService() = default;

bool InventoryService::initialize(const std::string& secret) {
    return initializeAt(secret, tern::FileUtils::getInstance()->getWritablePath() + kDatabaseFile);
}

bool InventoryService::initializeAt(const std::string& secret, const std::string& databasePath) {
    store_.reset();
    // The catalogue loads before the secret is checked, so prices can be read even when the
    // inventory stays closed.
    loadCatalogue();
    if (secret.empty()) {
        log(LogLevel::Error, "inventory: no store secret configured; the inventory stays closed");
        return false;
    }
    store_ = InventoryStore::open(databasePath, secret);
    return store_ != nullptr;
}

bool InventoryService::isInitialized() const {
    return store_ != nullptr;
}

void InventoryService::loadCatalogue() {
    catalogue_.clear();
    // The two built-in currencies are set before the file is read, so isCurrency() knows them even
    // when the catalogue is missing.
    currencies_ = {kItemIdGold, kItemIdDiamond};
    const std::string text = tern::FileUtils::getInstance()->getStringFromFile(kCatalogueFile);
    // With exceptions switched off, malformed text yields a discarded value, which the is_object()
    // test below turns away.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object() || !root.contains("items") || !root["items"].is_array()) {
        log(LogLevel::Error, "inventory: the catalogue %s is missing or malformed; nothing can be bought",
            kCatalogueFile);
        return;
    }
    for (const auto& entry : root.value("currencies", nlohmann::json::array())) {
        const std::string id = entry.is_object() ? textField(entry, "itemId") : std::string();
        if (!id.empty() && !isCurrency(id)) currencies_.push_back(id);
    }
    for (const auto& entry : root["items"]) {
        CatalogueItem item;
        if (parseItem(entry, item)) {
            // When two entries share an id, the later one replaces the earlier.
            catalogue_[item.itemId] = item;
        } else {
            log(LogLevel::Warning, "inventory: skipping a malformed catalogue entry: %s",
                entry.dump().c_str());
        }
    }
}

const CatalogueItem* InventoryService::findItem(const std::string& itemId) const {
    const auto it = catalogue_.find(itemId);
    return it == catalogue_.end() ? nullptr : &it->second;
}

bool InventoryService::isCurrency(const std::string& itemId) const {
    return std::find(currencies_.begin(), currencies_.end(), itemId) != currencies_.end();
}

// A result of 0 can mean an unknown item, one not for sale, or one that is free.
double InventoryService::getItemPrice(const std::string& itemId) const {
    const CatalogueItem* item = findItem(itemId);
    return item && item->forSale ? item->price : 0;
}

std::string InventoryService::getItemCurrency(const std::string& itemId) const {
    const CatalogueItem* item = findItem(itemId);
    return item && item->forSale ? item->currency : std::string();
}

int InventoryService::getItemBalance(const std::string& itemId) {
    if (!store_ || itemId.empty()) return 0;
    const int64_t balance = store_->balance(itemId);
    return static_cast<int>(std::min<int64_t>(balance, INT_MAX));
}

// Needs a transaction opened by the caller, who also commits or rolls back. `balance` means
// something only if this returns true and the commit succeeds.
bool InventoryService::addInTransaction(const std::string& itemId, int amount, int& balance) {
    int64_t current = 0;
    if (!store_->verifiedBalance(itemId, current)) return false;
    // The sum is made in 64 bits, so it cannot wrap before the range test: 50 with -80 gives -30
    // and is refused, as is anything above INT_MAX.
    const int64_t next = current + amount;
    if (next < 0 || next > INT_MAX) {
        log(LogLevel::Warning, "inventory: refusing to change %s by %d (balance %lld)", itemId.c_str(),
            amount, static_cast<long long>(current));
        return false;
    }
    balance = static_cast<int>(next);
    return store_->writeBalance(itemId, next);
}

bool InventoryService::giveItem(const std::string& itemId, int amount) {
    if (!store_ || itemId.empty() || amount <= 0) {
        log(LogLevel::Warning, "inventory: refusing to give %d of \"%s\"", amount, itemId.c_str());
        return false;
    }
    int balance = 0;
    if (!store_->begin()) return false;
    if (!addInTransaction(itemId, amount, balance) || !store_->commit()) {
        store_->rollback();
        return false;
    }
    notifyBalance(itemId, balance, amount);
    return true;
}

bool InventoryService::takeItem(const std::string& itemId, int amount) {
    if (!store_ || itemId.empty() || amount <= 0) {
        log(LogLevel::Warning, "inventory: refusing to take %d of \"%s\"", amount, itemId.c_str());
        return false;
    }
    int balance = 0;
    if (!store_->begin()) return false;
    // The amount is known to be positive here, so negating it cannot overflow.
    if (!addInTransaction(itemId, -amount, balance) || !store_->commit()) {
        store_->rollback();
        return false;
    }
    notifyBalance(itemId, balance, -amount);
    return true;
}

bool InventoryService::grantOnce(const std::string& ledger, int stamp, const std::string& itemId,
                                 int amount) {
    // applyOnce treats a negative amount as a taking, so a grant has to rule that out itself.
    if (amount <= 0) {
        log(LogLevel::Warning, "inventory: refusing to grant %d of \"%s\"", amount, itemId.c_str());
        return false;
    }
    OnceChange change;
    change.guard = ledger;
    change.stamp = stamp;
    change.amounts.push_back({itemId, amount});
    return applyOnce(change) == Once::Applied;
}

InventoryService::Once InventoryService::applyOnce(const OnceChange& change) {
    if (!store_ || change.guard.empty()) {
        log(LogLevel::Warning, "inventory: refusing a once-only change of ledger \"%s\"",
            change.guard.c_str());
        return Once::Failed;
    }
    if (!store_->begin()) return Once::Failed;
    int64_t recorded = 0;
    if (!store_->verifiedBalance(change.guard, recorded)) {
        store_->rollback();
        return Once::Failed;
    }
    // With onlyLater, a recorded 7 blocks stamps 7 and 5 but lets 8 through. Without it only an
    // equal stamp blocks, so 5 would be applied and replace the 7.
    if (change.onlyLater ? recorded >= change.stamp : recorded == change.stamp) {
        store_->rollback();
        return Once::AlreadyDone;
    }
    std::vector<int> balances(change.amounts.size());
    // The guard is written in the same transaction as the amounts, so a failure further down also
    // undoes the stamp and the change can be tried again.
    bool ok = store_->writeBalance(change.guard, change.stamp);
    for (size_t i = 0; ok && i < change.amounts.size(); ++i)
        ok = !change.amounts[i].itemId.empty() &&
             addInTransaction(change.amounts[i].itemId, change.amounts[i].amount, balances[i]);
    for (const LedgerEntry& entry : change.ledgers)
        ok = ok && store_->writeBalance(entry.ledger, entry.value);
    if (!ok || !store_->commit()) {
        store_->rollback();
        return Once::Failed;
    }
    // Resulting balances were collected per amount above, so each event carries the figure reached
    // at its own step.
    for (size_t i = 0; i < change.amounts.size(); ++i)
        notifyBalance(change.amounts[i].itemId, balances[i], change.amounts[i].amount);
    return Once::Applied;
}

// Screen charges count too, because buy() records the combined amount paid.
int InventoryService::spentThisWeek(const std::string& currency) {
    if (!store_) return 0;
    const int64_t spent = store_->spentInWeek(currency, ZoTime::getCurRankingWeek());
    return static_cast<int>(std::min<int64_t>(spent, INT_MAX));
}

// What a purchase pays, one amount per currency: the catalogue's price and the screen's charge, added
// together when they are in the same currency.
std::vector<ScreenCharge> InventoryService::paymentsFor(const CatalogueItem& item,
                                                        const ScreenCharge& charge) const {
    std::vector<ScreenCharge> payments;
    const int price = static_cast<int>(item.price);
    if (price > 0) payments.push_back({item.currency, price});
    if (charge.amount <= 0) return payments;
    // A price of 100 and a charge of 50 in the same currency become one payment of 150; in
    // different currencies they stay two. A free item without a charge gives an empty list.
    if (!payments.empty() && payments.front().currency == charge.currency) {
        payments.front().amount += charge.amount;
    } else {
        payments.push_back(charge);
    }
    return payments;
}

void InventoryService::buy(const std::string& itemId, const ScreenCharge& charge,
                           const std::vector<LedgerEntry>& ledgers) {
    const CatalogueItem* item = findItem(itemId);
    if (!item || !item->forSale) throw VirtualItemNotFoundException(itemId);
    // A charge of 0 may leave its currency empty, as the default ScreenCharge does. These checks
    // precede begin(), so throwing here leaves no transaction open.
    if (charge.amount < 0 || (charge.amount > 0 && !isCurrency(charge.currency))) {
        log(LogLevel::Error, "inventory: refusing a charge of %d \"%s\" for %s", charge.amount,
            charge.currency.c_str(), itemId.c_str());
        throw InsufficientFundsException(itemId);
    }
    // A closed inventory holds nothing, so it cannot pay either.
    if (!store_ || !store_->begin()) throw InsufficientFundsException(itemId);
    std::vector<ScreenCharge> payments = paymentsFor(*item, charge);
    std::vector<int> paid(payments.size());
    // Read once, so that both records of a two-currency purchase fall in the same ranking week.
    const int week = ZoTime::getCurRankingWeek();
    bool ok = true;
    for (size_t i = 0; ok && i < payments.size(); ++i) {
        // If the second of two payments falls short, the first has already been deducted inside
        // the transaction, and the rollback below restores it.
        ok = addInTransaction(payments[i].currency, -payments[i].amount, paid[i]) &&
             store_->recordPurchase(itemId, payments[i].currency, payments[i].amount, week);
    }
    for (const LedgerEntry& entry : ledgers) ok = ok && store_->writeBalance(entry.ledger, entry.value);
    int given = 0;
    // With no payments the loop above recorded nothing, so a free purchase is entered here with an
    // amount of 0.
    ok = ok && addInTransaction(item->givesId, item->givesAmount, given) &&
         (!payments.empty() || store_->recordPurchase(itemId, item->currency, 0, week)) && store_->commit();
    if (!ok) {
        store_->rollback();
        throw InsufficientFundsException(itemId);
    }
    // Receivers hear of the payments first, then the item given, then the purchase. The last event
    // names the item bought, which may differ from the item given.
    for (size_t i = 0; i < payments.size(); ++i)
        notifyBalance(payments[i].currency, paid[i], -payments[i].amount);
    notifyBalance(item->givesId, given, item->givesAmount);
    dispatcher_.itemPurchased(itemId);
}

void InventoryService::notifyBalance(const std::string& itemId, int balance, int amountAdded) {
    // The item's id decides the event, so a purchase that gives gold is reported as a currency
    // change.
    if (isCurrency(itemId)) {
        dispatcher_.currencyBalanceChanged(itemId, balance, amountAdded);
    } else {
        dispatcher_.goodBalanceChanged(itemId, balance, amountAdded);
    }
}
