/*
 * Keeps a pool of hiredis connections for each node and a map from hash slot to node, and uses
 * both to run batches of commands. open() has to succeed before run() or atSeed(), since it sets
 * the seed node and decides whether the slot map is used; other threads read both settings without
 * a lock. run() picks a node for each command, sends each node its share through send(), then
 * reads the error replies to decide what goes round again. Nodes stay until the router is
 * destroyed, which is why plain Node pointers can be kept.
 */
#include "server/RedisRouter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace ranking {

namespace {

// Null and non-error replies give false, so run() can pass any reply through.
bool isErrorPrefixed(const redisReply* reply, const char* prefix) {
    return reply && reply->type == REDIS_REPLY_ERROR &&
           std::strncmp(reply->str, prefix, std::strlen(prefix)) == 0;
}

// A nil reply gives an empty string too, which readSlots() takes to mean the node it asked.
std::string textOf(const redisReply* reply) {
    return reply && (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS)
               ? std::string(reply->str, reply->len)
               : std::string();
}

}  // namespace

// One node's connections. A null entry is a connection not made yet or broken: it is made again when
// next borrowed, so a restarted node is picked up without restarting the server.
class RedisRouter::Node {
public:
    Node(std::string host, int port, int connections)
        : host_(std::move(host)), port_(port), idle_(static_cast<size_t>(connections), nullptr) {}
    // Frees only the connections lying in the pool, so each borrowed one must be back before the
    // node goes. redisFree ignores null entries.
    ~Node() {
        for (redisContext* context : idle_) redisFree(context);
    }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& host() const { return host_; }

    // Makes every connection now; false when one could not be made.
    bool connectAll() {
        std::lock_guard<std::mutex> lock(mutex_);
        for (redisContext*& context : idle_) {
            if (!context) context = connect();
            if (!context) return false;
        }
        return true;
    }

    // Blocks while all entries are borrowed. When connecting fails it returns null, but an entry
    // has still left the pool, so the caller owes a giveBack() even then.
    redisContext* acquire() {
        redisContext* context = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            returned_.wait(lock, [this] { return !idle_.empty(); });
            context = idle_.back();
            idle_.pop_back();
        }
        // Connecting can take up to two seconds, so it happens after the lock is released and
        // other threads can go on borrowing and returning.
        return context ? context : connect();
    }

    // A broken context is swapped for null, not dropped, so idle and borrowed entries together
    // stay equal to the pool size. Otherwise each failure would shrink the pool until acquire()
    // waited forever.
    void giveBack(redisContext* context) {
        if (context && context->err) {
            redisFree(context);
            context = nullptr;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            idle_.push_back(context);
        }
        returned_.notify_one();
    }

private:
    redisContext* connect() const {
        const timeval timeout{2, 0};
        redisContext* context = redisConnectWithTimeout(host_.c_str(), port_, timeout);
        if (context && !context->err) {
            // The timeout given above covers connecting; this one covers later reads and writes,
            // so a node that hangs fails the request instead of holding its thread.
            redisSetTimeout(context, timeout);
            return context;
        }
        std::fprintf(stderr, "ranking-server: cannot reach Redis at %s:%d: %s\n", host_.c_str(), port_,
                     context ? context->errstr : "out of memory");
        if (context) redisFree(context);
        return nullptr;
    }

    std::string host_;
    int port_;
    std::vector<redisContext*> idle_;
    std::mutex mutex_;
    std::condition_variable returned_;
};

// At least one connection, because acquire() would never return on an empty pool.
RedisRouter::RedisRouter(std::string host, int port, int connections)
    : host_(std::move(host)), port_(port), connections_(connections < 1 ? 1 : connections) {}

// Defined here, where Node is a complete type, as destroying the unique_ptr entries of nodes_
// requires.
RedisRouter::~RedisRouter() = default;

// For "{ab}x" open is 0 and close is 3, so only "ab" is hashed (start 1, length 2) and the key
// shares a slot with "{ab}y". An empty tag, as in "{}x", or a brace never closed leaves the whole
// key to be hashed.
int RedisRouter::slotOf(const std::string& key) {
    size_t start = 0;
    size_t length = key.size();
    const size_t open = key.find('{');
    if (open != std::string::npos) {
        const size_t close = key.find('}', open + 1);
        if (close != std::string::npos && close > open + 1) {
            start = open + 1;
            length = close - start;
        }
    }
    // CRC16-CCITT (XModem), as Redis Cluster computes it.
    unsigned crc = 0;
    for (size_t i = start; i < start + length; ++i) {
        crc ^= static_cast<unsigned>(static_cast<unsigned char>(key[i])) << 8;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) : (crc << 1);
        crc &= 0xffff;
    }
    return static_cast<int>(crc % kSlots);
}

