#include "server/SqliteRankingStore.h"

#include <sqlite3.h>

#include <chrono>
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
    // Places are counted on the mirrors in memory; an ordered index would only make every raise write
    // more pages. The weekly settlement sorts the board once instead.
    "DROP INDEX IF EXISTS boards_order;"
    "CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
    "INSERT OR IGNORE INTO counters(name, value) VALUES('reached', 0);"
    "CREATE TABLE IF NOT EXISTS settled_weeks(week INTEGER PRIMARY KEY);"
    "CREATE TABLE IF NOT EXISTS settled(week INTEGER NOT NULL, node INTEGER NOT NULL, place INTEGER NOT NULL,"
    " account TEXT NOT NULL, nick TEXT NOT NULL, roleid INTEGER NOT NULL, level INTEGER NOT NULL,"
    " value INTEGER NOT NULL, PRIMARY KEY(week, node, place)) WITHOUT ROWID;";

const char* const kCreateAccount = "INSERT OR IGNORE INTO roles(account) VALUES(?1)";
const char* const kUpdateProfile =
    "UPDATE roles SET chnlid = ?2, nick = ?3, roleid = ?4, level = ?5 WHERE account = ?1";
// Arrival numbers continue after the highest one stored; files of earlier versions also kept it in
// the counters table.
const char* const kLastReached =
    "SELECT MAX((SELECT COALESCE(MAX(reached), 0) FROM boards),"
    " (SELECT COALESCE(MAX(value), 0) FROM counters WHERE name = 'reached'))";
const char* const kBegin = "BEGIN IMMEDIATE";
const char* const kCommit = "COMMIT";
const char* const kRollback = "ROLLBACK";
const char* const kSavepoint = "SAVEPOINT one_update";
const char* const kRelease = "RELEASE one_update";
const char* const kRollbackTo = "ROLLBACK TO one_update";

const char* const kRaise =
    "INSERT INTO boards(week, node, account, value, reached) VALUES(?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT(week, node, account) DO UPDATE SET value = excluded.value, reached = excluded.reached"
    " WHERE excluded.value > boards.value";
const char* const kLoadBoard = "SELECT account, value, reached FROM boards WHERE week = ?1 AND node = ?2";
const char* const kLoadProfiles = "SELECT account, nick, roleid, level, chnlid FROM roles";
const char* const kMarkSettled = "INSERT OR IGNORE INTO settled_weeks(week) VALUES(?1)";
const char* const kSettleBoard =
    "INSERT INTO settled(week, node, place, account, nick, roleid, level, value)"
    " SELECT ?1, ?2, ROW_NUMBER() OVER (ORDER BY b.value DESC, b.reached), b.account, r.nick, r.roleid,"
    " r.level, b.value FROM boards b CROSS JOIN roles r ON r.account = b.account WHERE b.week = ?1 AND "
    "b.node = ?2"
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
        if (statement_)
            sqlite3_bind_text(statement_, slot, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return statement_ ? sqlite3_step(statement_) : SQLITE_MISUSE; }
    bool run() { return step() == SQLITE_DONE; }
    sqlite3_int64 integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string text(int column) const {
        const unsigned char* value = sqlite3_column_text(statement_, column);
        return value ? std::string(reinterpret_cast<const char*>(value),
                                   sqlite3_column_bytes(statement_, column))
                     : std::string();
    }

private:
    sqlite3_stmt* statement_;
};

