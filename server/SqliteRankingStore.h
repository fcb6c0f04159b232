#pragma once
// The embedded store: one SQLite file in WAL mode. One connection serves every thread under a mutex;
// every statement is prepared once and takes its values as bound parameters. The boards of the weeks
// in use are mirrored in memory, so places are counted without scanning the table.

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "server/BoardIndex.h"
#include "server/RankingStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ranking {

class SqliteRankingStore : public RankingStore {
public:
    explicit SqliteRankingStore(std::string path) : path_(std::move(path)) {}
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
        BoardIndex::Entry entry;
    };

    bool exec(const char* sql);
    // Moves the WAL into the database file on its own connection, so that request threads never wait
    // for the disk syncs a checkpoint needs.
    void checkpointLoop();
    sqlite3_stmt* prepared(const char* sql);
    bool raiseValue(int week, int board, const std::string& account, int value, std::vector<Raise>& raised);
    void forgetTopsTouchedBy(int week, const std::string& account);
    // The board's mirror, read from the table on first use.
    BoardIndex& index(int week, int board);
    bool settleBoard(int week, int board);
    std::vector<RankRow> readRows(Statement& query, int board);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;
    std::map<std::pair<int, int>, BoardIndex> indexes_;
    // The first rows of each board by (week, board, count), dropped whenever an update touches them.
    std::map<std::tuple<int, int, int>, std::vector<RankRow>> tops_;
    std::mutex mutex_;
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
};

}  // namespace ranking
