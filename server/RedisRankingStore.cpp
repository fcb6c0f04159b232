/*
 * Keeps profiles, weekly boards and settled weeks in Redis, reached through a fixed number of
 * pooled connections. Operations build their commands as argument lists and pass them through
 * pipeline, which borrows a connection for the whole exchange; updates and top lists run as Lua
 * scripts through runScript. An update sends the board versions held in this process, and the rows
 * it answers come either from the reply or from the held copy. open must succeed first, because it
 * fills the pool the other operations borrow from. Settling a week writes both boards as one JSON
 * text, which settledTop reads back.
 */
#include "server/RedisRankingStore.h"

#include <hiredis/hiredis.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>

#include "server/RankAwards.h"

namespace ranking {

namespace {

// A board's sorted-set score packs the value above the arrival order: value * 2^22 plus the number of
// arrivals still to come, so that a higher score is a higher value or the same value reached earlier.
// Both fit the 53 exact bits of Redis's double scores. After 2^22 - 1 raises in one week equal values
// fall back to Redis's own order of members.
constexpr double kOrderSpan = 4194304.0;  // 2^22

// The first rows of a board with the profiles they show: account, score, nick, roleid, level.
const char* const kTopRowsLua =
    "local function topRows(board, count) "
    "local range = redis.call('ZREVRANGE', board, 0, count - 1, 'WITHSCORES') "
    "local rows = {} "
    "for i = 1, #range, 2 do "
    "local p = redis.call('HMGET', 'role:{' .. range[i] .. '}', 'nick', 'roleid', 'level') "
    "rows[#rows + 1] = {range[i], range[i + 1], p[1], p[2], p[3]} "
    "end "
    "return rows "
    "end ";

// KEYS: the board. ARGV: the number of rows.
const std::string kTopScript = std::string(kTopRowsLua) + "return topRows(KEYS[1], tonumber(ARGV[1]))";

// One update, atomically. KEYS: the account's profile, then board, arrival counter and version of the
// score board and of the fortune board. ARGV: account, chnlid, nick, roleid, level, run, diamond, the
// versions of both boards held by the caller, the number of first rows, the base of a new version.
// Answers 0 for an unknown account, else 1 and for each board: place - 1 (-1 when not ranked), score,
// version, and the first rows when the version is not the one held (0 otherwise). A board's version
// moves when its first rows change: a raise that ends among them, or a new profile of a player among
// them.
const std::string kUpdateScript =
    std::string(kTopRowsLua) +
    "local function raise(board, order, account, value) "
    "if value <= 0 then return false end "
    "local cur = redis.call('ZSCORE', board, account) "
    "if cur and math.floor(tonumber(cur) / 4194304) >= value then return false end "
    "local seq = redis.call('INCR', order) "
    "if seq > 4194303 then seq = 4194303 end "
    "redis.call('ZADD', board, value * 4194304 + (4194303 - seq), account) "
    "return true "
    "end "
    "if redis.call('EXISTS', KEYS[1]) == 0 then return 0 end "
    "local account = ARGV[1] "
    "local old = redis.call('HMGET', KEYS[1], 'nick', 'roleid', 'level') "
    "local changed = old[1] ~= ARGV[3] or old[2] ~= ARGV[4] or old[3] ~= ARGV[5] "
    "redis.call('HSET', KEYS[1], 'chnlid', ARGV[2], 'nick', ARGV[3], 'roleid', ARGV[4], 'level', ARGV[5]) "
    "local count = tonumber(ARGV[10]) "
    "local out = {1} "
    "for b = 0, 1 do "
    "local board, version = KEYS[2 + 3 * b], KEYS[4 + 3 * b] "
    "local raised = raise(board, KEYS[3 + 3 * b], account, tonumber(ARGV[6 + b])) "
    "local rank = redis.call('ZREVRANK', board, account) "
    "if rank and rank < count and (raised or changed) and redis.call('INCR', version) == 1 then "
    "redis.call('INCRBY', version, ARGV[11]) "
    "end "
    "local held = redis.call('GET', version) or '' "
    "out[#out + 1] = rank or -1 "
    "out[#out + 1] = rank and redis.call('ZSCORE', board, account) or '' "
    "out[#out + 1] = held "
    "if held == ARGV[8 + b] then out[#out + 1] = 0 else out[#out + 1] = topRows(board, count) end "
    "end "
    "return out";

// Held by no server: sent when nothing is held, so that Redis answers the rows.
const char* const kNoVersion = "none";

// The Lua function topRows builds this same key from the account names it finds on a board, so the
// two spellings must change together.
std::string roleKey(const std::string& account) {
    return "role:{" + account + "}";
}
// Week 12 and board 1001 give "{w12:1001}", which the board, its arrival counter and its version
// share. As the week is part of the name, a new week begins with an empty board and no reset is
// needed.
std::string boardTag(int week, int board) {
    return "{w" + std::to_string(week) + ":" + std::to_string(board) + "}";
}
std::string boardKey(int week, int board) {
    return "board:" + boardTag(week, board);
}
std::string orderKey(int week, int board) {
    return "order:" + boardTag(week, board);
}
std::string versionKey(int week, int board) {
    return "version:" + boardTag(week, board);
}
// One key holds both boards of the week, so a single SET freezes them together.
std::string settledKey(int week) {
    return "settled:{w" + std::to_string(week) + "}";
}

// Undoes the packing. The first account to reach 5 in a week has score 5 * 4194304 + 4194302 =
// 25165822, and the next one 25165821, so it ranks behind; both divide to just under 6 and floor
// to 5.
int valueOfScore(const char* score) {
    return static_cast<int>(std::floor(std::strtod(score, nullptr) / kOrderSpan));
}
// The lowest score a value can have, whatever its arrival order. The product is formed in 64 bits
// because from value 512 on it no longer fits a 32-bit int.
std::string scoreFloor(int value) {
    return std::to_string(static_cast<long long>(value) * 4194304LL);
}

// A missing key or field comes back as a nil reply, which is not text, so textOf turns it into an
// empty string.
bool isText(const redisReply* reply) {
    return reply && (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS);
}
std::string textOf(const redisReply* reply) {
    return isText(reply) ? std::string(reply->str, reply->len) : std::string();
}
// A failed command counts as 0 here, so callers that compare with 1 take a storage failure for
// "no".
long long integerOf(const redisReply* reply) {
    return reply && reply->type == REDIS_REPLY_INTEGER ? reply->integer : 0;
}
bool isError(const redisReply* reply) {
    return !reply || reply->type == REDIS_REPLY_ERROR;
}

// Place and board number are not written: the position in the array is the place, and settle files
// each array under its board. settledTop reads these same field names.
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

// The rows of a top list as the scripts answer them.
std::vector<RankRow> rowsOfReply(int board, const redisReply* reply) {
    std::vector<RankRow> rows;
    if (!reply || reply->type != REDIS_REPLY_ARRAY) return rows;
    for (size_t i = 0; i < reply->elements; ++i) {
        const redisReply* item = reply->element[i];
        // A profile field that is missing arrives as nil but still counts as an element, so such a
        // row has its five items and shows an empty nick and zeros.
        if (item->type != REDIS_REPLY_ARRAY || item->elements != 5) continue;
        RankRow row;
        row.node = board;
        // Places count the rows accepted so far, so a skipped item leaves no gap.
        row.index = static_cast<int>(rows.size()) + 1;
        row.account = textOf(item->element[0]);
        row.value = valueOfScore(textOf(item->element[1]).c_str());
        row.nick = textOf(item->element[2]);
        row.roleid = std::atoi(textOf(item->element[3]).c_str());
        row.level = std::atoi(textOf(item->element[4]).c_str());
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

void RedisRankingStore::ReplyDeleter::operator()(redisReply* reply) const {
    freeReplyObject(reply);
}

// A connection borrowed from the pool for one operation. A broken one is dropped and replaced.
class RedisRankingStore::Lease {
public:
    // get() is null when the connection could not be made; the slot is still returned to the pool.
    // Don't take a second lease while holding one: with a single connection the thread would wait
    // for itself.
    explicit Lease(RedisRankingStore& store) : store_(store), context_(store.acquire()) {}
    ~Lease() { store_.giveBack(context_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    redisContext* get() const { return context_; }

private:
    RedisRankingStore& store_;
    redisContext* context_;
};

// Nothing connects until open. At least one connection is kept, since acquire would otherwise wait
// forever. The random version base takes effect when a version key is first made: with base 700
// the script's INCR gives 1 and INCRBY makes it 701, then later changes give 702, 703.
RedisRankingStore::RedisRankingStore(std::string host, int port, int connections)
    : host_(std::move(host)),
      port_(port),
      connectionCount_(connections < 1 ? 1 : connections),
      update_{kUpdateScript, std::string()},
      top_{kTopScript, std::string()},
      versionBase_(std::to_string(std::random_device()() >> 1)) {}

// Frees the idle connections only, so no operation may still be running. Null slots are fine, as
// redisFree ignores null.
RedisRankingStore::~RedisRankingStore() {
    for (redisContext* context : idle_) redisFree(context);
}

// The two seconds bound the connecting and, through redisSetTimeout, each later read or write, so
// a silent Redis cannot hold a request thread for good.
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
            // Either the whole pool is opened or nothing is kept.
            for (redisContext* c : opened) redisFree(c);
            return false;
        }
        opened.push_back(context);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        idle_ = std::move(opened);
    }
    // The scripts are loaded through the pool itself, so idle_ has to be filled, and mutex_
    // released, before command borrows a connection.
    for (Script* script : {&update_, &top_}) {
        Reply loaded = command({"SCRIPT", "LOAD", script->text});
        if (!isText(loaded.get())) return false;
        script->sha = textOf(loaded.get());
    }
    return true;
}

// A slot whose connection broke holds null and reconnects when it is next borrowed, so a restarted
// Redis is picked up again without restarting the server.
redisContext* RedisRankingStore::acquire() {
    redisContext* context = nullptr;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Waits without a time limit while every slot is lent out; giveBack wakes one waiter for
        // each slot it returns.
        returned_.wait(lock, [this] { return !idle_.empty(); });
        context = idle_.back();
        idle_.pop_back();
    }
    // Reconnecting happens after the lock is released, so a slow connect does not keep other
    // threads from taking or returning connections.
    return context ? context : connect();
}

void RedisRankingStore::giveBack(redisContext* context) {
    // hiredis cannot go on using a context once it has an error. After a timeout, for instance,
    // the late answer could be taken for the reply to the next command.
    if (context && context->err) {
        redisFree(context);
        context = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Null is pushed too: the number of slots must stay constant, or waiting threads would run
        // out of connections after enough failures.
        idle_.push_back(context);
    }
    returned_.notify_one();
}

// Queues every command before reading the first reply, so a list of commands costs one round trip.
// The result holds one reply per command in the same order, or is empty on a connection failure;
// by then some of the commands may already have run.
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
        // hiredis copies the arguments into its output buffer, so the pointer and length arrays
        // may go after each turn. Explicit lengths keep nicknames with spaces or zero bytes
        // intact.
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
    // An error reply is logged but still handed back, so callers check the reply's type as well as
    // null.
    if (replies[0]->type == REDIS_REPLY_ERROR)
        std::fprintf(stderr, "ranking-server: Redis error: %s\n", replies[0]->str);
    return std::move(replies[0]);
}

bool RedisRankingStore::ping() {
    const Reply reply = command({"PING"});
    return reply && reply->type == REDIS_REPLY_STATUS;
}

bool RedisRankingStore::hasAccount(const std::string& account) {
    return integerOf(command({"EXISTS", roleKey(account)}).get()) == 1;
}

bool RedisRankingStore::createAccount(const std::string& account) {
    // HSETNX answers 1 only when it created the field, so of two servers trying the same id just
    // one succeeds. The empty nick makes the key exist, which is what the update script checks
    // before it stores anything.
    return integerOf(command({"HSETNX", roleKey(account), "nick", ""}).get()) == 1;
}

// Takes the number of keys, the keys and then the arguments, as EVALSHA expects them after the
// hash.
RedisRankingStore::Reply RedisRankingStore::runScript(const Script& script,
                                                      std::vector<std::string> keysAndArguments) {
    keysAndArguments.insert(keysAndArguments.begin(), {"EVALSHA", script.sha});
    std::vector<Reply> replies = pipeline({keysAndArguments});
    if (replies.empty()) return nullptr;
    const redisReply* reply = replies[0].get();
    if (reply->type != REDIS_REPLY_ERROR) return std::move(replies[0]);
    // Only NOSCRIPT is retried, because it means the script has not run. After another error, or a
    // lost connection, the script may already have written something.
    if (std::strncmp(reply->str, "NOSCRIPT", 8) != 0) {
        std::fprintf(stderr, "ranking-server: Redis error: %s\n", reply->str);
        return std::move(replies[0]);
    }
    // EVAL takes the same list with the text in place of the hash. The first lease has ended by
    // now, so command can borrow a connection even from a pool of one.
    keysAndArguments[0] = "EVAL";
    keysAndArguments[1] = script.text;
    return command(keysAndArguments);
}

std::shared_ptr<const RedisRankingStore::HeldTop> RedisRankingStore::heldTop(int week, int board) {
    std::lock_guard<std::mutex> lock(topMutex_);
    const std::shared_ptr<const HeldTop>& held = tops_[boardSlot(board)];
    // Rows of another week count as not held, so the change of week needs no clearing. The shared
    // pointer keeps the rows alive for the caller even if another thread replaces the entry.
    return held && held->week == week ? held : nullptr;
}

// Two updates that see different versions may store their rows in either order; an older version
// left here only makes the next update ask Redis for the rows again.
TopRows RedisRankingStore::keepTop(int week, int board, std::string version, const redisReply* rows) {
    auto held = std::make_shared<HeldTop>();
    held->week = week;
    held->version = std::move(version);
    // The reply is parsed before the lock is taken, so other updates wait only for the pointer
    // swap.
    held->rows = std::make_shared<const std::vector<RankRow>>(rowsOfReply(board, rows));
    std::lock_guard<std::mutex> lock(topMutex_);
    tops_[boardSlot(board)] = held;
    return held->rows;
}

UpdateResult RedisRankingStore::updateRole(int week, const RoleUpdate& update) {
    // Taken once and used until the end. When Redis answers "unchanged" it means the version sent
    // from this copy; reading tops_ again afterwards could give rows another thread has stored
    // since.
    const std::array<std::shared_ptr<const HeldTop>, 2> held = {heldTop(week, kScoreBoard),
                                                                heldTop(week, kFortuneBoard)};
    // "7" is the number of keys: the profile plus three for each of the two boards. The script
    // finds keys and arguments by position, so their order here must match its KEYS and ARGV.
    std::vector<std::string> arguments = {"7", roleKey(update.account)};
    for (int board : kBoards) {
        arguments.push_back(boardKey(week, board));
        arguments.push_back(orderKey(week, board));
        arguments.push_back(versionKey(week, board));
    }
    arguments.insert(arguments.end(), {update.account, update.chnlid, update.nick,
                                       std::to_string(update.roleid), std::to_string(update.level),
                                       std::to_string(update.run), std::to_string(update.diamond)});
    for (const auto& top : held) arguments.push_back(top ? top->version : kNoVersion);
    arguments.push_back(std::to_string(kTopPlaces));
    arguments.push_back(versionBase_);

    UpdateResult result;
    const Reply reply = runScript(update_, std::move(arguments));
    // The plain 0 sets the status and then leaves through the next check, as it is not an array.
    // Other unexpected replies leave with the default, kFailed.
    if (reply && reply->type == REDIS_REPLY_INTEGER && reply->integer == 0)
        result.status = UpdateStatus::kUnknownAccount;
    // Nine elements: the leading 1 and four for each board.
    if (!reply || reply->type != REDIS_REPLY_ARRAY || reply->elements != 9) return result;
    for (size_t slot = 0; slot < kBoards.size(); ++slot) {
        // Slot 0 reads elements 1 to 4 and slot 1 elements 5 to 8: place, score, version, rows.
        const redisReply* const* item = reply->element + 1 + 4 * slot;
        RankRow& own = result.own[slot];
        own.node = kBoards[slot];
        own.account = update.account;
        // The script has just stored this profile, so it need not be read back. The value below
        // does come from Redis, since the week's best may be higher than the one reported now.
        own.nick = update.nick;
        own.roleid = update.roleid;
        own.level = update.level;
        // Redis counts places from 0, so 0 becomes index 1; -1 leaves index and value at 0, which
        // means not ranked.
        if (item[0]->type == REDIS_REPLY_INTEGER && item[0]->integer >= 0) {
            own.index = static_cast<int>(item[0]->integer) + 1;
            own.value = valueOfScore(textOf(item[1]).c_str());
        }
        const std::string version = textOf(item[2]);
        // An array carries new rows, which replace the held ones. Otherwise the held rows serve,
        // but only if their version is the one Redis named; if not, a fresh result with kFailed
        // drops what was filled in so far.
        if (item[3]->type == REDIS_REPLY_ARRAY)
            result.tops[slot] = keepTop(week, kBoards[slot], version, item[3]);
        else if (held[slot] && held[slot]->version == version)
            result.tops[slot] = held[slot]->rows;
        else
            return UpdateResult();
    }
    result.status = UpdateStatus::kStored;
    return result;
}

std::array<RankRow, 2> RedisRankingStore::standings(int week, const std::string& account) {
    std::array<RankRow, 2> rows;
    // Five commands in one pipeline: the profile first, then place and score for each board.
    std::vector<std::vector<std::string>> commands = {{"HMGET", roleKey(account), "nick", "roleid", "level"}};
    for (int board : kBoards) {
        commands.push_back({"ZREVRANK", boardKey(week, board), account});
        commands.push_back({"ZSCORE", boardKey(week, board), account});
    }
    const std::vector<Reply> replies = pipeline(commands);
    for (size_t slot = 0; slot < rows.size(); ++slot) {
        RankRow& row = rows[slot];
        row.node = kBoards[slot];
        row.account = account;
        // Without a full set of replies the rows still name board and account, with index 0.
        if (replies.size() != commands.size()) continue;
        const redisReply* profile = replies[0].get();
        if (profile->type == REDIS_REPLY_ARRAY && profile->elements == 3) {
            row.nick = textOf(profile->element[0]);
            row.roleid = std::atoi(textOf(profile->element[1]).c_str());
            row.level = std::atoi(textOf(profile->element[2]).c_str());
        }
        // Reply 0 is the profile, so slot 0 uses replies 1 and 2, and slot 1 uses 3 and 4.
        const redisReply* rank = replies[1 + 2 * slot].get();
        const redisReply* score = replies[2 + 2 * slot].get();
        // Both are nil for an account that is not on the board. The two are separate commands, so
        // each is checked.
        if (rank->type == REDIS_REPLY_INTEGER && isText(score)) {
            row.index = static_cast<int>(rank->integer) + 1;
            row.value = valueOfScore(score->str);
        }
    }
    return rows;
}

std::vector<RankRow> RedisRankingStore::top(int week, int board, int count) {
    // A count of 0 would make the script's last index -1, which Redis reads as the end of the
    // board, and the whole board would come back.
    if (count <= 0) return std::vector<RankRow>();
    const Reply rows = runScript(top_, {"1", boardKey(week, board), std::to_string(count)});
    return rowsOfReply(board, rows.get());
}

int RedisRankingStore::placeFor(int week, int board, int value, const std::string& account) {
    // Counts the rows at this value or above, which would all stay ahead of a newcomer.
    std::vector<Reply> replies = pipeline({{"ZCOUNT", boardKey(week, board), scoreFloor(value), "+inf"},
                                           {"ZSCORE", boardKey(week, board), account}});
    // 0 stands for a failed request, since real places start at 1.
    if (replies.size() != 2 || replies[0]->type != REDIS_REPLY_INTEGER) return 0;
    long long ahead = replies[0]->integer;
    // The account's own row is left out if it was counted. With three rows at 100 or more, a value
    // of 100 takes place 4, or place 3 when one of them is the account's own.
    if (isText(replies[1].get()) && valueOfScore(replies[1]->str) >= value) --ahead;
    return static_cast<int>(ahead) + 1;
}

// The frozen result is written with NX, so whichever request settles first decides it for good.
bool RedisRankingStore::settle(int week) {
    // Spares reading both boards when the week is already frozen; the NX below still decides
    // between two servers that both get past this check.
    if (integerOf(command({"EXISTS", settledKey(week)}).get()) == 1) return true;
    nlohmann::json boards = nlohmann::json::object();
    for (int board : {kScoreBoard, kFortuneBoard})
        boards[std::to_string(board)] = rowsToJson(top(week, board, kTopPlaces));
    // Without the replace handler, dump throws on a nickname that is not valid UTF-8; with it the
    // bad bytes become replacement characters.
    Reply stored = command({"SET", settledKey(week),
                            boards.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "NX"});
    // When another server was first, NX answers nil. That is no error, and the week is settled
    // either way, so it counts as success.
    return stored && !isError(stored.get());
}

std::vector<RankRow> RedisRankingStore::settledTop(int week, int board) {
    std::vector<RankRow> rows;
    Reply stored = command({"GET", settledKey(week)});
    // Parsing runs with exceptions off: a missing key gives an empty text, which parses to a
    // discarded value, and the object check below turns that into an empty list.
    const nlohmann::json boards = nlohmann::json::parse(textOf(stored.get()), nullptr, false);
    if (!boards.is_object() || !boards.contains(std::to_string(board))) return rows;
    for (const nlohmann::json& item : boards[std::to_string(board)]) {
        if (!item.is_object()) continue;
        RankRow row;
        row.node = board;
        // The place is rebuilt from the order in which settle stored the rows.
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