SqliteRankingStore::~SqliteRankingStore() {
    {
        std::lock_guard<std::mutex> lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    if (checkpointer_.joinable()) checkpointer_.join();
    readers_.reset();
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
    // WAL with NORMAL sync: a commit is in the operating system's hands before the update is answered,
    // so it survives a crash of the server; only a power loss may drop the last commits, and the file
    // stays consistent either way.
    if (!exec("PRAGMA journal_mode=WAL;") || !exec("PRAGMA synchronous=NORMAL;") ||
        !exec("PRAGMA wal_autocheckpoint=0;") || !exec(kSchema) || !loadProfiles())
        return false;
    {
        Statement last(prepared(kLastReached));
        if (last.step() != SQLITE_ROW) return false;
        lastReached_ = last.integer(0);
    }
    sqlite3* checkpointDb = openCheckpointConnection();
    sqlite3_wal_hook(db_, onWalCommit, this);
    if (checkpointDb) checkpointer_ = std::thread([this, checkpointDb] { checkpointLoop(checkpointDb); });
    return true;
}

bool SqliteRankingStore::loadProfiles() {
    Statement rows(prepared(kLoadProfiles));
    int step;
    while ((step = rows.step()) == SQLITE_ROW)
        profiles_[rows.text(0)] = {rows.text(1), static_cast<int>(rows.integer(2)),
                                   static_cast<int>(rows.integer(3)), rows.text(4)};
    return step == SQLITE_DONE;
}

// The checkpoint's own connection, opened before the first update: a connection reads the file when
// it first learns that it is in WAL mode, and a read beside the writer would keep every checkpoint
// from copying past it for as long as it lasts. Null when it fails; the WAL then grows until restart.
sqlite3* SqliteRankingStore::openCheckpointConnection() const {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr,
                     "ranking-server: the checkpoint connection failed; the WAL grows until restart\n");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 1000);
    // A connection that has not read the file yet does not know it is in WAL mode, and a checkpoint
    // on it does nothing.
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "ranking-server: the checkpoint connection cannot read the database: %s\n",
                     sqlite3_errmsg(db));
    return db;
}

// Copies the WAL into the database file in the background, for as long as frames remain, so that the
// writer's own final pass (see finishCheckpointWhenLong) finds little left to do.
void SqliteRankingStore::checkpointLoop(sqlite3* db) {
    std::unique_lock<std::mutex> lock(checkpointMutex_);
    bool behind = false;
    for (;;) {
        checkpointWake_.wait_for(lock, std::chrono::milliseconds(behind ? 10 : 200),
                                 [this] { return stopping_ || walLong_; });
        if (stopping_) break;
        walLong_ = false;
        lock.unlock();
        behind = checkpointPass(db);
        lock.lock();
    }
    sqlite3_close(db);
}

// True when frames are left to copy. While the writer waits to finish a checkpoint, the background
// copy stands aside: the two cannot run at once.
bool SqliteRankingStore::checkpointPass(sqlite3* db) {
    if (finishWanted_) return false;
    std::lock_guard<std::mutex> pass(passMutex_);
    int frames = 0;
    int copied = 0;
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
    return copied < frames;
}

// The WAL only starts over from its beginning once a checkpoint has copied all of it, which a
// checkpoint running beside a busy writer never does. So once the WAL has grown long, the writer
// finishes the copy itself between two transactions, and its next commit writes from the WAL's start
// again. The pause comes once per WAL length, not once per commit. A background pass in progress holds
// the file's checkpoint lock, and one pass can last long on a busy disk while commits go on: the writer
// lets it finish while the WAL is below twice its length, and waits for it beyond, so that the WAL
// never grows past that however slow the disk. The caller holds the writer's mutex.
void SqliteRankingStore::finishCheckpointWhenLong() {
    if (walFrames_ < walFramesBeforeRestart_) return;
    std::unique_lock<std::mutex> pass(passMutex_, std::defer_lock);
    if (walFrames_ >= 2 * walFramesBeforeRestart_) {
        pass.lock();
    } else if (!pass.try_lock()) {
        finishWanted_ = true;
        return;
    }
    int frames = 0;
    int copied = 0;
    const int result = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
    finishWanted_ = result != SQLITE_OK || copied < frames;
}

// Called by SQLite on the writer's connection after each commit, with the frames now in the WAL; from
// half the length on, the background copy is started at once.
int SqliteRankingStore::onWalCommit(void* store, sqlite3*, const char*, int frames) {
    auto* self = static_cast<SqliteRankingStore*>(store);
    self->walFrames_ = frames;
    if (frames < self->walFramesBeforeRestart_ / 2) return SQLITE_OK;
    {
        std::lock_guard<std::mutex> lock(self->checkpointMutex_);
        self->walLong_ = true;
    }
    self->checkpointWake_.notify_one();
    return SQLITE_OK;
}

bool SqliteRankingStore::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    std::fprintf(stderr, "ranking-server: database error: %s\n", error ? error : "unknown");
    sqlite3_free(error);
    return false;
}

