#pragma once
// The embedded store: one SQLite file in WAL mode. Changes go through one writing connection under a
// mutex; lookups go through a pool of reading connections and never wait for a change to commit.
// Every statement is prepared once and takes its values as bound parameters. The boards of the weeks
// in use are mirrored in memory, so places are counted without scanning the table; the mirrors and
// the cached top lists are read under a shared lock and changed only by a holder of the writer's
// mutex, after its change has committed.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "server/BoardIndex.h"
#include "server/RankingStore.h"
#include "server/SqliteReadPool.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ranking {

class SqliteRankingStore : public RankingStore {
public:
    explicit SqliteRankingStore(std::string path)
        : path_(std::move(path)), readers_(std::make_unique<SqliteReadPool>(path_)) {}
    ~SqliteRankingStore() override;

    bool open() override;
    bool hasAccount(const std::string& account) override;
    bool createAccount(const std::string& account) override;
    bool updateRole(int week, const RoleUpdate& update) override;
    RankRow standing(int week, int board, const std::string& account) override;
    std::vector<RankRow> top(int week, int board, int count) override;
    int placeFor(int week, int board, int value, const std::string& account) override;
    bool settle(int week) override;
    std::vector<RankRow> settledTop(int week, int board) override;

private:
    class Statement;
    struct Raise {
        int board;
        std::string account;
        BoardIndex::Entry entry;
    };
    // An update waiting for the transaction that stores it; guarded by queueMutex_.
    struct Pending {
        int week;
        const RoleUpdate* update;
        bool done = false;
        bool stored = false;
    };
    // Frames the WAL may hold before the writer finishes a checkpoint itself (about 32 MB).
    static constexpr int kWalFramesBeforeRestart = 8192;

    bool exec(const char* sql);
    // Runs a statement without parameters or rows on the writer's connection.
    bool runPrepared(const char* sql);
    // Moves the WAL into the database file on its own connection, so that request threads never wait
    // for the disk syncs a checkpoint needs.
    void checkpointLoop();
    sqlite3_stmt* prepared(const char* sql);
    std::vector<Pending*> takeBatch();
    // The following run with the writer's mutex held.
    void storeBatch(const std::vector<Pending*>& batch);
    bool storeOne(int week, const RoleUpdate& update, std::vector<Raise>& raised);
    void finishCheckpointWhenLong();
    int valueOf(int week, int board, const std::string& account, const std::vector<Raise>& raised) const;
    bool raiseValue(int week, int board, const std::string& account, int value, std::vector<Raise>& raised);
    void forgetTopsTouchedBy(int week, const std::string& account);
    // Reads the board into its mirror unless it is there; the caller holds the writer's mutex.
    void loadIndex(int week, int board);
    // Calls `read` with the board's mirror under the shared lock, loading it first when needed.
    template <typename Read>
    auto readIndex(int week, int board, Read read);
    bool settleBoard(int week, int board);
    std::vector<RankRow> readRows(Statement& query, int board);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;
    // Closed before the writer, so that the last connection to close is the one that may tidy the WAL.
    std::unique_ptr<SqliteReadPool> readers_;
    // The arrival number given last; guarded by mutex_.
    int64_t lastReached_ = 0;
    // Frames in the WAL after the last commit; guarded by mutex_.
    int walFrames_ = 0;
    std::mutex queueMutex_;
    std::condition_variable queueDone_;
    std::vector<Pending*> queue_;
    bool committing_ = false;
    std::map<std::pair<int, int>, BoardIndex> indexes_;
    // The first rows of each board by (week, board, count), dropped whenever an update touches them.
    std::map<std::tuple<int, int, int>, std::vector<RankRow>> tops_;
    std::mutex mutex_;
    std::shared_mutex boardsMutex_;
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
};

}  // namespace ranking
