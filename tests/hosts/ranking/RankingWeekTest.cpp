// A week of the weekly ranking on the real runner and the real ranking server: three players, each in
// a data folder of their own and given an account by the server, play every day of a week (the server
// restarted each morning with its clock at the game's); some spend diamonds on revives for the fortune
// board. The first launch of the next week shows the settlement once and credits the diamonds of each
// final place; a later launch in that week shows nothing and pays nothing.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/ParamManager.h"
#include "data/ZoTime.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "platform/InventoryService.h"
#include "platform/StoreConfig.h"
#include "tests/hosts/ranking/RunnerProcess.h"
#include "tests/server/LoopbackProcess.h"
#include "tests/server/RawHttp.h"
#include "tests/support/TempDir.h"
#include "ui/screens/SettleRewardLayer.h"

namespace {

using rankingtest::launchRunner;

const std::string kServerBinary = std::string(RUNNER_BINARY_DIR) + "/server/ranking-server";
const char* const kDiamond = "itemid_currency_diamond";
// Saturday to Friday, one ranking week, and the Saturday after it.
const char* const kWeek[] = {"2026-12-19", "2026-12-20", "2026-12-21", "2026-12-22",
                             "2026-12-23", "2026-12-24", "2026-12-25"};
const char* const kNextSaturday = "2026-12-26";
const char* const kNextSunday = "2026-12-27";

// A player: how far along the world their runs start (so their scores differ), the diamonds they bring
// each day, which the revive offers spend 20 at a time (everyone also gets 30 from the seventh day's
// login reward), and so the places they finish the week in.
struct Player {
    const char* name;
    const char* startX;
    int diamondsPerDay;
    int scorePlace;
    int fortunePlace;
};
const Player kPlayers[] = {
    {"far", "30000", 0, 1, 3}, {"middle", "18000", 40, 2, 1}, {"near", "6000", 20, 3, 2}};

// A player who never jumps: taps the result's continue (which is also the daily reward's take button),
// the hub's start button (twice: the item shop first), the revive offer's buy button (which is also a
// settlement card's receive button) and the settlement list's confirm (at its right end, clear of the
// ranking panel's countdown tip). During a run these taps only swing the sword.
std::vector<std::string> dailyTaps(int frames) {
    const char* const taps[] = {"400 55", "584 80", "420 132", "455 25"};
    std::vector<std::string> lines;
    for (int frame = 40, i = 0; frame < frames; frame += 40, ++i)
        lines.push_back(std::to_string(frame) + " touch " + taps[i % std::size(taps)]);
    return lines;
}

class RankingWeekTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::isExecutable(kServerBinary)) << kServerBinary;
        ASSERT_TRUE(testsupport::isExecutable(rankingtest::kRunnerBinary)) << rankingtest::kRunnerBinary;
    }
    void TearDown() override {
        InventoryService::destroyInstance();
        tern::UserDefault::destroyInstance(false);
    }

    // The server's clock stands still, so it is restarted, on the same database, for each day.
    void startServer(const std::string& now) {
        EXPECT_TRUE(server_.stop()) << "the ranking server did not stop cleanly";
        port_ = testsupport::freeLoopbackPort();
        ASSERT_TRUE(server_.start(
            kServerBinary,
            {"--listen", "127.0.0.1:" + std::to_string(port_), "--db", dir_.file("ranking.db"), "--now", now},
            port_));
    }

    std::string dataDir(const Player& player) const { return dir_.path() + "/" + player.name; }

    // One launch of the game at `now` (the server's clock), with a script of timed input lines.
    rankingtest::Launch play(const Player& player, const std::string& now,
                             const std::vector<std::string>& script, int frames,
                             const std::vector<std::string>& extra = {}) {
        const std::string stem = dataDir(player) + "-" + std::to_string(++launches_);
        {
            std::ofstream out(stem + ".script");
            for (const std::string& line : script) out << line << "\n";
        }
        std::vector<std::string> arguments = {"--headless",
                                              "--frames",
                                              std::to_string(frames),
                                              "--data-dir",
                                              dataDir(player),
                                              "--clock",
                                              now,
                                              "--ranking-url",
                                              "http://127.0.0.1:" + std::to_string(port_),
                                              "--seed",
                                              "7",
                                              "--start-x",
                                              player.startX,
                                              "--profile-set",
                                              "isFirst=false",
                                              "--script",
                                              stem + ".script"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        rankingtest::Launch launch = launchRunner(arguments, stem);
        EXPECT_EQ(launch.exitCode, 0) << player.name << " at " << now << ":\n" << launch.log;
        return launch;
    }

    // What the player's data folder holds: a profile entry, and a balance of the inventory.
    std::string profileText(const Player& player, const char* key) {
        tern::UserDefault::destroyInstance(false);
        tern::FileUtils::getInstance()->setWritablePath(dataDir(player) + "/");
        return tern::UserDefault::getInstance()->getStringForKey(key);
    }
    int balance(const Player& player, const char* item) {
        tern::FileUtils::getInstance()->setAssetRoot(RUNNER_BINARY_DIR "/assets");
        StoreConfig config;
        EXPECT_TRUE(config.load());
        InventoryService::destroyInstance();
        EXPECT_TRUE(InventoryService::getInstance()->initializeAt(config.getStoreSecret(),
                                                                  dataDir(player) + "/inventory.db"));
        const int amount = InventoryService::getInstance()->getItemBalance(item);
        InventoryService::destroyInstance();
        return amount;
    }

    // The server's answer to a query of the account (the protocol's GET requests).
    nlohmann::json ask(const std::string& path, const std::string& account) const {
        const testsupport::RawReply reply =
            testsupport::rawRequest(port_, "GET", "/" + path + "?gameid=1&version=1&account=" + account);
        return nlohmann::json::parse(reply.body, nullptr, false);
    }
    // The player's place on a board in a reply's own rows; 0 when not placed.
    static int placeOf(const nlohmann::json& reply, int node) {
        for (const nlohmann::json& row : reply.value("rank", nlohmann::json::array()))
            if (row.value("node", 0) == node) return row.value("index", 0);
        return 0;
    }

    // A day's play watched every kWatchStep frames: when the settlement screen showed, and the diamonds
    // the hub's balance showed as it opened and once it had closed.
    // Long enough for three runs, each of which opens on a first chunk that holds nothing that hurts.
    static constexpr int kWatchFrames = 5000;
    static constexpr int kWatchStep = 20;
    struct Watched {
        std::vector<int> settlement;
        int diamondsBefore = -1;
        int diamondsAfter = -1;
        int runsSettled = 0;
    };
    Watched watch(const Player& player, const std::string& now) {
        const std::string stem = dataDir(player) + "-" + std::to_string(launches_ + 1) + "-watch";
        std::vector<std::string> script = dailyTaps(kWatchFrames);
        for (int frame = kWatchStep; frame < kWatchFrames; frame += kWatchStep)
            script.push_back(std::to_string(frame) + " dump " + stem + "-" + std::to_string(frame) + ".json");
        Watched seen;
        seen.runsSettled = play(player, now, script, kWatchFrames).line.value("runs_settled", 0);
        for (int frame = kWatchStep; frame < kWatchFrames; frame += kWatchStep) {
            const nlohmann::json tree = nlohmann::json::parse(
                rankingtest::readFile(stem + "-" + std::to_string(frame) + ".json"), nullptr, false);
            const bool open = contains(tree, "SettleRewardLayer");
            if (open) seen.settlement.push_back(frame);
            if (open && seen.diamondsBefore < 0) seen.diamondsBefore = diamondLabel(tree);
            if (!open && !seen.settlement.empty() && seen.diamondsAfter < 0)
                seen.diamondsAfter = diamondLabel(tree);
        }
        return seen;
    }
    static bool contains(const nlohmann::json& node, const std::string& kind) {
        if (!node.is_object()) return false;
        if (node.value("kind", "") == kind) return true;
        for (const nlohmann::json& child : node.value("children", nlohmann::json::array()))
            if (contains(child, kind)) return true;
        return false;
    }
    // The hub's diamond balance as its currency bar shows it; -1 when the hub is not on stage.
    static int diamondLabel(const nlohmann::json& node) {
        if (!node.is_object()) return -1;
        if (node.value("kind", "") == "LabelBMFont" &&
            node.value("position", nlohmann::json()) == kDiamondLabelAt)
            return std::stoi(node.value("text", "-1"));
        for (const nlohmann::json& child : node.value("children", nlohmann::json::array()))
            if (const int found = diamondLabel(child); found >= 0) return found;
        return -1;
    }
    static inline const nlohmann::json kDiamondLabelAt = {685.0, 450.0};

    testsupport::TempDir dir_;
    testsupport::LoopbackProcess server_;
    int port_ = 0;
    int launches_ = 0;
};

