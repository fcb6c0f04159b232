#include "server/RankingService.h"

#include <sys/random.h>

#include <climits>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "game/model/RankBounds.h"
#include "server/RankAwards.h"

namespace ranking {

namespace {

using nlohmann::json;

// A request parameter that failed its check; the message is sent back in the 400 reply, the reason
// counted in the metrics.
struct BadInput {
    std::string message;
    std::string reason = "bad_request";
};

// A client over one of its limits: a 429 with the seconds to wait.
struct OverLimit {
    std::string message;
    std::string reason;
    int retryAfter;
};

// A short, stable digest of an account id for the log: enough to follow one client through it, never
// the id itself (the protocol's only credential).
std::string shortHash(const std::string& account) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : account) hash = (hash ^ c) * 1099511628211ull;
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(hash >> 32));
    return text;
}

// What the game's rules allow a report of `playable` seconds of this week: a hero of the game at one of
// its levels, a best run and diamonds spent within reach in that time.
void checkPlausible(int roleid, int level, const int* run, const int* diamond, double playable) {
    if (!rankbounds::isHero(roleid)) throw BadInput{"no such hero: roleid", "unknown_hero"};
    if (!rankbounds::isLevelOf(roleid, level))
        throw BadInput{"no such level of the hero: level", "bad_level"};
    if (run && *run > rankbounds::maxScore(playable))
        throw BadInput{"beyond what a run can score so far this week: run", "run_beyond_reach"};
    if (diamond && *diamond > rankbounds::maxDiamondsSpent(playable))
        throw BadInput{"beyond what purchases can spend so far this week: diamond", "diamond_beyond_reach"};
}

