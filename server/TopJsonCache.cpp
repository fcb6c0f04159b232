#include "server/TopJsonCache.h"

namespace ranking {

std::shared_ptr<const std::string> TopJsonCache::text(int week, int board, const TopRows& rows) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = boards_.find(board);
        if (found != boards_.end() && found->second.week == week &&
            (found->second.rows == rows || *found->second.rows == *rows))
            return found->second.text;
    }
    // Written outside the lock, so that other boards and unchanged lists are not held up by it. Two
    // threads that see the same change may both write it; the texts are equal.
    auto written = std::make_shared<const std::string>(writer_(week, *rows));
    std::lock_guard<std::mutex> lock(mutex_);
    boards_[board] = Entry{week, rows, written};
    return written;
}

}  // namespace ranking