bool SqliteRankingStore::runPrepared(const char* sql) {
    Statement statement(prepared(sql));
    return statement.run();
}

sqlite3_stmt* SqliteRankingStore::prepared(const char* sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (!db_ ||
        sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "ranking-server: cannot prepare a statement: %s\n",
                     db_ ? sqlite3_errmsg(db_) : "");
        return nullptr;
    }
    statements_[sql] = statement;
    return statement;
}

bool SqliteRankingStore::ping() {
    std::lock_guard<std::mutex> lock(mutex_);
    return db_ && exec("SELECT 1 FROM roles LIMIT 1");
}

long long SqliteRankingStore::accountCount() {
    std::shared_lock<std::shared_mutex> memory(memoryMutex_);
    return static_cast<long long>(profiles_.size());
}

bool SqliteRankingStore::hasAccount(const std::string& account) {
    std::shared_lock<std::shared_mutex> memory(memoryMutex_);
    return profiles_.count(account) > 0;
}

bool SqliteRankingStore::createAccount(const std::string& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement insert(prepared(kCreateAccount));
    if (!insert.bind(1, account).run() || sqlite3_changes(db_) != 1) return false;
    finishCheckpointWhenLong();
    std::unique_lock<std::shared_mutex> memory(memoryMutex_);
    profiles_.emplace(account, Profile());
    return true;
}

UpdateResult SqliteRankingStore::updateRole(int week, const RoleUpdate& update) {
    UpdateResult result;
    if (!hasAccount(update.account)) {
        result.status = UpdateStatus::kUnknownAccount;
        return result;
    }
    if (!storeQueued(week, update)) return result;
    result.status = UpdateStatus::kStored;
    result.own = standings(week, update.account);
    for (int board : kBoards) result.tops[boardSlot(board)] = heldTop(week, board);
    return result;
}

// Updates that arrive while a transaction commits wait and then go into the next one together: a
// commit costs far more than the statements of one update, and waiting in arrival order keeps the
// slowest reply close to the typical one. Every update still returns only after the transaction
// that stores it has committed.
bool SqliteRankingStore::storeQueued(int week, const RoleUpdate& update) {
    Pending mine{week, &update};
    std::unique_lock<std::mutex> queue(queueMutex_);
    queue_.push_back(&mine);
    while (!mine.done) {
        if (committing_) {
            queueDone_.wait(queue);
            continue;
        }
        committing_ = true;
        std::vector<Pending*> batch = takeBatch();
        queue.unlock();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            storeBatch(batch);
        }
        queue.lock();
        for (Pending* pending : batch) pending->done = true;
        committing_ = false;
        queueDone_.notify_all();
    }
    return mine.stored;
}

// One week per transaction, so that loading that week's boards cannot drop another week's mirror.
std::vector<SqliteRankingStore::Pending*> SqliteRankingStore::takeBatch() {
    std::vector<Pending*> batch;
    std::vector<Pending*> later;
    for (Pending* pending : queue_)
        (pending->week == queue_.front()->week ? batch : later).push_back(pending);
    queue_.swap(later);
    return batch;
}

void SqliteRankingStore::storeBatch(const std::vector<Pending*>& batch) {
    const int week = batch.front()->week;
    for (int board : {kScoreBoard, kFortuneBoard}) loadIndex(week, board);
    if (!runPrepared(kBegin)) return;
    std::vector<Raise> raised;
    for (size_t i = 0; i < batch.size(); ++i)
        batch[i]->stored = storeOne(week, *batch[i]->update, profileKnown(batch, i), raised);
    if (!runPrepared(kCommit)) {
        runPrepared(kRollback);
        for (Pending* pending : batch) pending->stored = false;
        return;
    }
    // Memory follows the table only once the change is committed.
    {
        std::unique_lock<std::shared_mutex> memory(memoryMutex_);
        for (const Raise& raise : raised) {
            indexes_.at({week, raise.board}).set(raise.account, raise.entry);
            dropTopReachedBy(week, raise.board, raise.account);
        }
        for (const Pending* pending : batch) {
            if (!pending->stored) continue;
            const RoleUpdate& update = *pending->update;
            Profile& held = profiles_[update.account];
            const Profile next = profileOf(update);
            if (held == next) continue;
            held = next;
            for (int board : kBoards) dropTopReachedBy(week, board, update.account);
        }
    }
    finishCheckpointWhenLong();
}

