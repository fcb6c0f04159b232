#pragma once
// Where accounts, this week's boards and the settled weeks are kept. Two implementations pass the
// same tests: SQLite for one machine and Redis for deployments that outgrow it. Every operation is
// safe to call from several request threads at once. Failures of the storage itself are reported as
// false or empty results, never as exceptions.

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace ranking {

enum Board { kScoreBoard = 1001, kFortuneBoard = 1002 };

// Replies that name both boards list the score board first.
constexpr std::array<int, 2> kBoards = {kScoreBoard, kFortuneBoard};
inline size_t boardSlot(int board) {
    return board == kFortuneBoard ? 1 : 0;
}

// One row of a board. `index` is the place, 1 = first, 0 when the account is not on the board.
struct RankRow {
    int node = 0;
    int index = 0;
    std::string account;
    std::string nick;
    int roleid = 0;
    int level = 0;
    int value = 0;

    bool operator==(const RankRow& other) const {
        return node == other.node && index == other.index && value == other.value && roleid == other.roleid &&
               level == other.level && account == other.account && nick == other.nick;
    }
    bool operator!=(const RankRow& other) const { return !(*this == other); }
};

// The first rows of a board, shared by every reply that carries them while they stay the same.
using TopRows = std::shared_ptr<const std::vector<RankRow>>;

enum class UpdateStatus { kStored, kUnknownAccount, kFailed };

// What an update answers: the account's rows on both boards and the first rows of both boards, all as
// they stood right after the update. Only a stored update fills them.
struct UpdateResult {
    UpdateStatus status = UpdateStatus::kFailed;
    std::array<RankRow, 2> own;
    std::array<TopRows, 2> tops;

    bool stored() const { return status == UpdateStatus::kStored; }
};

// What a player reports: the profile shown on the boards and this week's two values.
struct RoleUpdate {
    std::string account;
    std::string chnlid;
    std::string nick;
    int roleid = 0;
    int level = 0;
    int run = 0;
    int diamond = 0;
};

class RankingStore {
public:
    virtual ~RankingStore() = default;

    // False when the storage cannot be reached or set up.
    virtual bool open() = 0;
    // Whether the storage answers now (the health check).
    virtual bool ping() = 0;
    // The accounts held; -1 when the store cannot count them without walking every key.
    virtual long long accountCount() { return -1; }
    virtual bool hasAccount(const std::string& account) = 0;
    // False when the id is already taken (or on a storage failure).
    virtual bool createAccount(const std::string& account) = 0;
    // Stores the profile and raises the week's values: a board keeps the highest value reported in the
    // week, and the order of equal values is who reached them first. Values of 0 are not ranked. An
    // account the store does not know is reported as such, and nothing is stored for it. The first
    // rows answered are the first kTopPlaces places (server/RankAwards.h).
    virtual UpdateResult updateRole(int week, const RoleUpdate& update) = 0;
    // The account's rows on both boards of the week (index 0 and its current profile when not ranked).
    virtual std::array<RankRow, 2> standings(int week, const std::string& account) = 0;
    RankRow standing(int week, int board, const std::string& account) {
        return standings(week, account)[boardSlot(board)];
    }
    virtual std::vector<RankRow> top(int week, int board, int count) = 0;
    // The place a value would take on the board if it were reported now, not counting the account's own
    // row; equal values reached earlier stay ahead.
    virtual int placeFor(int week, int board, int value, const std::string& account) = 0;

    // Freezes the first places of both boards of an ended week with the profiles as they are now. Only
    // the first call for a week stores anything; later calls keep the result as it was.
    virtual bool settle(int week) = 0;
    // The frozen rows in place order; empty when the week was not settled.
    virtual std::vector<RankRow> settledTop(int week, int board) = 0;
};

}  // namespace ranking
