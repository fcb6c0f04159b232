/*
 * Opens the SQLite file, creates or upgrades its tables, checks the secret, and then serves
 * balance reads and write transactions through statements prepared once. Every balance travels as
 * a Sealed row: readBoth fetches the two stored rows, intact judges them, and writeVersion
 * replaces both under one new version and seal. Writers call begin(), then verifiedBalance()
 * before writeBalance(), and finish with commit() or rollback(). balance() runs its own
 * transactions, so it must not be called between begin() and commit(): its nested BEGIN would fail
 * and its rollback would drop the caller's work.
 */
#include "platform/InventoryStore.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "platform/KeyedHash.h"

using tern::log;
using tern::LogLevel;

namespace {

// A prepared statement in use: bound values are cleared and the statement reset when it goes out of
// scope, so the next use starts clean whatever path this one took.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        // Reset alone keeps the bound values, hence the second call; a select left on a row would
        // also keep its read open.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    // A copy would reset the same statement a second time, possibly in the middle of its next use.
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string need not outlive the
    // bind. The length is passed explicitly, in bytes.
    void bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    int step() { return sqlite3_step(stmt_); }

private:
    sqlite3_stmt* stmt_;
};

const int kBusyTimeoutMs = 5000;
// The HMAC of this text is stored in each file, so changing the text would make existing files
// fail checkSecret.
const char* const kKeyCheckMessage = "inventory key check";

// Runs at each open, so each statement must be harmless when its table already exists.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS balances(item_id TEXT PRIMARY KEY, balance INTEGER NOT NULL,"
    " version INTEGER NOT NULL, mac TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS balance_copies(item_id TEXT PRIMARY KEY, balance INTEGER NOT NULL,"
    " version INTEGER NOT NULL, mac TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS purchases(id INTEGER PRIMARY KEY AUTOINCREMENT, item_id TEXT NOT NULL,"
    " currency TEXT NOT NULL, price INTEGER NOT NULL, bought_at INTEGER NOT NULL DEFAULT "
    "(strftime('%s','now')), week INTEGER);";

// Files made before purchases carried their ranking week gain the column; their old rows keep no week,
// which counts as spent before any week the game asks about.
const char* const kPurchaseWeekColumn = "ALTER TABLE purchases ADD COLUMN week INTEGER";

}  // namespace

// The defaults stand for a missing row. Version 0 matters there: writeBalance adds one, so an
// item's first row gets version 1.
struct InventoryStore::Sealed {
    bool present = false;
    int64_t balance = 0;
    int64_t version = 0;
    std::string mac;
};

InventoryStore::InventoryStore(sqlite3* db, std::string secret) : db_(db), secret_(std::move(secret)) {}

InventoryStore::~InventoryStore() {
    // The statements go first because sqlite3_close refuses a connection that still has
    // unfinalized ones. Finalizing a null statement does nothing, so a store whose setup stopped
    // early is destroyed the same way.
    for (sqlite3_stmt* stmt : {selectMain_, selectCopy_, upsertMain_, upsertCopy_, insertPurchase_,
                               spentInWeek_, begin_, beginRead_, commit_, rollback_}) {
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db_);
}

std::unique_ptr<InventoryStore> InventoryStore::open(const std::string& path, const std::string& secret) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The store takes the handle before the result is checked, because SQLite usually hands one
    // back even when opening fails and it still has to be closed.
    std::unique_ptr<InventoryStore> store(new InventoryStore(db, secret));
    if (rc != SQLITE_OK) {
        log(LogLevel::Error, "inventory: cannot open %s: %s", path.c_str(), sqlite3_errstr(rc));
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!store->setUp()) {
        log(LogLevel::Error, "inventory: %s is not usable; the inventory stays closed", path.c_str());
        return nullptr;
    }
    return store;
}

void InventoryStore::logFailure(const char* what) const {
    log(LogLevel::Error, "inventory: %s failed: %s", what, sqlite3_errmsg(db_));
}

bool InventoryStore::exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    logFailure(sql);
    return false;
}

// The caller owns the result and must finalize it; null means the failure is already logged. The
// persistent flag tells SQLite that the statement will be kept and reused for long.
sqlite3_stmt* InventoryStore::prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        logFailure(sql);
        return nullptr;
    }
    return stmt;
}

bool InventoryStore::prepareAll() {
    selectMain_ = prepare("SELECT balance, version, mac FROM balances WHERE item_id = ?1");
    selectCopy_ = prepare("SELECT balance, version, mac FROM balance_copies WHERE item_id = ?1");
    upsertMain_ =
        prepare("INSERT OR REPLACE INTO balances(item_id, balance, version, mac) VALUES(?1, ?2, ?3, ?4)");
    upsertCopy_ = prepare(
        "INSERT OR REPLACE INTO balance_copies(item_id, balance, version, mac) VALUES(?1, ?2, ?3, ?4)");
    insertPurchase_ = prepare("INSERT INTO purchases(item_id, currency, price, week) VALUES(?1, ?2, ?3, ?4)");
    // SUM over no rows is NULL, which COALESCE turns into 0. Rows whose week is NULL match no
    // week.
    spentInWeek_ = prepare("SELECT COALESCE(SUM(price), 0) FROM purchases WHERE currency = ?1 AND week = ?2");
    begin_ = prepare("BEGIN IMMEDIATE");
    beginRead_ = prepare("BEGIN DEFERRED");
    commit_ = prepare("COMMIT");
    rollback_ = prepare("ROLLBACK");
    return selectMain_ && selectCopy_ && upsertMain_ && upsertCopy_ && insertPurchase_ && spentInWeek_ &&
           begin_ && beginRead_ && commit_ && rollback_;
}