// Inside a savepoint, so that an update that fails leaves nothing behind and the others still commit.
// Most reports repeat the profile the store has; writing it again would only add a page to the commit.
bool SqliteRankingStore::storeOne(int week, const RoleUpdate& update, bool profileKnown,
                                  std::vector<Raise>& raised) {
    if (!runPrepared(kSavepoint)) return false;
    const size_t before = raised.size();
    bool ok = true;
    if (!profileKnown) {
        Statement profile(prepared(kUpdateProfile));
        ok = profile.bind(1, update.account)
                 .bind(2, update.chnlid)
                 .bind(3, update.nick)
                 .bind(4, update.roleid)
                 .bind(5, update.level)
                 .run() &&
             sqlite3_changes(db_) == 1;
    }
    ok = ok && raiseValue(week, kScoreBoard, update.account, update.run, raised) &&
         raiseValue(week, kFortuneBoard, update.account, update.diamond, raised);
    if (ok && runPrepared(kRelease)) return true;
    raised.erase(raised.begin() + static_cast<std::ptrdiff_t>(before), raised.end());
    runPrepared(kRollbackTo);
    runPrepared(kRelease);
    return false;
}

SqliteRankingStore::Profile SqliteRankingStore::profileOf(const RoleUpdate& update) {
    return {update.nick, update.roleid, update.level, update.chnlid};
}

// Whether the store already has the profile of batch[i]: as an earlier update of the batch stored it,
// else as the mirror holds it (which only a holder of the writer's mutex changes).
bool SqliteRankingStore::profileKnown(const std::vector<Pending*>& batch, size_t i) const {
    const RoleUpdate& update = *batch[i]->update;
    for (size_t k = i; k-- > 0;)
        if (batch[k]->stored && batch[k]->update->account == update.account)
            return profileOf(*batch[k]->update) == profileOf(update);
    auto found = profiles_.find(update.account);
    return found != profiles_.end() && found->second == profileOf(update);
}

// Only a higher value takes a new arrival number, so equal values keep the order they were reached in.
bool SqliteRankingStore::raiseValue(int week, int board, const std::string& account, int value,
                                    std::vector<Raise>& raised) {
    if (value <= 0 || valueOf(week, board, account, raised) >= value) return true;
    // A number taken by an update that is then rolled back is simply never used.
    const sqlite3_int64 reached = ++lastReached_;
    Statement raise(prepared(kRaise));
    if (!raise.bind(1, week).bind(2, board).bind(3, account).bind(4, value).bind(5, reached).run())
        return false;
    raised.push_back({board, account, {value, reached}});
    return true;
}

// The account's value as this transaction has left it so far; 0 when it has none.
int SqliteRankingStore::valueOf(int week, int board, const std::string& account,
                                const std::vector<Raise>& raised) const {
    for (auto it = raised.rbegin(); it != raised.rend(); ++it)
        if (it->board == board && it->account == account) return it->entry.value;
    BoardIndex::Entry own;
    return indexes_.at({week, board}).find(account, own) ? own.value : 0;
}

void SqliteRankingStore::loadIndex(int week, int board) {
    const auto key = std::make_pair(week, board);
    if (indexes_.count(key)) return;
    BoardIndex loaded;
    {
        Statement rows(prepared(kLoadBoard));
        rows.bind(1, week).bind(2, board);
        while (rows.step() == SQLITE_ROW)
            loaded.set(rows.text(0),
                       {static_cast<int>(rows.integer(1)), static_cast<int64_t>(rows.integer(2))});
    }
    std::unique_lock<std::shared_mutex> memory(memoryMutex_);
    // Boards of weeks before last week are no longer asked for.
    indexes_.erase(indexes_.begin(), indexes_.lower_bound(std::make_pair(week - 1, 0)));
    indexes_.emplace(key, std::move(loaded));
}

