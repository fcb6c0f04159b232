// The server stops on SIGINT or SIGTERM, and a stopper left waiting when the server ends by itself
// lets the process end: the waiting thread is woken and joined before the server is destroyed.
#include "server/SignalStopper.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <future>
#include <thread>

#include "server/SqliteRankingStore.h"
#include "tests/server/LoopbackProcess.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kServerBinary = std::string(RUNNER_BINARY_DIR) + "/server/ranking-server";

// A server on a free loopback port, with SIGUSR2 (the test's stop signal) blocked in this thread and
// so in every thread started from it.
class SignalStopperTest : public ::testing::Test {
protected:
    void SetUp() override {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGUSR2);
        ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &signals_, &previous_), 0);
        ASSERT_TRUE(store_.open());
        ASSERT_TRUE(server_.bind("127.0.0.1", 0));
    }
    void TearDown() override { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

    // Runs the server on a thread of its own; the future is ready once run() has returned.
    std::future<bool> serve() {
        return std::async(std::launch::async, [this] { return server_.run(); });
    }

    sigset_t signals_{};
    sigset_t previous_{};
    testsupport::TempDir dir_;
    ranking::SqliteRankingStore store_{dir_.file("stopper.db")};
    ranking::RankingService service_{store_, [] { return ranking::CivilTime{}; }};
    ranking::RankingHttpServer server_{service_};
};

TEST_F(SignalStopperTest, ASignalToTheProcessStopsTheServer) {
    ranking::SignalStopper stopper(server_, signals_);
    std::future<bool> served = serve();
    ASSERT_EQ(::kill(::getpid(), SIGUSR2), 0);
    ASSERT_EQ(served.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "still serving";
    EXPECT_TRUE(served.get());
}

TEST_F(SignalStopperTest, AServerThatEndsByItselfLeavesNoThreadWaiting) {
    std::future<bool> served = serve();
    {
        ranking::SignalStopper stopper(server_, signals_);
        server_.stop();
        ASSERT_EQ(served.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        // Leaving the block must not wait for a signal that never comes.
    }
    EXPECT_TRUE(served.get());
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGUSR2), 0) << "the stopper's own wake-up was left pending";
}

// The server process, stopped the way a service manager stops it and started again on its database:
// every stop is an exit with status 0 within the grace time.
TEST(RankingServerProcessTest, StopsCleanlyOnSigtermAndStartsAgainOnItsDatabase) {
    ASSERT_TRUE(testsupport::isExecutable(kServerBinary)) << kServerBinary;
    testsupport::TempDir dir;
    for (int round = 0; round < 3; ++round) {
        const int port = testsupport::freeLoopbackPort();
        testsupport::LoopbackProcess server;
        ASSERT_TRUE(server.start(
            kServerBinary, {"--listen", "127.0.0.1:" + std::to_string(port), "--db", dir.file("stops.db")},
            port));
        EXPECT_TRUE(server.stop()) << "round " << round;
    }
}

}  // namespace
