#pragma once
// One board held in memory as an order-statistics tree, so that a player's place, the place a value
// would take and the first rows are found in logarithmic time however many players a board has. The
// SQLite store keeps it next to the table it mirrors; it is not thread-safe on its own.

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ranking {

class BoardIndex {
public:
    struct Entry {
        int value = 0;
        int64_t reached = 0;  // arrival number of the value; smaller = reached earlier
    };

    // Adds the account or replaces its entry.
    void set(const std::string& account, Entry entry);
    // False when the account is not on the board.
    bool find(const std::string& account, Entry& entry) const;
    // 1 = first; 0 when the account is not on the board.
    int placeOf(const std::string& account) const;
    // Entries whose value is at least `value`.
    int countAtLeast(int value) const;
    // Accounts and entries of the first `count` places, in place order.
    std::vector<std::pair<std::string, Entry>> top(int count) const;
    size_t size() const { return entries_.size(); }

private:
    // Higher values first, then earlier arrivals: (-value, reached) in ascending order.
    using Key = std::pair<int64_t, int64_t>;
    using Tree = __gnu_pbds::tree<Key, std::string, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;
    static Key keyOf(const Entry& entry) { return {-static_cast<int64_t>(entry.value), entry.reached}; }

    Tree order_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace ranking
