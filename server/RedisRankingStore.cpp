#include "server/RedisRankingStore.h"

#include <hiredis/hiredis.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "server/RankAwards.h"

namespace ranking {

namespace {

// A board's sorted-set score packs the value above the arrival order: value * 2^22 plus the number of
// arrivals still to come, so that a higher score is a higher value or the same value reached earlier.
// Both fit the 53 exact bits of Redis's double scores. After 2^22 - 1 raises in one week equal values
// fall back to Redis's own order of members.
constexpr double kOrderSpan = 4194304.0;  // 2^22

// Raises the account's value when the reported one is higher, atomically.
const char* const kRaiseScript =
    "local cur = redis.call('ZSCORE', KEYS[1], ARGV[1]) "
    "local value = tonumber(ARGV[2]) "
    "if cur and math.floor(tonumber(cur) / 4194304) >= value then return 0 end "
    "local seq = redis.call('INCR', KEYS[2]) "
    "if seq > 4194303 then seq = 4194303 end "
    "redis.call('ZADD', KEYS[1], value * 4194304 + (4194303 - seq), ARGV[1]) "
    "return 1";

std::string roleKey(const std::string& account) {
    return "role:{" + account + "}";
}
std::string boardTag(int week, int board) {
    return "{w" + std::to_string(week) + ":" + std::to_string(board) + "}";
}
std::string boardKey(int week, int board) {
    return "board:" + boardTag(week, board);
}
std::string orderKey(int week, int board) {
    return "order:" + boardTag(week, board);
}
std::string settledKey(int week) {
    return "settled:{w" + std::to_string(week) + "}";
}

int valueOfScore(const char* score) {
    return static_cast<int>(std::floor(std::strtod(score, nullptr) / kOrderSpan));
}
std::string scoreFloor(int value) {
    return std::to_string(static_cast<long long>(value) * 4194304LL);
}

bool isText(const redisReply* reply) {
    return reply && (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS);
}
std::string textOf(const redisReply* reply) {
    return isText(reply) ? std::string(reply->str, reply->len) : std::string();
}
long long integerOf(const redisReply* reply) {
    return reply && reply->type == REDIS_REPLY_INTEGER ? reply->integer : 0;
}
bool isError(const redisReply* reply) {
    return !reply || reply->type == REDIS_REPLY_ERROR;
}

nlohmann::json rowsToJson(const std::vector<RankRow>& rows) {
    nlohmann::json out = nlohmann::json::array();
    for (const RankRow& row : rows)
        out.push_back({{"account", row.account},
                       {"nick", row.nick},
                       {"roleid", row.roleid},
                       {"level", row.level},
                       {"value", row.value}});
    return out;
}

}  // namespace

void RedisRankingStore::ReplyDeleter::operator()(redisReply* reply) const {
    freeReplyObject(reply);
}

// A connection borrowed from the pool for one operation. A broken one is dropped and replaced.
class RedisRankingStore::Lease {
public:
    explicit Lease(RedisRankingStore& store) : store_(store), context_(store.acquire()) {}
    ~Lease() { store_.giveBack(context_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    redisContext* get() const { return context_; }

private:
    RedisRankingStore& store_;
    redisContext* context_;
};

RedisRankingStore::RedisRankingStore(std::string host, int port, int connections)
    : host_(std::move(host)), port_(port), connectionCount_(connections < 1 ? 1 : connections) {}

RedisRankingStore::~RedisRankingStore() {
    for (redisContext* context : idle_) redisFree(context);
}

redisContext* RedisRankingStore::connect() const {
    const timeval timeout{2, 0};
    redisContext* context = redisConnectWithTimeout(host_.c_str(), port_, timeout);
    if (context && !context->err) {
        redisSetTimeout(context, timeout);
        return context;
    }
    std::fprintf(stderr, "ranking-server: cannot reach Redis at %s:%d: %s\n", host_.c_str(), port_,
                 context ? context->errstr : "out of memory");
    if (context) redisFree(context);
    return nullptr;
}

bool RedisRankingStore::open() {
    std::vector<redisContext*> opened;
    for (int i = 0; i < connectionCount_; ++i) {
        redisContext* context = connect();
        if (!context) {
            for (redisContext* c : opened) redisFree(c);
            return false;
        }
        opened.push_back(context);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    idle_ = std::move(opened);
    return true;
}

// A slot whose connection broke holds null and reconnects when it is next borrowed, so a restarted
// Redis is picked up again without restarting the server.
redisContext* RedisRankingStore::acquire() {
    redisContext* context = nullptr;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        returned_.wait(lock, [this] { return !idle_.empty(); });
        context = idle_.back();
        idle_.pop_back();
    }
    return context ? context : connect();
}

void RedisRankingStore::giveBack(redisContext* context) {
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

std::vector<RedisRankingStore::Reply> RedisRankingStore::pipeline(
    const std::vector<std::vector<std::string>>& commands) {
    std::vector<Reply> replies;
    Lease lease(*this);
    if (!lease.get()) return replies;
    for (const auto& arguments : commands) {
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        for (const std::string& argument : arguments) {
            argv.push_back(argument.data());
            lengths.push_back(argument.size());
        }
        redisAppendCommandArgv(lease.get(), static_cast<int>(argv.size()), argv.data(), lengths.data());
    }
    for (size_t i = 0; i < commands.size(); ++i) {
        void* reply = nullptr;
        if (redisGetReply(lease.get(), &reply) != REDIS_OK) {
            std::fprintf(stderr, "ranking-server: Redis error: %s\n", lease.get()->errstr);
            replies.clear();
            return replies;
        }
        replies.emplace_back(static_cast<redisReply*>(reply));
    }
    return replies;
}

RedisRankingStore::Reply RedisRankingStore::command(const std::vector<std::string>& arguments) {
    std::vector<Reply> replies = pipeline({arguments});
    if (replies.empty()) return nullptr;
    if (replies[0]->type == REDIS_REPLY_ERROR)
        std::fprintf(stderr, "ranking-server: Redis error: %s\n", replies[0]->str);
    return std::move(replies[0]);
}

bool RedisRankingStore::hasAccount(const std::string& account) {
    return integerOf(command({"EXISTS", roleKey(account)}).get()) == 1;
}

bool RedisRankingStore::createAccount(const std::string& account) {
    return integerOf(command({"HSETNX", roleKey(account), "nick", ""}).get()) == 1;
}

bool RedisRankingStore::updateRole(int week, const RoleUpdate& update) {
    if (!hasAccount(update.account)) return false;
    std::vector<std::vector<std::string>> commands = {
        {"HSET", roleKey(update.account), "chnlid", update.chnlid, "nick", update.nick, "roleid",
         std::to_string(update.roleid), "level", std::to_string(update.level)}};
    const std::pair<int, int> values[] = {{kScoreBoard, update.run}, {kFortuneBoard, update.diamond}};
    for (const auto& [board, value] : values)
        if (value > 0)
            commands.push_back({"EVAL", kRaiseScript, "2", boardKey(week, board), orderKey(week, board),
                                update.account, std::to_string(value)});
    std::vector<Reply> replies = pipeline(commands);
    if (replies.size() != commands.size()) return false;
    for (const Reply& reply : replies)
        if (isError(reply.get())) return false;
    return true;
}

RankRow RedisRankingStore::standing(int week, int board, const std::string& account) {
    RankRow row;
    row.node = board;
    row.account = account;
    std::vector<Reply> replies = pipeline({{"HMGET", roleKey(account), "nick", "roleid", "level"},
                                           {"ZREVRANK", boardKey(week, board), account},
                                           {"ZSCORE", boardKey(week, board), account}});
    if (replies.size() != 3) return row;
    const redisReply* profile = replies[0].get();
    if (profile->type == REDIS_REPLY_ARRAY && profile->elements == 3) {
        row.nick = textOf(profile->element[0]);
        row.roleid = std::atoi(textOf(profile->element[1]).c_str());
        row.level = std::atoi(textOf(profile->element[2]).c_str());
    }
    if (replies[1]->type == REDIS_REPLY_INTEGER && isText(replies[2].get())) {
        row.index = static_cast<int>(replies[1]->integer) + 1;
        row.value = valueOfScore(replies[2]->str);
    }
    return row;
}

bool RedisRankingStore::fillProfiles(std::vector<RankRow>& rows) {
    std::vector<std::vector<std::string>> commands;
    commands.reserve(rows.size());
    for (const RankRow& row : rows)
        commands.push_back({"HMGET", roleKey(row.account), "nick", "roleid", "level"});
    std::vector<Reply> replies = pipeline(commands);
    if (replies.size() != rows.size()) return false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const redisReply* profile = replies[i].get();
        if (profile->type != REDIS_REPLY_ARRAY || profile->elements != 3) continue;
        rows[i].nick = textOf(profile->element[0]);
        rows[i].roleid = std::atoi(textOf(profile->element[1]).c_str());
        rows[i].level = std::atoi(textOf(profile->element[2]).c_str());
    }
    return true;
}

std::vector<RankRow> RedisRankingStore::top(int week, int board, int count) {
    std::vector<RankRow> rows;
    if (count <= 0) return rows;
    Reply range = command({"ZREVRANGE", boardKey(week, board), "0", std::to_string(count - 1), "WITHSCORES"});
    if (!range || range->type != REDIS_REPLY_ARRAY) return rows;
    for (size_t i = 0; i + 1 < range->elements; i += 2) {
        RankRow row;
        row.node = board;
        row.index = static_cast<int>(rows.size()) + 1;
        row.account = textOf(range->element[i]);
        row.value = valueOfScore(textOf(range->element[i + 1]).c_str());
        rows.push_back(std::move(row));
    }
    if (!fillProfiles(rows)) rows.clear();
    return rows;
}

int RedisRankingStore::placeFor(int week, int board, int value, const std::string& account) {
    std::vector<Reply> replies = pipeline({{"ZCOUNT", boardKey(week, board), scoreFloor(value), "+inf"},
                                           {"ZSCORE", boardKey(week, board), account}});
    if (replies.size() != 2 || replies[0]->type != REDIS_REPLY_INTEGER) return 0;
    long long ahead = replies[0]->integer;
    if (isText(replies[1].get()) && valueOfScore(replies[1]->str) >= value) --ahead;
    return static_cast<int>(ahead) + 1;
}

// The frozen result is written with NX, so whichever request settles first decides it for good.
bool RedisRankingStore::settle(int week) {
    if (integerOf(command({"EXISTS", settledKey(week)}).get()) == 1) return true;
    nlohmann::json boards = nlohmann::json::object();
    for (int board : {kScoreBoard, kFortuneBoard})
        boards[std::to_string(board)] = rowsToJson(top(week, board, kTopPlaces));
    Reply stored = command({"SET", settledKey(week),
                            boards.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "NX"});
    return stored && !isError(stored.get());
}

std::vector<RankRow> RedisRankingStore::settledTop(int week, int board) {
    std::vector<RankRow> rows;
    Reply stored = command({"GET", settledKey(week)});
    const nlohmann::json boards = nlohmann::json::parse(textOf(stored.get()), nullptr, false);
    if (!boards.is_object() || !boards.contains(std::to_string(board))) return rows;
    for (const nlohmann::json& item : boards[std::to_string(board)]) {
        if (!item.is_object()) continue;
        RankRow row;
        row.node = board;
        row.index = static_cast<int>(rows.size()) + 1;
        row.account = item.value("account", "");
        row.nick = item.value("nick", "");
        row.roleid = item.value("roleid", 0);
        row.level = item.value("level", 0);
        row.value = item.value("value", 0);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace ranking