void logRefusal(const char* request, const std::string& account, const std::string& message) {
    std::fprintf(stderr, "ranking-server: %s refused for account %s: %s\n", request,
                 account.empty() ? "(new)" : shortHash(account).c_str(), message.c_str());
}

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no surrogates.
bool isUtf8(const std::string& text) {
    // Indexed by the number of continuation bytes: the smallest code point that needs that length.
    // C0 80 decodes to 0, which is below 0x80, and is refused as overlong.
    static const unsigned long kLeast[] = {0, 0x80, 0x800, 0x10000};
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        unsigned long point = c;
        if (c >= 0x80) {
            if ((c >> 5) == 0x6)
                extra = 1, point = c & 0x1F;
            else if ((c >> 4) == 0xE)
                extra = 2, point = c & 0x0F;
            else if ((c >> 3) == 0x1E)
                extra = 3, point = c & 0x07;
            else
                return false;
        }
        // A sequence cut off by the end of the text is refused before the loop below would read
        // its missing bytes.
        if (i + extra >= text.size() && extra > 0) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // E2 82 AC builds up 0x2, 0x82 and then 0x20AC.
            point = (point << 6) | (next & 0x3F);
        }
        if (point < kLeast[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

int checkedNumber(const json& value, const char* name) {
    if (value.is_number_integer()) {
        // An unsigned value above the signed range turns negative here, so the range check refuses
        // it as well.
        const long long number = value.get<long long>();
        if (number >= 0 && number <= INT_MAX) return static_cast<int>(number);
    }
    throw BadInput{std::string("bad number: ") + name};
}

int queryNumber(const RankingService::Query& query, const char* name) {
    auto found = query.find(name);
    const std::string text = found == query.end() ? std::string() : found->second;
    // Ten digits are enough for INT_MAX and cannot overflow stoll(); 9999999999 passes here and is
    // refused by checkedNumber(). A missing parameter counts as empty and is refused.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        throw BadInput{std::string("bad number: ") + name};
    return checkedNumber(json(std::stoll(text)), name);
}

std::string checkedText(const std::string& text, const char* name, size_t limit) {
    if (text.size() > limit) throw BadInput{std::string("too long: ") + name};
    if (!isUtf8(text)) throw BadInput{std::string("not UTF-8: ") + name};
    return text;
}

std::string queryText(const RankingService::Query& query, const char* name) {
    // Unlike a number, a missing text is accepted and counts as empty.
    auto found = query.find(name);
    return checkedText(found == query.end() ? std::string() : found->second, name,
                       RankingService::kMaxTextBytes);
}

// A missing text member is empty; any other kind of value is refused.
std::string bodyText(const json& body, const char* name, size_t limit) {
    if (!body.contains(name)) return std::string();
    if (!body[name].is_string()) throw BadInput{std::string("not a text: ") + name};
    return checkedText(body[name].get<std::string>(), name, limit);
}

int bodyNumber(const json& body, const char* name) {
    if (!body.contains(name)) throw BadInput{std::string("missing number: ") + name};
    return checkedNumber(body[name], name);
}

json parseBody(const std::string& body) {
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so ends in the same refusal.
    json parsed = json::parse(body, nullptr, false);
    if (!parsed.is_object()) throw BadInput{"the body is not a JSON object"};
    // Both must be present and in range; their values are not used further.
    bodyNumber(parsed, "gameid");
    bodyNumber(parsed, "version");
    return parsed;
}

// Other players' account ids are never sent: the id is the only credential of the protocol.
json rowJson(const RankRow& row, const std::string& date, bool own) {
    json out = {{"node", row.node},
                {"index", row.index},
                {"nick", row.nick},
                {"roleid", row.roleid},
                {"level", row.level},
                {"value", row.value},
                {"award", settleAward(row.index)},
                {"date", date}};
    if (own) out["account"] = row.account;
    return out;
}

json ownRowsJson(const std::array<RankRow, 2>& rows, const std::string& date) {
    json out = json::array();
    for (const RankRow& row : rows) out.push_back(rowJson(row, date, true));
    return out;
}

// Stored texts were checked on the way in; should one be damaged anyway, it is sent with replacement
// characters instead of failing the request.
std::string dumped(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string weekDate(int week) {
    return RankCalendar::format(RankCalendar::weekStart(week));
}

// Other players' rows of a top list, each as it appears inside the reply's JSON array.
std::string topRowsText(const std::vector<RankRow>& rows, int week) {
    std::string text;
    const std::string date = weekDate(week);
    for (const RankRow& row : rows) {
        if (!text.empty()) text += ',';
        text += dumped(rowJson(row, date, false));
    }
    return text;
}

}  // namespace

RankingService::RankingService(RankingStore& store, Clock clock, const ClientLimits& limits)
    : store_(store),
      clock_(std::move(clock)),
      tops_([](int week, const std::vector<RankRow>& rows) { return topRowsText(rows, week); }),
      newAccounts_(limits.accountsPerHour, std::chrono::hours(1)),
      updates_(limits.updatesPerSecond, std::chrono::seconds(1)) {}

ServiceReply RankingService::error(int status, const std::string& message, const std::string& reason) {
    ServiceReply reply{status, json{{"error", message}}.dump()};
    reply.reason = reason;
    return reply;
}

// Never the time since the account's first update: a new player's first report, and the first of each
// week, comes after a whole run.
double RankingService::playableSeconds() const {
    return static_cast<double>(RankCalendar::secondsIntoWeek(clock_())) + kEarlierRunSeconds;
}

std::string RankingService::newAccountId() {
    unsigned char bytes[16];
    // A short read counts as a failure too, so an id is never made from bytes left unset.
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return std::string();
    static const char kHex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id += kHex[b >> 4];
        id += kHex[b & 0xF];
    }
    return id;
}

// The first request of a new week settles the one before. settledThrough_ moves only after the
// store reports success, so the next request repeats a failed attempt. Two threads may both reach
// the store, which keeps the first result.
int RankingService::currentWeek() {
    const int week = RankCalendar::weekOf(clock_());
    const int ended = week - 1;
    if (ended >= 0 && settledThrough_.load() < ended && store_.settle(ended)) settledThrough_.store(ended);
    return week;
}

// Retries cover a failed random source or the (practically impossible) reuse of an id.
std::string RankingService::issueAccount() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string id = newAccountId();
        if (!id.empty() && store_.createAccount(id)) return id;
    }
    return std::string();
}

// Stores nothing apart from a settlement that may be due. Both lists of the reply carry the same
// two rows, score board first, and the nick is taken from the first of them.
ServiceReply RankingService::queryRole(const Query& query) try {
    queryNumber(query, "gameid");
    queryNumber(query, "version");
    const std::string account = queryText(query, "account");
    const int week = currentWeek();
    const json rows = ownRowsJson(store_.standings(week, account), weekDate(week));
    const json reply = {{"account", account}, {"nick", rows[0]["nick"]}, {"rank", rows}, {"rank_2", rows}};
    return {200, dumped(reply)};
} catch (const BadInput& bad) {
    return error(400, bad.message);
}

ServiceReply RankingService::updateRole(const std::string& text, const std::string& client) try {
    const json body = parseBody(text);
    RoleUpdate update;
    update.account = bodyText(body, "account", kMaxTextBytes);
    update.chnlid = bodyText(body, "chnlid", kMaxTextBytes);
    update.nick = bodyText(body, "nick", kMaxNickBytes);
    update.roleid = bodyNumber(body, "roleid");
    update.level = bodyNumber(body, "level");
    update.run = bodyNumber(body, "run");
    update.diamond = bodyNumber(body, "diamond");
    const int week = currentWeek();
    try {
        checkPlausible(update.roleid, update.level, &update.run, &update.diamond, playableSeconds());
    } catch (const BadInput& bad) {
        logRefusal("updaterole", update.account, bad.message);
        throw;
    }
    bool issued = false;
    const UpdateResult stored = storeUpdate(week, update, client, issued);
    if (!stored.stored()) return error(503, "the ranking store is unavailable", "store");
    // Written by hand in the library's key order, so that the cached top lists go in as they are.
    std::string reply = "{\"account\":" + dumped(update.account) + ",\"nick\":" + dumped(update.nick) +
                        ",\"rank\":" + dumped(ownRowsJson(stored.own, weekDate(week))) +
                        ",\"rank_2\":" + topsJson(week, stored.tops) + "}";
    ServiceReply answer{200, std::move(reply)};
    answer.newAccount = issued;
    return answer;
} catch (const BadInput& bad) {
    return error(400, bad.message, bad.reason);
} catch (const OverLimit& over) {
    ServiceReply reply = error(429, over.message, over.reason);
    reply.retryAfter = over.retryAfter;
    return reply;
}

