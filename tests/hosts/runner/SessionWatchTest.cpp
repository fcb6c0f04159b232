// The session's totals over the runs of a process: counts add up, kills and power-ups add by name, the
// best combo is the best of any run, and a run still on stage counts until it ends, once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "hosts/runner/SessionWatch.h"

namespace {

nlohmann::json runLine(long kills, long sword, long dart, long maxCombo, long coins, long shields,
                       bool ended) {
    return {{"hero",
             {{"kills", kills},
              {"kills_by", {{"sword", sword}, {"dart", dart}, {"sprint", 0}, {"auto", 0}}},
              {"perfect_hits", sword},
              {"max_combo", maxCombo},
              {"powerups", {{"shield", shields}, {"magnet", 1}}}}},
            {"run",
             {{"ended", ended},
              {"coins", coins},
              {"spawned", {{"coins", coins * 2}, {"enemies", kills + 1}}},
              {"bosses_killed", 1},
              {"reward_maps", 0}}}};
}

TEST(SessionWatch, RunsAddUpByNameAndTheBestComboIsKept) {
    struct Case {
        long kills, sword, dart, maxCombo, coins, shields;
    };
    const Case runs[] = {{3, 2, 1, 7, 40, 0}, {0, 0, 0, 0, 0, 2}, {5, 5, 0, 4, 12, 1}};
    nlohmann::json totals = nlohmann::json::object();
    for (const Case& r : runs)
        SessionWatch::addRun(totals, runLine(r.kills, r.sword, r.dart, r.maxCombo, r.coins, r.shields, true));
    EXPECT_EQ(totals["kills"], 8);
    EXPECT_EQ(totals["kills_by"]["sword"], 7);
    EXPECT_EQ(totals["kills_by"]["dart"], 1);
    EXPECT_EQ(totals["perfect_hits"], 7);
    EXPECT_EQ(totals["max_combo"], 7) << "the best, not the sum";
    EXPECT_EQ(totals["coins"], 52);
    EXPECT_EQ(totals["coins_spawned"], 104);
    EXPECT_EQ(totals["enemies_spawned"], 11);
    EXPECT_EQ(totals["powerups"]["shield"], 3);
    EXPECT_EQ(totals["powerups"]["magnet"], 3);
}

// Without a director nothing has run: the line says so; the run in the line counts only while it is on
// stage (an ended run's figures were added when it ended).
TEST(SessionWatch, TheLineCountsTheRunOnStageOnce) {
    SessionWatch watch;
    for (bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "ended" : "on stage");
        nlohmann::json line = runLine(4, 4, 0, 3, 9, 0, ended);
        watch.report(line);
        EXPECT_EQ(line["runs"], 0);
        EXPECT_EQ(line["runs_settled"], 0);
        EXPECT_TRUE(line["result"].is_null());
        EXPECT_EQ(line["session"]["kills"], ended ? 0 : 4);
        EXPECT_EQ(line["session"]["coins"], ended ? 0 : 9);
        EXPECT_TRUE(line["session"]["chunks_passed"].is_null()) << "only the autoplay counts chunks";
    }
}

}  // namespace
