#pragma once
// The store for deployments that outgrow one machine: Redis sorted sets. Every key carries a hash tag
// ({...}), so each board with its counter lives on one Redis Cluster slot while different boards and
// accounts spread over the cluster. Commands go over a pool of connections; an update takes several
// round trips, so the pool is sized for most request threads to find a free connection at once.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/RankingStore.h"

struct redisContext;
struct redisReply;

namespace ranking {

class RedisRankingStore : public RankingStore {
public:
    RedisRankingStore(std::string host, int port, int connections = 32);
    ~RedisRankingStore() override;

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
    struct ReplyDeleter {
        void operator()(redisReply* reply) const;
    };
    using Reply = std::unique_ptr<redisReply, ReplyDeleter>;
    class Lease;

    redisContext* connect() const;
    redisContext* acquire();
    void giveBack(redisContext* context);
    // Runs one command given as separate arguments (binary safe); null on any failure.
    Reply command(const std::vector<std::string>& arguments);
    std::vector<Reply> pipeline(const std::vector<std::vector<std::string>>& commands);
    bool fillProfiles(std::vector<RankRow>& rows);

    std::string host_;
    int port_;
    int connectionCount_;
    // Free connections; a null entry is a slot whose connection broke.
    std::vector<redisContext*> idle_;
    std::mutex mutex_;
    std::condition_variable returned_;
};

}  // namespace ranking
