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

// The first rows of a board with the profiles they show: account, score, nick, roleid, level. A
// week's profiles hash holds three fields per account: n:<account>, r:<account>, l:<account>.
const char* const kTopRowsLua =
    "local function topRows(board, profiles, count) "
    "local range = redis.call('ZREVRANGE', board, 0, count - 1, 'WITHSCORES') "
    "local rows = {} "
    "for i = 1, #range, 2 do "
    "local a = range[i] "
    "local p = redis.call('HMGET', profiles, 'n:' .. a, 'r:' .. a, 'l:' .. a) "
    "rows[#rows + 1] = {a, range[i + 1], p[1], p[2], p[3]} "
    "end "
    "return rows "
    "end ";

// KEYS: the board, the week's profiles. ARGV: the number of rows.
const std::string kTopScript =
    std::string(kTopRowsLua) + "return topRows(KEYS[1], KEYS[2], tonumber(ARGV[1]))";

// The account's part of an update: false for an unknown account (and nothing stored), true once the
// account's latest profile is stored.
const char* const kAccountLua =
    "local function storeAccount(record, chnlid, nick, roleid, level) "
    "if redis.call('EXISTS', record) == 0 then return false end "
    "redis.call('HSET', record, 'chnlid', chnlid, 'nick', nick, 'roleid', roleid, 'level', level) "
    "return true "
    "end ";

// KEYS: the account's record. ARGV: chnlid, nick, roleid, level. Answers 1, or 0 for an unknown account.
const std::string kAccountScript =
    std::string(kAccountLua) + "return storeAccount(KEYS[1], ARGV[1], ARGV[2], ARGV[3], ARGV[4]) and 1 or 0";

// The week's part of an update, atomically. KEYS: the week's profiles, then board, arrival counter and
// version of the score board and of the fortune board. ARGV: account, nick, roleid, level, run,
// diamond, the versions of both boards held by the caller, the number of first rows, the base of a
// new version, and 1 when the account is known to exist. Answers 0 when the account has no profile
// this week and is not known to exist, else 1 and for each board: place - 1 (-1 when not ranked),
// score, version, and the first rows when the version is not the one held (0 otherwise). A board's
// version moves when its first rows change: a raise that ends among them, or a new profile of a
// player among them.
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
    "local account = ARGV[1] "
    "local fields = {'n:' .. account, 'r:' .. account, 'l:' .. account} "
    "local old = redis.call('HMGET', KEYS[1], fields[1], fields[2], fields[3]) "
    "if not old[1] and ARGV[11] ~= '1' then return 0 end "
    "local changed = old[1] ~= ARGV[2] or old[2] ~= ARGV[3] or old[3] ~= ARGV[4] "
    "redis.call('HSET', KEYS[1], fields[1], ARGV[2], fields[2], ARGV[3], fields[3], ARGV[4]) "
    "local count = tonumber(ARGV[9]) "
    "local out = {1} "
    "for b = 0, 1 do "
    "local board, version = KEYS[2 + 3 * b], KEYS[4 + 3 * b] "
    "local raised = raise(board, KEYS[3 + 3 * b], account, tonumber(ARGV[5 + b])) "
    "local rank = redis.call('ZREVRANK', board, account) "
    "if rank and rank < count and (raised or changed) and redis.call('INCR', version) == 1 then "
    "redis.call('INCRBY', version, ARGV[10]) "
    "end "
    "local held = redis.call('GET', version) or '' "
    "out[#out + 1] = rank or -1 "
    "out[#out + 1] = rank and redis.call('ZSCORE', board, account) or '' "
    "out[#out + 1] = held "
    "if held == ARGV[7 + b] then out[#out + 1] = 0 else out[#out + 1] = topRows(board, KEYS[1], count) end "
    "end "
    "return out";

