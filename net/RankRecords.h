#pragma once
// The ranking records the server's replies fill in. Board ids: 1001 the score board, 1002 the fortune
// board. In a pair of rows or of boards a slot is not bound to a board: the first reply item of a
// board takes the first free slot, so readers look boards up by id.

#include <array>
#include <string>

enum RankNode { kRankNodeScore = 1001, kRankNodeFortune = 1002 };

// Places shown and rewarded per board.
constexpr int kRankTopCount = 30;

struct _RankBaseData {
    int node = 0;
    int index = 0;  // place, 1 = first; 0 = not ranked
    int roleid = 0;
    int level = 0;
    int value = 0;
    int award = 0;
    std::string account;
    std::string nick;
    std::string date;
};

using RankPair = std::array<_RankBaseData, 2>;
using RankBoard = std::array<_RankBaseData, kRankTopCount>;
using RankBoards = std::array<RankBoard, 2>;

// The player's own standing.
struct _RankRoleInfo {
    std::string account;
    std::string nick;
    RankPair rank;   // own row on each board
    RankPair rank2;  // the second set of own rows of the query reply
};

// Last week's settled result.
struct _RankSettleInfo {
    std::string date;
    RankPair rank;
    RankBoards top;
};

// This week's boards.
struct _RankRealInfo {
    RankBoards top;
};
