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
#include <vector>

#include "server/RankCalendar.h"
#include "server/RankingStore.h"
#include "server/TopJsonCache.h"

namespace ranking {

struct ServiceReply {
    int status = 200;
    std::string body;
};

class RankingService {
public:
    using Clock = std::function<CivilTime()>;
    using Query = std::map<std::string, std::string>;

    // Longest nickname, in bytes of UTF-8.
    static constexpr size_t kMaxNickBytes = 64;
    static constexpr size_t kMaxTextBytes = 128;

    RankingService(RankingStore& store, Clock clock);

    ServiceReply queryRole(const Query& query);
    ServiceReply updateRole(const std::string& text);
    ServiceReply tmpSort(const std::string& text);
    ServiceReply settle(const Query& query);

    static ServiceReply error(int status, const std::string& message);
    // A fresh account id: 128 bits from the system's random source, as 32 hex digits; empty when the
    // source fails.
    static std::string newAccountId();

private:
    // The current week, after making sure the week before it is settled.
    int currentWeek();
    std::string issueAccount();
    UpdateResult storeUpdate(int week, RoleUpdate& update);
    // The "rank_2" list of an update: the first rows of both boards.
    std::string topsJson(int week, const std::array<TopRows, 2>& tops);

    RankingStore& store_;
    Clock clock_;
    std::atomic<int> settledThrough_{INT32_MIN};
    TopJsonCache tops_;
};

}  // namespace ranking