// Nodes are told apart by the text "host:port", so one server reached under two names gets two
// pools. Creating a node opens no connection, which keeps the time under the lock short.
RedisRouter::Node* RedisRouter::node(const std::string& host, int port) {
    const std::string address = host + ":" + std::to_string(port);
    std::lock_guard<std::mutex> lock(nodesMutex_);
    std::unique_ptr<Node>& entry = nodes_[address];
    if (!entry) entry = std::make_unique<Node>(host, port, connections_);
    return entry.get();
}

bool RedisRouter::open() {
    seed_ = node(host_, port_);
    if (!seed_->connectAll()) return false;
    // Asked here first to tell an error reply (no cluster) from no reply at all; readSlots()
    // returns false for both.
    const Reply slots = atSeed({"CLUSTER", "SLOTS"});
    if (!slots) return false;
    // A server without cluster support answers an error: it holds every slot.
    clustered_ = slots->type == REDIS_REPLY_ARRAY;
    if (!clustered_) return true;
    return readSlots(*seed_);
}

// Fills a new map and swaps it in at the end, so a failed read leaves the old map in use and
// nodeOf() never sees one half filled.
bool RedisRouter::readSlots(Node& from) {
    redisContext* context = from.acquire();
    Reply reply(context ? static_cast<redisReply*>(redisCommand(context, "CLUSTER SLOTS")) : nullptr);
    from.giveBack(context);
    if (!reply || reply->type != REDIS_REPLY_ARRAY) return false;
    auto map = std::make_shared<SlotMap>();
    map->fill(nullptr);
    // Each entry: first slot, last slot, then the master [host, port, id, ...] and its replicas.
    for (size_t i = 0; i < reply->elements; ++i) {
        const redisReply* range = reply->element[i];
        if (range->type != REDIS_REPLY_ARRAY || range->elements < 3) continue;
        const redisReply* master = range->element[2];
        // An entry of another shape is skipped: its slots stay null and nodeOf() sends them to the
        // seed.
        if (range->element[0]->type != REDIS_REPLY_INTEGER ||
            range->element[1]->type != REDIS_REPLY_INTEGER || master->type != REDIS_REPLY_ARRAY ||
            master->elements < 2 || master->element[1]->type != REDIS_REPLY_INTEGER)
            continue;
        // An empty host means the node answering: the one we asked.
        std::string host = textOf(master->element[0]);
        if (host.empty() || host == "?") host = from.host();
        Node* owner = node(host, static_cast<int>(master->element[1]->integer));
        const long long first = range->element[0]->integer;
        const long long last = range->element[1]->integer;
        // The bounds come from the server, so they are clipped to the array: a range of 16380 to
        // 20000 fills 16380 to 16383.
        for (long long slot = first; slot <= last && slot < kSlots; ++slot)
            if (slot >= 0) (*map)[static_cast<size_t>(slot)] = owner;
    }
    std::lock_guard<std::mutex> lock(slotsMutex_);
    slots_ = std::move(map);
    return true;
}

bool RedisRouter::refreshSlots() {
    if (readSlots(*seed_)) return true;
    // The pointers are copied out because readSlots() calls node(), which locks nodesMutex_
    // itself; holding that lock over the loop below would deadlock.
    std::vector<Node*> known;
    {
        std::lock_guard<std::mutex> lock(nodesMutex_);
        for (const auto& entry : nodes_) known.push_back(entry.second.get());
    }
    for (Node* other : known)
        if (other != seed_ && readSlots(*other)) return true;
    std::fprintf(stderr, "ranking-server: no Redis Cluster node answered CLUSTER SLOTS\n");
    return false;
}

RedisRouter::Node* RedisRouter::nodeOf(const std::string& key) {
    if (!clustered_) return seed_;
    // The copied pointer keeps this map alive while it is read, even if readSlots() replaces
    // slots_ meanwhile.
    std::shared_ptr<const SlotMap> map;
    {
        std::lock_guard<std::mutex> lock(slotsMutex_);
        map = slots_;
    }
    Node* owner = map ? (*map)[static_cast<size_t>(slotOf(key))] : nullptr;
    // A slot no node claimed yet: the seed redirects us if another node has it.
    return owner ? owner : seed_;
}

RedisRouter::Node* RedisRouter::redirectTarget(const redisReply& error) {
    const std::string text(error.str, error.len);
    const size_t space = text.rfind(' ');
    const size_t colon = text.rfind(':');
    if (space == std::string::npos || colon == std::string::npos || colon < space) return nullptr;
    const int port = std::atoi(text.c_str() + colon + 1);
    if (port <= 0) return nullptr;
    return node(text.substr(space + 1, colon - space - 1), port);
}

