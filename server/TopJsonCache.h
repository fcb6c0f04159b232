#pragma once
// The first rows of each board as JSON text, kept for as long as the rows stay the same. Every
// "updaterole" reply carries both top lists; they change far less often than they are sent, so the
// text is written once per change instead of once per request. Safe to use from several threads.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/RankingStore.h"

namespace ranking {

class TopJsonCache {
public:
    // Writes a board's rows of a week as JSON objects separated by commas (no brackets), so that the
    // lists of several boards join into one array.
    using Writer = std::function<std::string(int week, const std::vector<RankRow>&)>;

    explicit TopJsonCache(Writer writer) : writer_(std::move(writer)) {}

    // The text of `rows`, the board's first rows in `week`; written anew only when they differ from the
    // rows last seen for that board and week. Stores hand out the same rows while they stay the same,
    // so most calls compare one pointer.
    std::shared_ptr<const std::string> text(int week, int board, const TopRows& rows);

private:
    struct Entry {
        int week = 0;
        TopRows rows;
        std::shared_ptr<const std::string> text;
    };

    Writer writer_;
    std::mutex mutex_;
    std::map<int, Entry> boards_;
};

}  // namespace ranking
