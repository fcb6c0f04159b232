#pragma once
// The embedded store: one SQLite file in WAL mode. Changes go through one writing connection under a
// mutex, in transactions shared by the updates that arrive together. The players' profiles and the
// boards of the weeks in use are mirrored in memory, so lookups and places need no query and never
// wait for a commit: the mirrors are read under a shared lock and changed only by a holder of the
// writer's mutex, after its change has committed. Settled weeks are read on connections of their
// own. Every statement is prepared once and takes its values as bound parameters.

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>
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
    // Frames the WAL may hold before a checkpoint holds the writers back to finish it (about 64 MB). It
    // never holds twice as many, plus the frames of one transaction.
    static constexpr int kWalFramesBeforeRestart = 16384;

    explicit SqliteRankingStore(std::string path, int walFramesBeforeRestart = kWalFramesBeforeRestart)
        : path_(std::move(path)),
          walFramesBeforeRestart_(walFramesBeforeRestart),
          readers_(std::make_unique<SqliteReadPool>(path_)) {}
    ~SqliteRankingStore() override;

    bool open() override;
    bool ping() override;
    long long accountCount() override;
    bool hasAccount(const std::string& account) override;
    bool createAccount(const std::string& account) override;
    UpdateResult updateRole(int week, const RoleUpdate& update) override;
    std::array<RankRow, 2> standings(int week, const std::string& account) override;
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
    struct Profile {
        std::string nick;
        int roleid = 0;
        int level = 0;
        std::string chnlid;

        bool operator==(const Profile& other) const {
            return roleid == other.roleid && level == other.level && nick == other.nick &&
                   chnlid == other.chnlid;
        }
    };

    bool exec(const char* sql);
    // Runs a statement without parameters or rows on the writer's connection.
    bool runPrepared(const char* sql);
    bool loadProfiles();
    // Moves the WAL into the database file on its own connection, so that request threads seldom
    // wait for the disk syncs a checkpoint needs.
    sqlite3* openCheckpointConnection() const;
    void checkpointLoop(sqlite3* db);
    bool checkpointPass(sqlite3* db);
    void finishCheckpointWhenLong();
    static int onWalCommit(void* store, sqlite3* db, const char* name, int frames);
    sqlite3_stmt* prepared(const char* sql);
    // Waits for the transaction that stores the update; false when it failed.
    bool storeQueued(int week, const RoleUpdate& update);
    std::vector<Pending*> takeBatch();
    // The following run with the writer's mutex held.
    void storeBatch(const std::vector<Pending*>& batch);
    bool storeOne(int week, const RoleUpdate& update, bool profileKnown, std::vector<Raise>& raised);
    static Profile profileOf(const RoleUpdate& update);
    bool profileKnown(const std::vector<Pending*>& batch, size_t i) const;
    int valueOf(int week, int board, const std::string& account, const std::vector<Raise>& raised) const;
    bool raiseValue(int week, int board, const std::string& account, int value, std::vector<Raise>& raised);
    // Reads the board into its mirror unless it is there; the caller holds the writer's mutex.
    void loadIndex(int week, int board);
    // Calls `read` with the board's mirror under the shared lock, loading it first when needed.
    template <typename Read>
    auto readIndex(int week, int board, Read read);
    RankRow rowOf(int board, const std::string& account) const;
    std::vector<RankRow> rowsOfTop(const BoardIndex& entries, int board, int count) const;
    // The first rows of the board that updates answer, shared until a change reaches them.
    TopRows heldTop(int week, int board);
    void dropTopReachedBy(int week, int board, const std::string& account);
    bool settleBoard(int week, int board);

    std::string path_;
    int walFramesBeforeRestart_;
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
    // The writer's mutex: held for every use of db_ and statements_, and for changing the mirrors.
    std::mutex mutex_;
    // Guards the mirrors: indexes_ and profiles_.
    std::shared_mutex memoryMutex_;
    std::map<std::pair<int, int>, BoardIndex> indexes_;
    std::unordered_map<std::string, Profile> profiles_;
    // The first rows of each board of a week as heldTop last wrote them; dropped, under memoryMutex_
    // held exclusively, by a change that reaches them.
    std::mutex topMutex_;
    std::map<std::pair<int, int>, TopRows> tops_;
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    // Held for every checkpoint, so that the writer can wait for a background pass to end.
    std::mutex passMutex_;
    // Set while the writer waits for the background copy to let it finish the checkpoint.
    std::atomic<bool> finishWanted_{false};
    // Guarded by checkpointMutex_: set when a commit left the WAL long.
    bool walLong_ = false;
    bool stopping_ = false;
};

}  // namespace ranking