bool RedisRouter::send(Node& node, const std::vector<Command>& commands, const std::vector<size_t>& indices,
                       const std::vector<char>& asking, std::vector<Reply>& replies) {
    redisContext* context = node.acquire();
    if (!context) {
        node.giveBack(context);
        return false;
    }
    // Commands are only queued here; hiredis writes them out when the first reply is asked for, so
    // the share costs one round trip. ASKING holds for just the next command, so it is queued
    // again before each one that needs it.
    for (size_t index : indices) {
        if (asking[index]) redisAppendCommand(context, "ASKING");
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        for (const std::string& argument : commands[index].arguments) {
            argv.push_back(argument.data());
            lengths.push_back(argument.size());
        }
        redisAppendCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data());
    }
    bool ok = true;
    for (size_t index : indices) {
        // A command sent after ASKING has two replies to read. The first is stored and then
        // replaced by the command's own, which keeps replies matched to commands.
        for (int part = asking[index] ? 0 : 1; part < 2 && ok; ++part) {
            void* reply = nullptr;
            if (redisGetReply(context, &reply) != REDIS_OK) {
                std::fprintf(stderr, "ranking-server: Redis error: %s\n", context->errstr);
                ok = false;
                break;
            }
            replies[index].reset(static_cast<redisReply*>(reply));
        }
    }
    // After a failed read err is set, so giveBack() discards the connection and no unread reply
    // can reach a later borrower.
    node.giveBack(context);
    return ok;
}

std::vector<RedisRouter::Reply> RedisRouter::run(const std::vector<Command>& commands) {
    std::vector<Reply> replies(commands.size());
    std::vector<Node*> targets;
    targets.reserve(commands.size());
    for (const Command& command : commands) targets.push_back(nodeOf(command.key));
    // Marks the commands to be sent with ASKING. It is kept by index, like targets and replies, so
    // a command keeps its place through every round.
    std::vector<char> asking(commands.size(), 0);
    std::vector<size_t> pending(commands.size());
    for (size_t i = 0; i < pending.size(); ++i) pending[i] = i;
    int redirects = 0;
    int waits = 0;
    while (!pending.empty()) {
        // Each node's commands in one pipeline, the nodes in the order their first command came.
        std::vector<size_t> left = pending;
        while (!left.empty()) {
            Node* target = targets[left.front()];
            std::vector<size_t> share, rest;
            // With targets A, B, A, C the shares are {0, 2}, {1} and {3}: order is kept within a
            // node, but not between nodes.
            for (size_t index : left) (targets[index] == target ? share : rest).push_back(index);
            if (!send(*target, commands, share, asking, replies)) {
                // A node that stopped answering may have been replaced by its replica.
                if (clustered_) refreshSlots();
                // The failed share is not sent again, since a lost reply does not show whether its
                // commands ran. Commands answered earlier in this call may already have taken
                // effect.
                return std::vector<Reply>();
            }
            left = std::move(rest);
        }
        std::vector<size_t> again;
        bool moved = false;
        bool redirected = false;
        bool wait = false;
        for (size_t index : pending) {
            const redisReply* reply = replies[index].get();
            // TRYAGAIN: a command over several keys of a slot that is moving while only some of its
            // keys have moved; once they all have, the slot's old node sends it on (ASK).
            if (isErrorPrefixed(reply, "TRYAGAIN")) {
                wait = true;
                again.push_back(index);
                continue;
            }
            const bool isMoved = isErrorPrefixed(reply, "MOVED ");
            if (!isMoved && !isErrorPrefixed(reply, "ASK ")) continue;
            Node* next = redirectTarget(*reply);
            // An error that names no node is not retried; it stays in replies for the caller to
            // see.
            if (!next) continue;
            targets[index] = next;
            asking[index] = isMoved ? 0 : 1;
            moved = moved || isMoved;
            redirected = true;
            again.push_back(index);
        }
        // The counters go up once per round, however many commands were affected. The sixth round
        // with a redirect gives up, as does the 101st with a wait, after about a second of
        // sleeping.
        if ((redirected && ++redirects > kMaxRedirects) || (wait && ++waits > kMaxWaits)) {
            std::fprintf(
                stderr, "ranking-server: Redis Cluster kept redirecting a command (%d redirects, %d waits)\n",
                redirects, waits);
            return std::vector<Reply>();
        }
        // The retries already have their targets; the new map serves later calls. ASK alone does
        // not cause a reading, because the slot still belongs to its old node.
        if (moved) refreshSlots();
        if (wait) std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMilliseconds));
        pending = std::move(again);
    }
    return replies;
}

RedisRouter::Reply RedisRouter::atSeed(const std::vector<std::string>& arguments) {
    std::vector<Reply> replies(1);
    if (!send(*seed_, {Command{std::string(), arguments}}, {0}, {0}, replies)) return nullptr;
    return std::move(replies[0]);
}

}  // namespace ranking
