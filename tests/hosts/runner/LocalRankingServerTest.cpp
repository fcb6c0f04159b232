// The desktop host's local ranking server: started only when needed, only on this machine, and
// stopped with the host.
#include <gtest/gtest.h>

#include "hosts/runner/LocalRankingServer.h"
#include "tests/server/LoopbackProcess.h"
#include "tests/support/TempDir.h"

namespace {

// The server program inside the build tree, whose root the build passes in as a macro.
const std::string kServerBinary = std::string(RUNNER_BINARY_DIR) + "/server/ranking-server";

// Only plain http to a loopback host with a port from 1 to 65535 counts as local. Without a port
// the http default 80 is taken, and a refused URL leaves `port` at 0.
TEST(LocalRankingServerTest, OnlyUrlsOnThisMachineAreLocal) {
    const struct {
        const char* url;
        bool local;
        int port;
    } cases[] = {
        {"http://127.0.0.1:7004", true, 7004},  {"http://localhost:9000/api", true, 9000},
        {"http://127.0.0.1", true, 80},         {"https://127.0.0.1:7004", false, 0},
        {"http://rank.example:7004", false, 0}, {"http://127.0.0.1:0", false, 0},
        {"http://127.0.0.1:99999", false, 0},   {"http://127.0.0.1:x", false, 0},
    };
    for (const auto& c : cases) {
        std::string host;
        int port = 0;
        EXPECT_EQ(LocalRankingServer::parseLocalUrl(c.url, host, port), c.local) << c.url;
        EXPECT_EQ(port, c.port) << c.url;
    }
}

TEST(LocalRankingServerTest, StartsWhenNothingAnswersAndStopsOnExit) {
    testsupport::TempDir dir;
    // A port nobody listens on, so the first host has to start the server itself.
    const int port = testsupport::freeLoopbackPort();
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    {
        LocalRankingServer server(kServerBinary, dir.file("ranking.db"));
        ASSERT_TRUE(server.ensureRunning(url));
        EXPECT_TRUE(server.isOwnServer());
        EXPECT_TRUE(LocalRankingServer::answers("127.0.0.1", port));

        // A second host finds the server running and leaves it alone.
        LocalRankingServer second(kServerBinary, dir.file("other.db"));
        // True means that a server answers at the URL, whoever started it; `isOwnServer` tells the
        // two apart.
        EXPECT_TRUE(second.ensureRunning(url));
        EXPECT_FALSE(second.isOwnServer());
    }
    // Leaving the block destroyed both hosts, and the owner took its server down with it.
    EXPECT_FALSE(LocalRankingServer::answers("127.0.0.1", port));
}

// Two separate reasons to refuse: a URL on another machine even though the program exists, and a
// local URL whose program is missing. The free port in the second matters, because a server
// already answering there would make the call succeed.
TEST(LocalRankingServerTest, NeverStartsForRemoteServersOrWithoutTheProgram) {
    testsupport::TempDir dir;
    LocalRankingServer remote(kServerBinary, dir.file("ranking.db"));
    EXPECT_FALSE(remote.ensureRunning("http://rank.example:7004"));
    EXPECT_FALSE(remote.isOwnServer());
    LocalRankingServer missing(dir.file("no-such-server"), dir.file("ranking.db"));
    EXPECT_FALSE(
        missing.ensureRunning("http://127.0.0.1:" + std::to_string(testsupport::freeLoopbackPort())));
    EXPECT_FALSE(missing.isOwnServer());
}

TEST(LocalRankingServerTest, BinaryIsFoundInTheBuildTree) {
    // The test runs from build/tests/, a sibling of build/hosts/, so the same rule applies.
    EXPECT_EQ(LocalRankingServer::binaryBesideRunner(), kServerBinary);
}

}  // namespace
