#include "server/SqliteRankingStore.h"

#include <sqlite3.h>

#include <cstdio>

#include "server/RankAwards.h"

namespace ranking {

namespace {

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS roles(account TEXT PRIMARY KEY, chnlid TEXT NOT NULL DEFAULT '',"
    " nick TEXT NOT NULL DEFAULT '', roleid INTEGER NOT NULL DEFAULT 0, level INTEGER NOT NULL DEFAULT 0)"
    " WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS boards(week INTEGER NOT NULL, node INTEGER NOT NULL, account TEXT NOT NULL,"
    " value INTEGER NOT NULL, reached INTEGER NOT NULL, PRIMARY KEY(week, node, account)) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS boards_order ON boards(week, node, value DESC, reached);"
    "CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
    "INSERT OR IGNORE INTO counters(name, value) VALUES('reached', 0);"
    "CREATE TABLE IF NOT EXISTS settled_weeks(week INTEGER PRIMARY KEY);"
    "CREATE TABLE IF NOT EXISTS settled(week INTEGER NOT NULL, node INTEGER NOT NULL, place INTEGER NOT NULL,"
    " account TEXT NOT NULL, nick TEXT NOT NULL, roleid INTEGER NOT NULL, level INTEGER NOT NULL,"
    " value INTEGER NOT NULL, PRIMARY KEY(week, node, place)) WITHOUT ROWID;";

const char* const kHasAccount = "SELECT 1 FROM roles WHERE account = ?1";
const char* const kCreateAccount = "INSERT OR IGNORE INTO roles(account) VALUES(?1)";
const char* const kUpdateProfile =
    "UPDATE roles SET chnlid = ?2, nick = ?3, roleid = ?4, level = ?5 WHERE account = ?1";
const char* const kNextReached = "UPDATE counters SET value = value + 1 WHERE name = 'reached' RETURNING value";
const char* const kRaise =
    "INSERT INTO boards(week, node, account, value, reached) VALUES(?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT(week, node, account) DO UPDATE SET value = excluded.value, reached = excluded.reached"
    " WHERE excluded.value > boards.value";
const char* const kOwnValue = "SELECT value, reached FROM boards WHERE week = ?1 AND node = ?2 AND account = ?3";
const char* const kPlaceOf =
    "SELECT COUNT(*) FROM boards WHERE week = ?1 AND node = ?2"
    " AND (value > ?3 OR (value = ?3 AND reached < ?4))";
const char* const kProfile = "SELECT nick, roleid, level FROM roles WHERE account = ?1";
const char* const kTop =
    "SELECT b.account, r.nick, r.roleid, r.level, b.value FROM boards b JOIN roles r ON r.account = b.account"
    " WHERE b.week = ?1 AND b.node = ?2 ORDER BY b.value DESC, b.reached LIMIT ?3";
const char* const kPlaceFor =
    "SELECT COUNT(*) FROM boards WHERE week = ?1 AND node = ?2 AND value >= ?3 AND account <> ?4";
const char* const kMarkSettled = "INSERT OR IGNORE INTO settled_weeks(week) VALUES(?1)";
const char* const kSettleBoard =
    "INSERT INTO settled(week, node, place, account, nick, roleid, level, value)"
    " SELECT ?1, ?2, ROW_NUMBER() OVER (ORDER BY b.value DESC, b.reached), b.account, r.nick, r.roleid,"
    " r.level, b.value FROM boards b JOIN roles r ON r.account = b.account WHERE b.week = ?1 AND b.node = ?2"
    " ORDER BY b.value DESC, b.reached LIMIT ?3";
const char* const kSettledTop =
    "SELECT account, nick, roleid, level, value FROM settled WHERE week = ?1 AND node = ?2 ORDER BY place";

}  // namespace

// Binds on construction and resets on destruction, so a statement is always ready for its next use.
class SqliteRankingStore::Statement {
public:
    explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
    ~Statement() {
        if (!statement_) return;
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }
    Statement& bind(int slot, sqlite3_int64 value) {
        if (statement_) sqlite3_bind_int64(statement_, slot, value);
        return *this;
    }
    Statement& bind(int slot, const std::string& text) {
        if (statement_) sqlite3_bind_text(statement_, slot, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return statement_ ? sqlite3_step(statement_) : SQLITE_MISUSE; }
    bool run() { return step() == SQLITE_DONE; }
    sqlite3_int64 integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string text(int column) const {
        const unsigned char* value = sqlite3_column_text(statement_, column);
        return value ? std::string(reinterpret_cast<const char*>(value), sqlite3_column_bytes(statement_, column))
                     : std::string();
    }

private:
    sqlite3_stmt* statement_;
};

SqliteRankingStore::~SqliteRankingStore() {
    for (auto& entry : statements_) sqlite3_finalize(entry.second);
    if (db_) sqlite3_close(db_);
}

bool SqliteRankingStore::open() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "ranking-server: cannot open the database %s: %s\n", path_.c_str(),
                     db_ ? sqlite3_errmsg(db_) : "out of memory");
        return false;
    }
    sqlite3_busy_timeout(db_, 5000);
    // WAL with NORMAL sync survives a crash of the server; only a power loss may drop the last commits.
    return exec("PRAGMA journal_mode=WAL;") && exec("PRAGMA synchronous=NORMAL;") && exec(kSchema);
}

