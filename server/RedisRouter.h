#pragma once
// Sends commands to the Redis server that holds their keys: one Redis, or any node of a Redis Cluster.
// hiredis does not route, so the router reads which node serves each hash slot (CLUSTER SLOTS) and
// follows the cluster's redirects itself: MOVED (the slot has a new owner: the router reads the slots
// again) and ASK (the slot is being moved and this key is already on the new node: ASKING, then the
// command, there, once), and waits out TRYAGAIN (a script's keys half moved). A command is redirected
// a few times at most and waits a second at most before it counts as failed, so a cluster that keeps
// pointing elsewhere cannot hold a request thread. On one Redis nothing of this
// costs a round trip: every slot is that server's and its replies never redirect.

#include <hiredis/hiredis.h>

#include <array>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ranking {

class RedisRouter {
public:
    struct ReplyDeleter {
        void operator()(redisReply* reply) const { freeReplyObject(reply); }
    };
    using Reply = std::unique_ptr<redisReply, ReplyDeleter>;
    // A command and the key that decides its slot (every key of one command shares that slot).
    struct Command {
        std::string key;
        std::vector<std::string> arguments;
    };

    static constexpr int kSlots = 16384;
    // The redirects one command may follow; a slot moved during a request costs at most two.
    static constexpr int kMaxRedirects = 5;
    // While a slot moves, a command over several of its keys waits until they have all moved: at most
    // this many waits of this long (a board of 100,000 players moves in well under that).
    static constexpr int kMaxWaits = 100;
    static constexpr int kWaitMilliseconds = 10;

    // `connections` is the pool size of each node.
    RedisRouter(std::string host, int port, int connections);
    ~RedisRouter();
    RedisRouter(const RedisRouter&) = delete;
    RedisRouter& operator=(const RedisRouter&) = delete;

    // Connects to the given server and, when it is a cluster node, reads the cluster's slots.
    bool open();
    bool clustered() const { return clustered_; }
    // The replies in the order of the commands, or none when a command got no usable answer (a lost
    // connection, too many redirects). Commands for one node go in one pipeline.
    std::vector<Reply> run(const std::vector<Command>& commands);
    // One command to the server given at start, whatever its slot (PING, SCRIPT LOAD, SCAN).
    Reply atSeed(const std::vector<std::string>& arguments);

    // The hash slot of a key: CRC16 of its hash tag (the text inside the first {...}) or of the key.
    static int slotOf(const std::string& key);

private:
    class Node;
    using SlotMap = std::array<Node*, kSlots>;

    Node* node(const std::string& host, int port);
    Node* nodeOf(const std::string& key);
    // Reads the slots from any node that answers; false when none did.
    bool refreshSlots();
    bool readSlots(Node& from);
    // Sends one node's share of the commands; false when its connection failed.
    bool send(Node& node, const std::vector<Command>& commands, const std::vector<size_t>& indices,
              const std::vector<char>& asking, std::vector<Reply>& replies);
    // The node a MOVED or ASK error names ("MOVED 3999 127.0.0.1:6381"), null when it names none.
    Node* redirectTarget(const redisReply& error);

    std::string host_;
    int port_;
    int connections_;
    bool clustered_ = false;
    Node* seed_ = nullptr;
    std::mutex nodesMutex_;
    std::map<std::string, std::unique_ptr<Node>> nodes_;
    std::mutex slotsMutex_;
    std::shared_ptr<const SlotMap> slots_;
};

}  // namespace ranking
