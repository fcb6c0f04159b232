#pragma once
// The store for deployments that outgrow one machine: Redis sorted sets, shared by any number of
// ranking servers. An update is one script run on the Redis server: it checks the account, stores the
// profile, raises both boards and answers the standing, so a request costs one round trip. The first
// rows of each board are held here and sent again by Redis only when they changed: every change that
// reaches a board's first places bumps the board's version in Redis, whichever server made it, and
// each update tells the script the version it holds. Scripts go by their hash and are sent in full
// only when Redis has lost them.
//
// The store runs on one Redis or on a Redis Cluster (RedisRouter finds each key's node). Every key of
// one week lives in the week's hash slot, tagged {w<week>}: both boards, their arrival counters and
// versions, the settled result, and the profiles that the week's boards show (nick, hero, level, kept
// per week in one hash). The account's record, role:{<account>}, is in the account's own slot and
// holds the account's existence, channel and latest profile. An update is therefore two scripts, each
// atomic on its slot: the account's (it exists? then its latest profile) and the week's (boards,
// week's profile, standing); on one Redis they run as one script. The week's script stores nothing for an
// account it has not seen that week until the account's script said the account exists, and the update is
// acknowledged only after the week's script ran, so a server killed between the two loses nothing
// acknowledged: the account's script alone rewrites a profile the client sends again.

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/RankingStore.h"
#include "server/RedisRouter.h"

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
    using Reply = RedisRouter::Reply;
    using Command = RedisRouter::Command;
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

    // A script with its keys (all in one slot) and arguments.
    struct ScriptCall {
        const Script* script;
        std::vector<std::string> keys;
        std::vector<std::string> arguments;
    };

    // Runs one command on the node of `key` (binary safe); null on any failure.
    Reply command(const std::string& key, const std::vector<std::string>& arguments);
    // Runs scripts by their hashes, in one round trip per node; a node that no longer has one (a
    // restart, SCRIPT FLUSH, a node that never ran it) gets it in full, which also stores it there.
    std::vector<Reply> runScripts(const std::vector<ScriptCall>& calls);
    Reply runScript(const ScriptCall& call);
    // Moves the boards of a single Redis written before the weeks had their own slot to the week's
    // keys, a board at a time, each atomically, so that a server stopped halfway goes on next start.
    bool migrateOldBoards();
    std::shared_ptr<const HeldTop> heldTop(int week, int board);
    TopRows keepTop(int week, int board, std::string version, const redisReply* rows);

    RedisRouter router_;
    Script account_;
    Script update_;
    Script singleUpdate_;
    Script top_;
    Script migrate_;
    // A board's version starts above this when its key is made, so that versions of a board that was
    // lost (a flushed Redis) are not taken for the ones held here.
    std::string versionBase_;
    std::mutex topMutex_;
    std::array<std::shared_ptr<const HeldTop>, 2> tops_;
};

}  // namespace ranking
