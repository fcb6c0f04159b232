#pragma once
// The four ranking requests, independent of the HTTP library: checks the parameters, settles a week
// that has ended, asks the store and writes the JSON reply the game reads. Safe to call from several
// request threads at once.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "server/RankCalendar.h"
#include "server/RankingStore.h"
#include "server/RateLimiter.h"
#include "server/TopJsonCache.h"

namespace ranking {

struct ServiceReply {
    ServiceReply(int replyStatus = 200, std::string replyBody = std::string())
        : status(replyStatus), body(std::move(replyBody)) {}

    int status = 200;
    std::string body;
    // Why a request was refused, as a metrics label ("run_beyond_reach", "account_limit", ...; "store"
    // when the store failed); empty for an answered one.
    std::string reason;
    // With a 429: the seconds after which the client may try again.
    int retryAfter = 0;
    // The reply carries an account the service has just issued.
    bool newAccount = false;
};

// How much one client may ask of the server: new accounts per client address an hour, updates per
// account a second. 0 lifts a limit.
struct ClientLimits {
    int accountsPerHour = 0;
    int updatesPerSecond = 0;
};

class RankingService {
public:
    using Clock = std::function<CivilTime()>;
    using Query = std::map<std::string, std::string>;

    // Longest nickname, in bytes of UTF-8.
    static constexpr size_t kMaxNickBytes = 64;
    static constexpr size_t kMaxTextBytes = 128;

    // A week's values may stem from a run begun this long before the week started by the server's
    // clock, and settled in it.
    static constexpr double kEarlierRunSeconds = 3600;

    RankingService(RankingStore& store, Clock clock, const ClientLimits& limits = ClientLimits());

    ServiceReply queryRole(const Query& query);
    // `client` is the address the request came from: new accounts are counted per address.
    ServiceReply updateRole(const std::string& text, const std::string& client = std::string());
    ServiceReply tmpSort(const std::string& text);
    ServiceReply settle(const Query& query);

    // The health check: whether the store answers now.
    bool storeAnswers() { return store_.ping(); }
    long long accountCount() { return store_.accountCount(); }

    static ServiceReply error(int status, const std::string& message,
                              const std::string& reason = "bad_request");
    // A fresh account id: 128 bits from the system's random source, as 32 hex digits; empty when the
    // source fails.
    static std::string newAccountId();

private:
    // The current week, after making sure the week before it is settled.
    int currentWeek();
    std::string issueAccount();
    UpdateResult storeUpdate(int week, RoleUpdate& update, const std::string& client, bool& issued);
    // Seconds of play this week's values may stem from, by the server's clock.
    double playableSeconds() const;
    // The "rank_2" list of an update: the first rows of both boards.
    std::string topsJson(int week, const std::array<TopRows, 2>& tops);

    RankingStore& store_;
    Clock clock_;
    std::atomic<int> settledThrough_{INT32_MIN};
    TopJsonCache tops_;
    RateLimiter newAccounts_;
    RateLimiter updates_;
};

}  // namespace ranking
