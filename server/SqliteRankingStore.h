#pragma once
// The embedded store: one SQLite file in WAL mode. One connection serves every thread under a mutex;
// every statement is prepared once and takes its values as bound parameters.

#include <map>
#include <mutex>
#include <string>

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

    bool exec(const char* sql);
    sqlite3_stmt* prepared(const char* sql);
    bool raiseValue(int week, int board, const std::string& account, int value);
    bool settleBoard(int week, int board);
    std::vector<RankRow> readRows(Statement& query, int board);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;
    std::mutex mutex_;
};

}  // namespace ranking