// One board of a single Redis from before the weeks had their own slot, moved to the week's keys with
// the profiles of its players copied into the week's profiles (a profile the week already has stays).
// KEYS: old board, new board, old counter, new counter, old version, new version, the week's profiles.
// Reads the accounts' records by name, so it runs on a single Redis only, where such boards exist.
const char* const kMigrateScript =
    "local members = redis.call('ZRANGE', KEYS[1], 0, -1) "
    "for _, a in ipairs(members) do "
    "local p = redis.call('HMGET', 'role:{' .. a .. '}', 'nick', 'roleid', 'level') "
    "redis.call('HSETNX', KEYS[7], 'n:' .. a, p[1] or '') "
    "redis.call('HSETNX', KEYS[7], 'r:' .. a, p[2] or '0') "
    "redis.call('HSETNX', KEYS[7], 'l:' .. a, p[3] or '0') "
    "end "
    "if #members > 0 then "
    "if redis.call('EXISTS', KEYS[2]) == 0 then redis.call('RENAME', KEYS[1], KEYS[2]) "
    "else redis.call('ZUNIONSTORE', KEYS[2], 2, KEYS[2], KEYS[1], 'AGGREGATE', 'MAX') "
    "redis.call('DEL', KEYS[1]) end "
    "end "
    "for k = 3, 5, 2 do "
    "if redis.call('EXISTS', KEYS[k]) == 1 then "
    "if redis.call('EXISTS', KEYS[k + 1]) == 0 then redis.call('RENAME', KEYS[k], KEYS[k + 1]) "
    "else redis.call('DEL', KEYS[k]) end "
    "end "
    "end "
    "return #members";

// On one Redis, where keys of any slots may meet in a script, both parts of an update in one script, as
// cheap as the week's part alone. KEYS and ARGV: the week's part's, then the account's record and
// chnlid. Answers 0 for an unknown account, else what the week's part answers.
const std::string kSingleUpdateScript =
    std::string(kAccountLua) +
    "if not storeAccount(KEYS[8], ARGV[12], ARGV[2], ARGV[3], ARGV[4]) then return 0 end "
    "ARGV[11] = '1' " +
    kUpdateScript;

// Held by no server: sent when nothing is held, so that Redis answers the rows.
const char* const kNoVersion = "none";