// The journal mode comes first because it cannot be switched to WAL inside a transaction.
// prepareAll comes after the tables and the week column exist, since SQLite checks names when it
// compiles a statement.
bool InventoryStore::setUp() {
    // WAL: readers never block the writer and a commit is one append; NORMAL syncs only at checkpoints,
    // which keeps every commit through a process crash (only a power cut can lose the newest ones).
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL")) return false;
    // Takes the write lock before looking at the schema, so two processes opening an old file
    // cannot both find the column missing and both add it.
    if (!exec("BEGIN IMMEDIATE")) return false;
    if (!exec(kSchema) || (!hasPurchaseWeek() && !exec(kPurchaseWeekColumn))) {
        exec("ROLLBACK");
        return false;
    }
    if (!exec("COMMIT")) return false;
    return prepareAll() && checkSecret();
}

// Compiling the query is the test: it fails when the column is missing, and no row is ever read.
// It bypasses prepare() so that this expected failure is not logged.
bool InventoryStore::hasPurchaseWeek() {
    sqlite3_stmt* stmt = nullptr;
    const bool has =
        sqlite3_prepare_v2(db_, "SELECT week FROM purchases LIMIT 0", -1, &stmt, nullptr) == SQLITE_OK;
    sqlite3_finalize(stmt);
    return has;
}

// The first opening stores the HMAC of a fixed message; on later ones OR IGNORE leaves the stored
// value alone, so another secret yields a different HMAC and the comparison fails. This runs
// before any balance is read, as under a wrong secret every seal would look broken and be reset.
bool InventoryStore::checkSecret() {
    const std::string expected = KeyedHash::hmacHex(secret_, kKeyCheckMessage);
    sqlite3_stmt* select = prepare("SELECT value FROM meta WHERE key = 'key_check'");
    sqlite3_stmt* insert = prepare("INSERT OR IGNORE INTO meta(key, value) VALUES('key_check', ?1)");
    bool ok = false;
    if (select && insert) {
        {
            StatementUse use(insert);
            use.bind(1, expected);
            ok = use.step() == SQLITE_DONE;
        }
        StatementUse use(select);
        if (ok && use.step() == SQLITE_ROW) {
            const auto* stored = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            ok = stored && KeyedHash::equalConstantTime(stored, expected);
            if (!ok)
                log(LogLevel::Error,
                    "inventory: the store secret does not match the one this file was sealed with");
        } else {
            ok = false;
            logFailure("reading the key check");
        }
    }
    // Both StatementUse objects are gone by here; finalizing earlier would leave their destructors
    // resetting a freed statement.
    sqlite3_finalize(select);
    sqlite3_finalize(insert);
    return ok;
}

bool InventoryStore::begin() {
    StatementUse use(begin_);
    if (use.step() == SQLITE_DONE) return true;
    logFailure("starting a transaction");
    return false;
}

// A failed COMMIT can leave the transaction open, so it is rolled back here and the next begin()
// can start.
bool InventoryStore::commit() {
    StatementUse use(commit_);
    if (use.step() == SQLITE_DONE) return true;
    logFailure("committing");
    rollback();
    return false;
}

void InventoryStore::rollback() {
    if (sqlite3_get_autocommit(db_)) return;  // nothing open (SQLite may already have rolled back)
    StatementUse use(rollback_);
    use.step();
}

// The separator keeps the fields apart: without it, item "a1" with balance 2 and item "a" with
// balance 12 would both begin "a12". Including the item id means a row copied to another item
// fails its check. Any change to this layout invalidates the seals already stored.
std::string InventoryStore::seal(const std::string& itemId, int64_t balance, int64_t version) const {
    std::string message = itemId;
    message += '\x1f';
    message += std::to_string(balance);
    message += '\x1f';
    message += std::to_string(version);
    return KeyedHash::hmacHex(secret_, message);
}

// A negative balance fails even with a matching HMAC, so balances passed to writeBalance must be
// zero or more.
bool InventoryStore::sealHolds(const std::string& itemId, const Sealed& row) const {
    return row.present && row.balance >= 0 &&
           KeyedHash::equalConstantTime(row.mac, seal(itemId, row.balance, row.version));
}

