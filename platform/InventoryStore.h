#pragma once
// The inventory's database: sealed balances and the purchase record in SQLite. WAL journal with
// synchronous=NORMAL, so a committed transaction survives a crash of the process; every write is one
// IMMEDIATE transaction, so two processes sharing the file take turns (they wait up to the busy
// timeout) instead of interleaving. Only prepared statements with bound values touch the data.
//
// Each balance is stored twice, in `balances` and `balance_copies`, each row sealed with an HMAC of
// (item, balance, version) under the store secret. A row whose seal fails, or two rows that disagree,
// mean the file was edited outside the service: the newest row whose seal holds is restored, or 0.

#include <cstdint>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class InventoryStore {
public:
    // Null (and a log line) when the file cannot be opened or set up, or when it was sealed with another
    // secret (so a wrong key never resets anything).
    static std::unique_ptr<InventoryStore> open(const std::string& path, const std::string& secret);
    ~InventoryStore();
    InventoryStore(const InventoryStore&) = delete;
    InventoryStore& operator=(const InventoryStore&) = delete;

    // The verified balance, repairing a tampered one.
    int64_t balance(const std::string& itemId);

    // Write transactions. Between begin() and commit() use verifiedBalance/writeBalance/recordPurchase;
    // rollback() abandons everything since begin(). begin() fails when the lock is not had in time.
    bool begin();
    bool commit();
    void rollback();
    bool verifiedBalance(const std::string& itemId, int64_t& balance);
    bool writeBalance(const std::string& itemId, int64_t balance);
    // A purchase paid `price` of `currency` in ranking week `week` of the game's calendar.
    bool recordPurchase(const std::string& itemId, const std::string& currency, int64_t price, int64_t week);
    // What the purchase record shows paid in `currency` during ranking week `week`.
    int64_t spentInWeek(const std::string& currency, int64_t week);

private:
    struct Sealed;
    InventoryStore(sqlite3* db, std::string secret);

    bool setUp();
    bool checkSecret();
    bool hasPurchaseWeek();
    bool exec(const char* sql);
    sqlite3_stmt* prepare(const char* sql);
    bool prepareAll();
    bool readRow(sqlite3_stmt* stmt, const std::string& itemId, Sealed& row);
    bool readBoth(const std::string& itemId, Sealed& main, Sealed& copy);
    std::string seal(const std::string& itemId, int64_t balance, int64_t version) const;
    bool sealHolds(const std::string& itemId, const Sealed& row) const;
    bool intact(const std::string& itemId, const Sealed& main, const Sealed& copy) const;
    bool writeVersion(const std::string& itemId, int64_t balance, int64_t version);
    void logFailure(const char* what) const;

    sqlite3* db_ = nullptr;
    std::string secret_;
    sqlite3_stmt* selectMain_ = nullptr;
    sqlite3_stmt* selectCopy_ = nullptr;
    sqlite3_stmt* upsertMain_ = nullptr;
    sqlite3_stmt* upsertCopy_ = nullptr;
    sqlite3_stmt* insertPurchase_ = nullptr;
    sqlite3_stmt* spentInWeek_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* beginRead_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};