TEST_F(RankingWeekTest, AWeekOfPlayIsSettledOnceWithTheRewardsOfEachPlace) {
    constexpr int kDayFrames = 4000;
    for (const char* day : kWeek) {
        const std::string now = std::string(day) + " 10:00:00";
        startServer(now);
        for (const Player& player : kPlayers) {
            std::vector<std::string> extra;
            if (player.diamondsPerDay > 0)
                extra = {"--give", std::string(kDiamond) + "=" + std::to_string(player.diamondsPerDay)};
            const rankingtest::Launch launch = play(player, now, dailyTaps(kDayFrames), kDayFrames, extra);
            EXPECT_GE(launch.line.value("runs_settled", 0), 1) << player.name << " on " << day;
        }
    }

    // Each player was given an account by the server, and the server ranks the week as it was played.
    std::vector<std::string> accounts;
    for (const Player& player : kPlayers) {
        accounts.push_back(profileText(player, "account"));
        EXPECT_EQ(accounts.back().size(), 32u) << player.name;
    }
    EXPECT_NE(accounts[0], accounts[1]);
    EXPECT_NE(accounts[1], accounts[2]);
    for (size_t i = 0; i < std::size(kPlayers); ++i) {
        const nlohmann::json standing = ask("queryrole", accounts[i]);
        EXPECT_EQ(placeOf(standing, 1001), kPlayers[i].scorePlace) << standing.dump();
        EXPECT_EQ(placeOf(standing, 1002), kPlayers[i].fortunePlace) << standing.dump();
    }

    // The next week: the first launch shows the settlement once, and its confirm pays each final place.
    const std::string saturday = std::string(kNextSaturday) + " 10:00:00";
    startServer(saturday);
    for (size_t i = 0; i < std::size(kPlayers); ++i) {
        const Player& player = kPlayers[i];
        const nlohmann::json settled = ask("settle", accounts[i]);
        EXPECT_EQ(placeOf(settled, 1001), player.scorePlace) << settled.dump();
        EXPECT_EQ(placeOf(settled, 1002), player.fortunePlace) << settled.dump();
        const int reward = ParamManager::getSettleReward(player.scorePlace) +
                           ParamManager::getSettleReward(player.fortunePlace);
        const Watched saturdayPlay = watch(player, saturday);
        ASSERT_FALSE(saturdayPlay.settlement.empty()) << player.name << ": the settlement screen opens";
        EXPECT_EQ(saturdayPlay.settlement.back() - saturdayPlay.settlement.front(),
                  kWatchStep * static_cast<int>(saturdayPlay.settlement.size() - 1))
            << player.name << ": once, until it is closed";
        EXPECT_LT(saturdayPlay.settlement.back(), kWatchFrames - kWatchStep)
            << player.name << ": it is closed";
        EXPECT_EQ(saturdayPlay.diamondsAfter - saturdayPlay.diamondsBefore, reward)
            << player.name << " placed " << player.scorePlace << " on the score board and "
            << player.fortunePlace << " on the fortune board";
        EXPECT_GE(saturdayPlay.runsSettled, 2) << player.name << ": the game plays on";
        EXPECT_EQ(profileText(player, "settleDay"), std::to_string(ZoTime::getDayInYear(2026, 12, 26)));
        // The inventory records the week as paid on both boards, so it can never pay it again.
        const int week = ZoTime::getRankingWeek(2026, ZoTime::getDayInYear(2026, 12, 26));
        EXPECT_EQ(balance(player, SettleRewardLayer::kScoreLedger), week) << player.name;
        EXPECT_EQ(balance(player, SettleRewardLayer::kFortuneLedger), week) << player.name;
        EXPECT_EQ(balance(player, SettleRewardLayer::kWeekLedger), week) << player.name;
    }

    // A later launch in the same week shows nothing, however often the hub is entered.
    const std::string sunday = std::string(kNextSunday) + " 10:00:00";
    startServer(sunday);
    for (const Player& player : kPlayers) {
        const Watched sundayPlay = watch(player, sunday);
        EXPECT_TRUE(sundayPlay.settlement.empty()) << player.name;
        EXPECT_GE(sundayPlay.runsSettled, 3) << player.name;
    }
}

