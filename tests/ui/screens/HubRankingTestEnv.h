#pragma once
// The hub on stage against a real ranking server on loopback, seeded with other players, for the
// ranking screens the hub opens: its own row, its list's rows, the nickname editor and the rules.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/server/LoopbackProcess.h"
#include "tests/server/RawHttp.h"
#include "tests/ui/screens/RankingScreensEnv.h"
#include "ui/screens/MainLayer.h"
#include "ui/screens/MainScene.h"
#include "ui/screens/RankPanel.h"

class HubRankingTestEnv : public RankingScreensEnv {
protected:
    static inline const std::string kServerBinary = std::string(RUNNER_BINARY_DIR) + "/server/ranking-server";

    // The game's clock and the server's agree, whatever day the test runs on.
    static constexpr const char* kNow = "2026-12-23 12:00:00";
    void SetUp() override {
        RankingScreensEnv::SetUp();
        setNow(2026, 12, 23, 12);
    }

    // The other players are all seeded from this one address, so its limit of new accounts is lifted.
    void startServer() {
        ASSERT_TRUE(testsupport::isExecutable(kServerBinary)) << kServerBinary;
        port_ = testsupport::freeLoopbackPort();
        ASSERT_TRUE(server_.start(kServerBinary,
                                  {"--listen", "127.0.0.1:" + std::to_string(port_), "--db",
                                   dir_.file("ranking.db"), "--now", kNow, "--accounts-per-hour", "0"},
                                  port_));
        net()->setBaseUrl("http://127.0.0.1:" + std::to_string(port_));
    }

    // Another player's week, as their game would upload it.
    void seedPlayer(const std::string& nick, int score, int diamonds, int roleid = 1) const {
        const std::string body = "{\"gameid\":1,\"version\":1,\"chnlid\":\"\",\"account\":\"\",\"nick\":" +
                                 nlohmann::json(nick).dump() + ",\"roleid\":" + std::to_string(roleid) +
                                 ",\"level\":3,\"run\":" + std::to_string(score) +
                                 ",\"diamond\":" + std::to_string(diamonds) + "}";
        ASSERT_EQ(testsupport::rawRequest(port_, "POST", "/updaterole", body).status, 200);
    }

    // Frames until `done` holds, as the replies arrive on the network's own time.
    template <typename Done>
    static bool waitFor(Done done, double seconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline) frames(1);
        return done();
    }

    MainLayer* hubLayer() const { return hub_->getMainLayer(); }
    RankPanel* panel() const { return hubLayer()->getRankPanel(); }

    testsupport::LoopbackProcess server_;
    int port_ = 0;
};
