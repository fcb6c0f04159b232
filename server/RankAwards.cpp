/*
 * Takes the first band that reaches the place: place 5 gives 50, and places outside 1 to 30 give
 * 0.
 */
#include "server/RankAwards.h"

namespace ranking {

int settleAward(int place) {
    struct Band {
        int lastPlace;
        int award;
    };
    static const Band kBands[] = {{1, 100}, {2, 80},  {3, 60},  {6, 50}, {10, 40},
                                  {15, 30}, {20, 20}, {25, 15}, {30, 10}};
    if (place < 1) return 0;
    for (const Band& band : kBands)
        if (place <= band.lastPlace) return band.award;
    return 0;
}

}  // namespace ranking