// An empty or unknown account (a new player, or a store that was reset) gets a new one, which the game
// keeps from the reply. The store tells an unknown account in the same call that stores a known one.
// Each account may update so often, and each client address may be given so many new accounts, so
// that the store grows with real players, not with one client's loop.
UpdateResult RankingService::storeUpdate(int week, RoleUpdate& update, const std::string& client,
                                         bool& issued) {
    if (!update.account.empty()) {
        if (const int wait = updates_.take(update.account))
            throw OverLimit{"too many updates of this account", "update_limit", wait};
        UpdateResult result = store_.updateRole(week, update);
        if (result.status != UpdateStatus::kUnknownAccount) return result;
    }
    if (const int wait = newAccounts_.take(client))
        throw OverLimit{"too many new accounts from this address", "account_limit", wait};
    update.account = issueAccount();
    issued = !update.account.empty();
    return update.account.empty() ? UpdateResult() : store_.updateRole(week, update);
}

std::string RankingService::topsJson(int week, const std::array<TopRows, 2>& tops) {
    std::string text = "[";
    for (int board : kBoards) {
        const std::shared_ptr<const std::string> rows = tops_.text(week, board, tops[boardSlot(board)]);
        // An empty list is skipped before a comma is added, since a comma with nothing beside it
        // would break the JSON.
        if (rows->empty()) continue;
        if (text.size() > 1) text += ',';
        text += *rows;
    }
    return text + "]";
}

ServiceReply RankingService::tmpSort(const std::string& text) try {
    const json body = parseBody(text);
    const std::string account = bodyText(body, "account", kMaxTextBytes);
    bodyText(body, "chnlid", kMaxTextBytes);
    RankRow row;
    row.node = kScoreBoard;
    row.account = account;
    row.roleid = bodyNumber(body, "roleid");
    row.level = bodyNumber(body, "level");
    row.value = bodyNumber(body, "run");
    const int week = currentWeek();
    try {
        checkPlausible(row.roleid, row.level, &row.value, nullptr, playableSeconds());
    } catch (const BadInput& bad) {
        logRefusal("tmpsort", account, bad.message);
        throw;
    }
    const std::array<RankRow, 2> standings = store_.standings(week, account);
    row.nick = standings[boardSlot(kScoreBoard)].nick;
    row.index = store_.placeFor(week, kScoreBoard, row.value, account);
    const json rows = {rowJson(row, weekDate(week), true),
                       rowJson(standings[boardSlot(kFortuneBoard)], weekDate(week), true)};
    return {200, dumped(json{{"rank", rows}})};
} catch (const BadInput& bad) {
    return error(400, bad.message, bad.reason);
}

ServiceReply RankingService::settle(const Query& query) try {
    queryNumber(query, "gameid");
    queryNumber(query, "version");
    const std::string account = queryText(query, "account");
    const int week = currentWeek();
    const int ended = week - 1;
    // In week 0 and before there is no ended week to show, so the date and the lists are empty.
    if (ended < 0)
        return {200, json{{"date", ""}, {"rank", json::array()}, {"rank_2", json::array()}}.dump()};
    // The week was settled when the current one began, so that moment is the settlement's date.
    const std::string date = weekDate(week);
    std::array<RankRow, 2> own = store_.standings(ended, account);
    json tops = json::array();
    for (int board : kBoards) {
        for (const RankRow& row : store_.settledTop(ended, board)) {
            // A frozen row replaces the one read live, so the caller's own row matches the settled
            // list even if the profile has changed since. An account outside the frozen places
            // keeps its live row. The test for an empty account keeps a frozen row without an id
            // from being taken for the caller's.
            if (!account.empty() && row.account == account) own[boardSlot(board)] = row;
            tops.push_back(rowJson(row, date, false));
        }
    }
    return {200, dumped(json{{"date", date}, {"rank", ownRowsJson(own, date)}, {"rank_2", tops}})};
} catch (const BadInput& bad) {
    return error(400, bad.message);
}

}  // namespace ranking