std::string roleKey(const std::string& account) {
    return "role:{" + account + "}";
}
// Every key of one week shares the week's hash slot.
std::string weekTag(int week) {
    return "{w" + std::to_string(week) + "}";
}
std::string boardKey(int week, int board) {
    return "board:" + weekTag(week) + ":" + std::to_string(board);
}
std::string orderKey(int week, int board) {
    return "order:" + weekTag(week) + ":" + std::to_string(board);
}
std::string versionKey(int week, int board) {
    return "version:" + weekTag(week) + ":" + std::to_string(board);
}
std::string profilesKey(int week) {
    return "profiles:" + weekTag(week);
}
std::string settledKey(int week) {
    return "settled:" + weekTag(week);
}
// The keys of a board before the weeks had their own slot: "board:{w<week>:<board>}" and the like.
std::string oldBoardKey(const std::string& kind, int week, int board) {
    return kind + ":{w" + std::to_string(week) + ":" + std::to_string(board) + "}";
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

// The rows of a top list as the scripts answer them.
std::vector<RankRow> rowsOfReply(int board, const redisReply* reply) {
    std::vector<RankRow> rows;
    if (!reply || reply->type != REDIS_REPLY_ARRAY) return rows;
    for (size_t i = 0; i < reply->elements; ++i) {
        const redisReply* item = reply->element[i];
        if (item->type != REDIS_REPLY_ARRAY || item->elements != 5) continue;
        RankRow row;
        row.node = board;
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

RedisRankingStore::RedisRankingStore(std::string host, int port, int connections)
    : router_(std::move(host), port, connections),
      account_{kAccountScript, std::string()},
      update_{kUpdateScript, std::string()},
      singleUpdate_{kSingleUpdateScript, std::string()},
      top_{kTopScript, std::string()},
      migrate_{kMigrateScript, std::string()},
      versionBase_(std::to_string(std::random_device()() >> 1)) {}

RedisRankingStore::~RedisRankingStore() = default;

bool RedisRankingStore::open() {
    if (!router_.open()) return false;
    // A script's hash is the same on every node; a node that lacks the script gets it in full.
    for (Script* script : {&account_, &update_, &singleUpdate_, &top_, &migrate_}) {
        Reply loaded = router_.atSeed({"SCRIPT", "LOAD", script->text});
        if (!isText(loaded.get())) return false;
        script->sha = textOf(loaded.get());
    }
    // Boards of the old layout could only be written on a single Redis (their update spanned slots).
    return router_.clustered() || migrateOldBoards();
}

bool RedisRankingStore::migrateOldBoards() {
    std::string cursor = "0";
    do {
        const Reply page = router_.atSeed({"SCAN", cursor, "MATCH", "board:{w*:*}", "COUNT", "1000"});
        if (!page || page->type != REDIS_REPLY_ARRAY || page->elements != 2) return false;
        cursor = textOf(page->element[0]);
        const redisReply* keys = page->element[1];
        for (size_t i = 0; keys->type == REDIS_REPLY_ARRAY && i < keys->elements; ++i) {
            int week = 0;
            int board = 0;
            char end = 0;
            const std::string key = textOf(keys->element[i]);
            if (std::sscanf(key.c_str(), "board:{w%d:%d%c", &week, &board, &end) != 3 || end != '}' ||
                key != oldBoardKey("board", week, board))
                continue;
            const Reply moved = runScript(
                {&migrate_,
                 {key, boardKey(week, board), oldBoardKey("order", week, board), orderKey(week, board),
                  oldBoardKey("version", week, board), versionKey(week, board), profilesKey(week)},
                 {}});
            if (!moved || moved->type != REDIS_REPLY_INTEGER) return false;
            std::fprintf(stderr,
                         "ranking-server: moved board %d of week %d (%lld players) to the week's slot\n",
                         board, week, moved->integer);
        }
    } while (cursor != "0");
    return true;
}

RedisRankingStore::Reply RedisRankingStore::command(const std::string& key,
                                                    const std::vector<std::string>& arguments) {
    std::vector<Reply> replies = router_.run({Command{key, arguments}});
    if (replies.empty()) return nullptr;
    if (replies[0]->type == REDIS_REPLY_ERROR)
        std::fprintf(stderr, "ranking-server: Redis error: %s\n", replies[0]->str);
    return std::move(replies[0]);
}

bool RedisRankingStore::ping() {
    const Reply reply = router_.atSeed({"PING"});
    return reply && reply->type == REDIS_REPLY_STATUS;
}

bool RedisRankingStore::hasAccount(const std::string& account) {
    return integerOf(command(roleKey(account), {"EXISTS", roleKey(account)}).get()) == 1;
}

bool RedisRankingStore::createAccount(const std::string& account) {
    return integerOf(command(roleKey(account), {"HSETNX", roleKey(account), "nick", ""}).get()) == 1;
}

std::vector<RedisRankingStore::Reply> RedisRankingStore::runScripts(const std::vector<ScriptCall>& calls) {
    auto commandOf = [](const ScriptCall& call, bool full) {
        Command command{call.keys.front(),
                        {full ? "EVAL" : "EVALSHA", full ? call.script->text : call.script->sha,
                         std::to_string(call.keys.size())}};
        command.arguments.insert(command.arguments.end(), call.keys.begin(), call.keys.end());
        command.arguments.insert(command.arguments.end(), call.arguments.begin(), call.arguments.end());
        return command;
    };
    std::vector<Command> commands;
    commands.reserve(calls.size());
    for (const ScriptCall& call : calls) commands.push_back(commandOf(call, false));
    std::vector<Reply> replies = router_.run(commands);
    for (size_t i = 0; i < replies.size(); ++i) {
        const redisReply* reply = replies[i].get();
        if (reply->type != REDIS_REPLY_ERROR) continue;
        if (std::strncmp(reply->str, "NOSCRIPT", 8) == 0) {
            std::vector<Reply> full = router_.run({commandOf(calls[i], true)});
            if (full.empty()) return full;
            replies[i] = std::move(full[0]);
            reply = replies[i].get();
            if (reply->type != REDIS_REPLY_ERROR) continue;
        }
        std::fprintf(stderr, "ranking-server: Redis error: %s\n", reply->str);
    }
    return replies;
}

RedisRankingStore::Reply RedisRankingStore::runScript(const ScriptCall& call) {
    std::vector<Reply> replies = runScripts({call});
    return replies.empty() ? nullptr : std::move(replies[0]);
}

std::shared_ptr<const RedisRankingStore::HeldTop> RedisRankingStore::heldTop(int week, int board) {
    std::lock_guard<std::mutex> lock(topMutex_);
    const std::shared_ptr<const HeldTop>& held = tops_[boardSlot(board)];
    return held && held->week == week ? held : nullptr;
}

// Two updates that see different versions may store their rows in either order; an older version
// left here only makes the next update ask Redis for the rows again.
TopRows RedisRankingStore::keepTop(int week, int board, std::string version, const redisReply* rows) {
    auto held = std::make_shared<HeldTop>();
    held->week = week;
    held->version = std::move(version);
    held->rows = std::make_shared<const std::vector<RankRow>>(rowsOfReply(board, rows));
    std::lock_guard<std::mutex> lock(topMutex_);
    tops_[boardSlot(board)] = held;
    return held->rows;
}

UpdateResult RedisRankingStore::updateRole(int week, const RoleUpdate& update) {
    const std::array<std::shared_ptr<const HeldTop>, 2> held = {heldTop(week, kScoreBoard),
                                                                heldTop(week, kFortuneBoard)};
    const std::string roleid = std::to_string(update.roleid);
    const std::string level = std::to_string(update.level);
    ScriptCall account{&account_, {roleKey(update.account)}, {update.chnlid, update.nick, roleid, level}};
    ScriptCall weekly{&update_, {profilesKey(week)}, {}};
    for (int board : kBoards) {
        weekly.keys.push_back(boardKey(week, board));
        weekly.keys.push_back(orderKey(week, board));
        weekly.keys.push_back(versionKey(week, board));
    }
    weekly.arguments = {update.account,
                        update.nick,
                        roleid,
                        level,
                        std::to_string(update.run),
                        std::to_string(update.diamond)};
    for (const auto& top : held) weekly.arguments.push_back(top ? top->version : kNoVersion);
    weekly.arguments.push_back(std::to_string(kTopPlaces));
    weekly.arguments.push_back(versionBase_);
    weekly.arguments.push_back("0");

    UpdateResult result;
    Reply reply;
    if (!router_.clustered()) {
        ScriptCall single = weekly;
        single.script = &singleUpdate_;
        single.keys.push_back(roleKey(update.account));
        single.arguments.push_back(update.chnlid);
        reply = runScript(single);
    } else {
        // Both parts in one round trip per node. The week's part refuses an account it has not seen
        // this week; once the account's part has found the account, it runs again told so.
        std::vector<Reply> replies = runScripts({account, weekly});
        if (replies.size() != 2 || replies[0]->type != REDIS_REPLY_INTEGER) return result;
        if (replies[0]->integer == 0) {
            result.status = UpdateStatus::kUnknownAccount;
            return result;
        }
        reply = std::move(replies[1]);
        if (reply->type == REDIS_REPLY_INTEGER && reply->integer == 0) {
            weekly.arguments.back() = "1";
            reply = runScript(weekly);
        }
    }
    if (reply && reply->type == REDIS_REPLY_INTEGER && reply->integer == 0)
        result.status = UpdateStatus::kUnknownAccount;
    if (!reply || reply->type != REDIS_REPLY_ARRAY || reply->elements != 9) return result;
    for (size_t slot = 0; slot < kBoards.size(); ++slot) {
        const redisReply* const* item = reply->element + 1 + 4 * slot;
        RankRow& own = result.own[slot];
        own.node = kBoards[slot];
        own.account = update.account;
        own.nick = update.nick;
        own.roleid = update.roleid;
        own.level = update.level;
        if (item[0]->type == REDIS_REPLY_INTEGER && item[0]->integer >= 0) {
            own.index = static_cast<int>(item[0]->integer) + 1;
            own.value = valueOfScore(textOf(item[1]).c_str());
        }
        const std::string version = textOf(item[2]);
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
    // The latest profile from the account's record (a week with no update of the account shows it
    // too), the places from the week's boards.
    std::vector<Command> commands = {
        {roleKey(account), {"HMGET", roleKey(account), "nick", "roleid", "level"}}};
    for (int board : kBoards) {
        commands.push_back({boardKey(week, board), {"ZREVRANK", boardKey(week, board), account}});
        commands.push_back({boardKey(week, board), {"ZSCORE", boardKey(week, board), account}});
    }
    const std::vector<Reply> replies = router_.run(commands);
    for (size_t slot = 0; slot < rows.size(); ++slot) {
        RankRow& row = rows[slot];
        row.node = kBoards[slot];
        row.account = account;
        if (replies.size() != commands.size()) continue;
        const redisReply* profile = replies[0].get();
        if (profile->type == REDIS_REPLY_ARRAY && profile->elements == 3) {
            row.nick = textOf(profile->element[0]);
            row.roleid = std::atoi(textOf(profile->element[1]).c_str());
            row.level = std::atoi(textOf(profile->element[2]).c_str());
        }
        const redisReply* rank = replies[1 + 2 * slot].get();
        const redisReply* score = replies[2 + 2 * slot].get();
        if (rank->type == REDIS_REPLY_INTEGER && isText(score)) {
            row.index = static_cast<int>(rank->integer) + 1;
            row.value = valueOfScore(score->str);
        }
    }
    return rows;
}

std::vector<RankRow> RedisRankingStore::top(int week, int board, int count) {
    if (count <= 0) return std::vector<RankRow>();
    const Reply rows =
        runScript({&top_, {boardKey(week, board), profilesKey(week)}, {std::to_string(count)}});
    return rowsOfReply(board, rows.get());
}

int RedisRankingStore::placeFor(int week, int board, int value, const std::string& account) {
    const std::string key = boardKey(week, board);
    std::vector<Reply> replies =
        router_.run({{key, {"ZCOUNT", key, scoreFloor(value), "+inf"}}, {key, {"ZSCORE", key, account}}});
    if (replies.size() != 2 || replies[0]->type != REDIS_REPLY_INTEGER) return 0;
    long long ahead = replies[0]->integer;
    if (isText(replies[1].get()) && valueOfScore(replies[1]->str) >= value) --ahead;
    return static_cast<int>(ahead) + 1;
}

// The frozen result is written with NX, so whichever request settles first decides it for good.
bool RedisRankingStore::settle(int week) {
    if (integerOf(command(settledKey(week), {"EXISTS", settledKey(week)}).get()) == 1) return true;
    nlohmann::json boards = nlohmann::json::object();
    for (int board : {kScoreBoard, kFortuneBoard})
        boards[std::to_string(board)] = rowsToJson(top(week, board, kTopPlaces));
    Reply stored = command(settledKey(week),
                           {"SET", settledKey(week),
                            boards.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "NX"});
    return stored && !isError(stored.get());
}

std::vector<RankRow> RedisRankingStore::settledTop(int week, int board) {
    std::vector<RankRow> rows;
    Reply stored = command(settledKey(week), {"GET", settledKey(week)});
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
