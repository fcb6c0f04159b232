/*
 * Keeps a map from account to entry in step with a tree sorted by place, which answers the ranking
 * queries.
 */
#include "server/BoardIndex.h"

#include <climits>

namespace ranking {

void BoardIndex::set(const std::string& account, Entry entry) {
    auto found = entries_.find(account);
    if (found != entries_.end()) {
        // The tree is keyed by the old value and arrival, so this must precede the overwrite, or
        // the account would keep two places.
        order_.erase(keyOf(found->second));
        found->second = entry;
    } else {
        entries_.emplace(account, entry);
    }
    order_.insert({keyOf(entry), account});
}

bool BoardIndex::find(const std::string& account, Entry& entry) const {
    auto found = entries_.find(account);
    if (found == entries_.end()) return false;
    entry = found->second;
    return true;
}

int BoardIndex::placeOf(const std::string& account) const {
    Entry entry;
    if (!find(account, entry)) return 0;
    return static_cast<int>(order_.order_of_key(keyOf(entry))) + 1;
}

int BoardIndex::countAtLeast(int value) const {
    // Counts the keys strictly below the bound: for value 50 that is {-49, INT64_MIN}, so 50 and
    // above count and 49 does not.
    return static_cast<int>(order_.order_of_key({-static_cast<int64_t>(value) + 1, INT64_MIN}));
}

std::vector<std::pair<std::string, BoardIndex::Entry>> BoardIndex::top(int count) const {
    std::vector<std::pair<std::string, Entry>> first;
    for (auto it = order_.begin(); it != order_.end() && static_cast<int>(first.size()) < count; ++it)
        first.emplace_back(it->second, Entry{static_cast<int>(-it->first.first), it->first.second});
    return first;
}

}  // namespace ranking