bool SqliteRankingStore::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    std::fprintf(stderr, "ranking-server: database error: %s\n", error ? error : "unknown");
    sqlite3_free(error);
    return false;
}

sqlite3_stmt* SqliteRankingStore::prepared(const char* sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (!db_ || sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "ranking-server: cannot prepare a statement: %s\n", db_ ? sqlite3_errmsg(db_) : "");
        return nullptr;
    }
    statements_[sql] = statement;
    return statement;
}

bool SqliteRankingStore::hasAccount(const std::string& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement query(prepared(kHasAccount));
    return query.bind(1, account).step() == SQLITE_ROW;
}

bool SqliteRankingStore::createAccount(const std::string& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement insert(prepared(kCreateAccount));
    return insert.bind(1, account).run() && sqlite3_changes(db_) == 1;
}

bool SqliteRankingStore::updateRole(int week, const RoleUpdate& update) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!exec("BEGIN IMMEDIATE")) return false;
    bool ok;
    {
        Statement profile(prepared(kUpdateProfile));
        ok = profile.bind(1, update.account).bind(2, update.chnlid).bind(3, update.nick).bind(4, update.roleid)
                 .bind(5, update.level).run() &&
             sqlite3_changes(db_) == 1;
    }
    ok = ok && raiseValue(week, kScoreBoard, update.account, update.run) &&
         raiseValue(week, kFortuneBoard, update.account, update.diamond);
    if (ok) return exec("COMMIT");
    exec("ROLLBACK");
    return false;
}

// Only a higher value takes a new arrival number, so equal values keep the order they were reached in.
bool SqliteRankingStore::raiseValue(int week, int board, const std::string& account, int value) {
    if (value <= 0) return true;
    {
        Statement own(prepared(kOwnValue));
        if (own.bind(1, week).bind(2, board).bind(3, account).step() == SQLITE_ROW && own.integer(0) >= value)
            return true;
    }
    sqlite3_int64 reached = 0;
    {
        Statement next(prepared(kNextReached));
        if (next.step() != SQLITE_ROW) return false;
        reached = next.integer(0);
    }
    Statement raise(prepared(kRaise));
    return raise.bind(1, week).bind(2, board).bind(3, account).bind(4, value).bind(5, reached).run();
}

RankRow SqliteRankingStore::standing(int week, int board, const std::string& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    RankRow row;
    row.node = board;
    row.account = account;
    {
        Statement profile(prepared(kProfile));
        if (profile.bind(1, account).step() == SQLITE_ROW) {
            row.nick = profile.text(0);
            row.roleid = static_cast<int>(profile.integer(1));
            row.level = static_cast<int>(profile.integer(2));
        }
    }
    sqlite3_int64 reached = 0;
    {
        Statement own(prepared(kOwnValue));
        if (own.bind(1, week).bind(2, board).bind(3, account).step() != SQLITE_ROW) return row;
        row.value = static_cast<int>(own.integer(0));
        reached = own.integer(1);
    }
    Statement place(prepared(kPlaceOf));
    if (place.bind(1, week).bind(2, board).bind(3, row.value).bind(4, reached).step() == SQLITE_ROW)
        row.index = static_cast<int>(place.integer(0)) + 1;
    return row;
}

std::vector<RankRow> SqliteRankingStore::readRows(Statement& query, int board) {
    std::vector<RankRow> rows;
    while (query.step() == SQLITE_ROW) {
        RankRow row;
        row.node = board;
        row.index = static_cast<int>(rows.size()) + 1;
        row.account = query.text(0);
        row.nick = query.text(1);
        row.roleid = static_cast<int>(query.integer(2));
        row.level = static_cast<int>(query.integer(3));
        row.value = static_cast<int>(query.integer(4));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<RankRow> SqliteRankingStore::top(int week, int board, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement query(prepared(kTop));
    query.bind(1, week).bind(2, board).bind(3, count);
    return readRows(query, board);
}

int SqliteRankingStore::placeFor(int week, int board, int value, const std::string& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement count(prepared(kPlaceFor));
    if (count.bind(1, week).bind(2, board).bind(3, value).bind(4, account).step() != SQLITE_ROW) return 0;
    return static_cast<int>(count.integer(0)) + 1;
}

bool SqliteRankingStore::settle(int week) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!exec("BEGIN IMMEDIATE")) return false;
    bool ok;
    bool first;
    {
        Statement mark(prepared(kMarkSettled));
        ok = mark.bind(1, week).run();
        first = ok && sqlite3_changes(db_) == 1;
    }
    if (first) ok = settleBoard(week, kScoreBoard) && settleBoard(week, kFortuneBoard);
    if (ok) return exec("COMMIT");
    exec("ROLLBACK");
    return false;
}

bool SqliteRankingStore::settleBoard(int week, int board) {
    Statement insert(prepared(kSettleBoard));
    return insert.bind(1, week).bind(2, board).bind(3, kTopPlaces).run();
}

std::vector<RankRow> SqliteRankingStore::settledTop(int week, int board) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement query(prepared(kSettledTop));
    query.bind(1, week).bind(2, board);
    return readRows(query, board);
}

}  // namespace ranking