// Nothing answers at the ranking address: the hub shows the no-connection picture instead of the list
// and the game plays on, run after run.
TEST_F(RankingWeekTest, ALaunchWithTheServerDownShowsNoConnectionAndPlaysOn) {
    port_ = testsupport::freeLoopbackPort();
    const Player& player = kPlayers[0];
    const std::string stem = dataDir(player) + "-down";
    constexpr int kFrames = 2000;
    std::vector<std::string> script = dailyTaps(kFrames);
    script.push_back("30 dump " + stem + "-hub.json");
    const rankingtest::Launch launch =
        play(player, "2026-12-21 10:00:00", script, kFrames, {"--scene", "hub"});
    EXPECT_GE(launch.line.value("runs_settled", 0), 2) << launch.line.dump();
    const nlohmann::json hub =
        nlohmann::json::parse(rankingtest::readFile(stem + "-hub.json"), nullptr, false);
    ASSERT_TRUE(hub.is_object());
    bool noConnectShown = false;
    bool listShown = false;
    std::function<void(const nlohmann::json&, bool)> walk = [&](const nlohmann::json& node,
                                                                bool inRankPanel) {
        inRankPanel = inRankPanel || node.value("kind", "") == "RankPanel";
        if (inRankPanel && node.value("frame", "") == "text_no_connect.png")
            noConnectShown = node.value("visible", false);
        if (inRankPanel && node.value("kind", "") == "TableView") listShown = node.value("visible", true);
        for (const nlohmann::json& child : node.value("children", nlohmann::json::array()))
            walk(child, inRankPanel);
    };
    walk(hub, false);
    EXPECT_TRUE(noConnectShown);
    EXPECT_FALSE(listShown) << "the ranking list is hidden without the boards";
    EXPECT_TRUE(profileText(player, "account").empty()) << "no server gave an account";
}

}  // namespace