template <typename Read>
auto SqliteRankingStore::readIndex(int week, int board, Read read) {
    {
        std::shared_lock<std::shared_mutex> memory(memoryMutex_);
        auto found = indexes_.find({week, board});
        if (found != indexes_.end()) return read(found->second);
    }
    {
        std::lock_guard<std::mutex> writer(mutex_);
        loadIndex(week, board);
    }
    // Another thread may have loaded a later week meanwhile and dropped this one; it is then empty.
    std::shared_lock<std::shared_mutex> memory(memoryMutex_);
    auto found = indexes_.find({week, board});
    return read(found != indexes_.end() ? found->second : BoardIndex());
}

// The caller holds memoryMutex_.
RankRow SqliteRankingStore::rowOf(int board, const std::string& account) const {
    RankRow row;
    row.node = board;
    row.account = account;
    auto found = profiles_.find(account);
    if (found == profiles_.end()) return row;
    row.nick = found->second.nick;
    row.roleid = found->second.roleid;
    row.level = found->second.level;
    return row;
}

std::array<RankRow, 2> SqliteRankingStore::standings(int week, const std::string& account) {
    std::array<RankRow, 2> rows;
    for (int board : kBoards)
        rows[boardSlot(board)] = readIndex(week, board, [&](const BoardIndex& entries) {
            RankRow row = rowOf(board, account);
            BoardIndex::Entry own;
            if (!entries.find(account, own)) return row;
            row.value = own.value;
            row.index = entries.placeOf(account);
            return row;
        });
    return rows;
}

// The caller holds memoryMutex_.
std::vector<RankRow> SqliteRankingStore::rowsOfTop(const BoardIndex& entries, int board, int count) const {
    std::vector<RankRow> rows;
    for (const auto& [account, entry] : entries.top(count)) {
        rows.push_back(rowOf(board, account));
        rows.back().index = static_cast<int>(rows.size());
        rows.back().value = entry.value;
    }
    return rows;
}

std::vector<RankRow> SqliteRankingStore::top(int week, int board, int count) {
    return readIndex(week, board,
                     [&](const BoardIndex& entries) { return rowsOfTop(entries, board, count); });
}

// Written again only after a change reached the first places; weeks before last week are let go.
TopRows SqliteRankingStore::heldTop(int week, int board) {
    return readIndex(week, board, [&](const BoardIndex& entries) {
        std::lock_guard<std::mutex> lock(topMutex_);
        tops_.erase(tops_.begin(), tops_.lower_bound(std::make_pair(week - 1, 0)));
        TopRows& held = tops_[{week, board}];
        if (!held) held = std::make_shared<const std::vector<RankRow>>(rowsOfTop(entries, board, kTopPlaces));
        return held;
    });
}

// The caller holds memoryMutex_ exclusively, so that no first rows are being written meanwhile.
void SqliteRankingStore::dropTopReachedBy(int week, int board, const std::string& account) {
    const int place = indexes_.at({week, board}).placeOf(account);
    if (place < 1 || place > kTopPlaces) return;
    std::lock_guard<std::mutex> lock(topMutex_);
    tops_.erase({week, board});
}

int SqliteRankingStore::placeFor(int week, int board, int value, const std::string& account) {
    return readIndex(week, board, [&](const BoardIndex& entries) {
        BoardIndex::Entry own;
        const bool ownAhead = entries.find(account, own) && own.value >= value;
        return entries.countAtLeast(value) - (ownAhead ? 1 : 0) + 1;
    });
}

bool SqliteRankingStore::settle(int week) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!runPrepared(kBegin)) return false;
    bool ok;
    bool first;
    {
        Statement mark(prepared(kMarkSettled));
        ok = mark.bind(1, week).run();
        first = ok && sqlite3_changes(db_) == 1;
    }
    if (first) ok = settleBoard(week, kScoreBoard) && settleBoard(week, kFortuneBoard);
    if (ok && runPrepared(kCommit)) {
        finishCheckpointWhenLong();
        return true;
    }
    runPrepared(kRollback);
    return false;
}

bool SqliteRankingStore::settleBoard(int week, int board) {
    Statement insert(prepared(kSettleBoard));
    return insert.bind(1, week).bind(2, board).bind(3, kTopPlaces).run();
}

std::vector<RankRow> SqliteRankingStore::settledTop(int week, int board) {
    SqliteReadPool::Lease reader(*readers_);
    Statement query(reader.prepared(kSettledTop));
    query.bind(1, week).bind(2, board);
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

}  // namespace ranking
