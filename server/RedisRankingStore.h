#pragma once
// The store for deployments that outgrow one machine: Redis sorted sets, shared by any number of
// ranking servers. An update is one script run on the Redis server: it checks the account, stores the
// profile, raises both boards and answers the standing, so a request costs one round trip. The first
// rows of each board are held here and sent again by Redis only when they changed: every change that
// reaches a board's first places bumps the board's version in Redis, whichever server made it, and
// each update tells the script the version it holds. Scripts go by their hash and are sent in full
// only when Redis has lost them. They touch the account's keys and both boards' keys at once, so all
// keys must live on one Redis server (a replicated one will do; Redis Cluster will not).

#include <array>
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
    bool ping() override;
    bool hasAccount(const std::string& account) override;
    bool createAccount(const std::string& account) override;
    UpdateResult updateRole(int week, const RoleUpdate& update) override;
    std::array<RankRow, 2> standings(int week, const std::string& account) override;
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
    struct Script {
        std::string text;
        std::string sha;
    };
    // A board's first rows as Redis last sent them, with the board's version at that moment.
    struct HeldTop {
        int week = 0;
        std::string version;
        TopRows rows;
    };

    redisContext* connect() const;
    redisContext* acquire();
    void giveBack(redisContext* context);
    // Runs one command given as separate arguments (binary safe); null on any failure.
    Reply command(const std::vector<std::string>& arguments);
    std::vector<Reply> pipeline(const std::vector<std::vector<std::string>>& commands);
    // Runs a script by its hash; when Redis no longer has it (a restart, SCRIPT FLUSH), sends it in
    // full, which also stores it again.
    Reply runScript(const Script& script, std::vector<std::string> keysAndArguments);
    std::shared_ptr<const HeldTop> heldTop(int week, int board);
    TopRows keepTop(int week, int board, std::string version, const redisReply* rows);

    std::string host_;
    int port_;
    int connectionCount_;
    Script update_;
    Script top_;
    // A board's version starts above this when its key is made, so that versions of a board that was
    // lost (a flushed Redis) are not taken for the ones held here.
    std::string versionBase_;
    // Free connections; a null entry is a slot whose connection broke.
    std::vector<redisContext*> idle_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::mutex topMutex_;
    std::array<std::shared_ptr<const HeldTop>, 2> tops_;
};

}  // namespace ranking