// True with row.present still false means there is no such row; false means the database failed.
// Callers rely on the difference, so that a read error is never taken for an edited file.
bool InventoryStore::readRow(sqlite3_stmt* stmt, const std::string& itemId, Sealed& row) {
    StatementUse use(stmt);
    use.bind(1, itemId);
    const int rc = use.step();
    if (rc == SQLITE_DONE) return true;
    if (rc != SQLITE_ROW) {
        logFailure("reading a balance");
        return false;
    }
    row.present = true;
    row.balance = sqlite3_column_int64(stmt, 0);
    row.version = sqlite3_column_int64(stmt, 1);
    const auto* mac = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
    // A NULL becomes an empty text, which cannot equal a 64-character seal.
    row.mac = mac ? mac : "";
    return true;
}

// Call inside a transaction, so that both selects see the same state; otherwise a commit by
// another process between them would look like a disagreement.
bool InventoryStore::readBoth(const std::string& itemId, Sealed& main, Sealed& copy) {
    return readRow(selectMain_, itemId, main) && readRow(selectCopy_, itemId, copy);
}

bool InventoryStore::intact(const std::string& itemId, const Sealed& main, const Sealed& copy) const {
    return sealHolds(itemId, main) && sealHolds(itemId, copy) && main.balance == copy.balance &&
           main.version == copy.version;
}

// May write, so it belongs between begin() and commit(). With the main row edited to 900 at
// version 4 and the copy still sealed at 50, version 4, it returns 50 and writes both rows as
// version 5. A single missing row is repaired too, while two missing rows mean 0 and nothing is
// written. If no seal holds, both become 0 at version 1.
bool InventoryStore::verifiedBalance(const std::string& itemId, int64_t& balance) {
    Sealed main, copy;
    if (!readBoth(itemId, main, copy)) return false;
    balance = 0;
    if (!main.present && !copy.present) return true;
    if (intact(itemId, main, copy)) {
        balance = main.balance;
        return true;
    }
    // Edited outside the service: fall back to the newest row still carrying a valid seal.
    const Sealed* best = sealHolds(itemId, main) ? &main : nullptr;
    // The version decides, not the larger balance; on equal versions the main row is kept.
    if (sealHolds(itemId, copy) && (!best || copy.version > best->version)) best = &copy;
    balance = best ? best->balance : 0;
    log(LogLevel::Warning,
        "inventory: the stored balance of %s was changed outside the service; reset to %lld", itemId.c_str(),
        static_cast<long long>(balance));
    return writeVersion(itemId, balance, best ? best->version + 1 : 1);
}

// Both rows get the same values and seal. A failure on the second leaves only the first changed,
// so the caller must roll back when this returns false.
bool InventoryStore::writeVersion(const std::string& itemId, int64_t balance, int64_t version) {
    const std::string mac = seal(itemId, balance, version);
    for (sqlite3_stmt* stmt : {upsertMain_, upsertCopy_}) {
        StatementUse use(stmt);
        use.bind(1, itemId);
        use.bind(2, balance);
        use.bind(3, version);
        use.bind(4, mac);
        if (use.step() != SQLITE_DONE) {
            logFailure("writing a balance");
            return false;
        }
    }
    return true;
}

// Takes the next version from the main row without checking its seal, which is why verifiedBalance
// has to come first in the same transaction.
bool InventoryStore::writeBalance(const std::string& itemId, int64_t balance) {
    Sealed main;
    if (!readRow(selectMain_, itemId, main)) return false;
    return writeVersion(itemId, balance, main.version + 1);
}

bool InventoryStore::recordPurchase(const std::string& itemId, const std::string& currency, int64_t price,
                                    int64_t week) {
    StatementUse use(insertPurchase_);
    use.bind(1, itemId);
    use.bind(2, currency);
    use.bind(3, price);
    use.bind(4, week);
    if (use.step() == SQLITE_DONE) return true;
    logFailure("recording a purchase");
    return false;
}

// A failed read is logged and also gives 0, so callers cannot tell it from a week without
// purchases.
int64_t InventoryStore::spentInWeek(const std::string& currency, int64_t week) {
    StatementUse use(spentInWeek_);
    use.bind(1, currency);
    use.bind(2, week);
    if (use.step() == SQLITE_ROW) return sqlite3_column_int64(spentInWeek_, 0);
    logFailure("reading the week's purchases");
    return 0;
}

// An intact balance is read without the write lock; only a repair takes it. Any database failure
// gives 0.
int64_t InventoryStore::balance(const std::string& itemId) {
    Sealed main, copy;
    bool read = false;
    {
        StatementUse use(beginRead_);
        read = use.step() == SQLITE_DONE && readBoth(itemId, main, copy);
    }
    // Ends the read transaction, since SQLite does not nest them and begin() may follow.
    rollback();
    if (!read) return 0;
    if (!main.present && !copy.present) return 0;
    if (intact(itemId, main, copy)) {
        return main.balance;
    }
    int64_t repaired = 0;
    if (!begin()) return 0;
    // Reads both rows again under the write lock, because another process may have repaired or
    // changed them since the first look. If commit() fails it has already rolled back, and the
    // rollback below finds nothing open.
    if (verifiedBalance(itemId, repaired) && commit()) return repaired;
    rollback();
    return 0;
}
