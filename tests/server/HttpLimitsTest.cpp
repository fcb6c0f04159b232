// What hostile or broken clients can make the ranking server hold: the framing of requests within
// their limits, and the connection loop keeping other clients served while slow ones hang on.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "server/RankingHttpServer.h"
#include "server/RequestFramer.h"
#include "server/SqliteRankingStore.h"
#include "tests/server/RawConnection.h"
#include "tests/support/TempDir.h"

using ranking::Framing;
using ranking::HttpLimits;
using testsupport::RawConnection;

namespace {

// The blank line that ends a head is missing on purpose. Appending a line break completes the
// request, sending it as it stands leaves the server waiting, and further headers can be added
// first.
const char* const kQuery = "GET /queryrole?gameid=1&version=1&account= HTTP/1.1\r\nHost: h\r\n";

TEST(RequestFramerTest, FramesWholeRequestsWithinTheLimits) {
    // Tiny limits keep the cases readable and let each boundary be hit to the byte.
    HttpLimits limits;
    limits.maxRequestLineBytes = 32;
    limits.maxHeadBytes = 64;
    limits.maxBodyBytes = 16;
    const ranking::RequestFramer framer(limits);
    // 5 bytes before the padding, 18 of padding and 9 after it. The line ending is not counted
    // towards the limit.
    const std::string line32 = "GET /" + std::string(18, 'a') + " HTTP/1.1";  // 32 bytes
    const std::string post = "POST /p HTTP/1.1\r\nContent-Length: 5\r\n\r\n";
    using Kind = Framing::Kind;
    // Refusal comes as soon as a limit can no longer be met. 32 bytes plus a carriage return may
    // still end properly, but 34 bytes without a line feed cannot. For the head, 16 bytes of
    // request line and 49 of header make 65, one over the limit, whether or not the end has
    // arrived.
    const struct {
        const char* name;
        std::string received;
        Kind kind;
        // A complete length covers the first request only, so bytes of the next one are left out.
        // For post it is 39 bytes of head plus 5 of body, 44 in all. When the announced body of 17
        // exceeds 16, only the 40 bytes of head count and closeAfter is set, as the body will not
        // be read.
        size_t length;  // Complete: the request's bytes; Refused: the status
        bool flag;      // Complete: closeAfter; Incomplete: expectsContinue
    } cases[] = {
        {"nothing yet", "", Kind::Incomplete, 0, false},
        {"half a request line", "GET /queryrole?game", Kind::Incomplete, 0, false},
        {"head without its end", "GET / HTTP/1.1\r\nHost: h\r\n", Kind::Incomplete, 0, false},
        {"head only", "GET / HTTP/1.1\r\nHost: h\r\n\r\n", Kind::Complete, 27, false},
        {"bare line feeds", "GET / HTTP/1.1\nHost: h\n\n", Kind::Complete, 24, false},
        {"body still coming", post + "abc", Kind::Incomplete, 0, false},
        {"body whole", post + "abcde", Kind::Complete, post.size() + 5, false},
        {"next request behind it", post + "abcdeGET / HT", Kind::Complete, post.size() + 5, false},
        {"length in lower case", "POST /p HTTP/1.1\r\ncontent-length:  2 \r\n\r\nab", Kind::Complete, 43,
         false},
        {"same length twice", "POST /p HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 1\r\n\r\nx",
         Kind::Complete, 59, false},
        {"body over the limit", "POST /p HTTP/1.1\r\nContent-Length: 17\r\n\r\n", Kind::Complete, 40, true},
        {"asks to continue", "POST /p HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\n",
         Kind::Incomplete, 0, true},
        {"line at the limit", line32 + "\r\n\r\n", Kind::Complete, 36, false},
        {"line at the limit, its end to come", line32 + "\r", Kind::Incomplete, 0, false},
        {"line over the limit", "GET /" + std::string(19, 'a') + " HTTP/1.1\r\n\r\n", Kind::Refused, 414,
         false},
        {"endless line", std::string(34, 'a'), Kind::Refused, 414, false},
        {"endless headers", "GET / HTTP/1.1\r\n" + std::string(49, 'h'), Kind::Refused, 431, false},
        {"head ends past the limit", "GET / HTTP/1.1\r\nA: " + std::string(42, 'h') + "\r\n\r\n",
         Kind::Refused, 431, false},
        {"chunked body", "POST /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", Kind::Refused, 411, false},
        {"length with a sign", "POST /p HTTP/1.1\r\nContent-Length: +5\r\n\r\n", Kind::Refused, 400, false},
        {"length in two words", "POST /p HTTP/1.1\r\nContent-Length: 5 5\r\n\r\n", Kind::Refused, 400, false},
        {"two lengths", "POST /p HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nxx", Kind::Refused,
         400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Framing framing = framer.frame(c.received);
        // The kind must match before going on, because it decides what length and flag mean for
        // the case.
        ASSERT_EQ(framing.kind, c.kind);
        if (c.kind == Kind::Complete) {
            EXPECT_EQ(framing.length, c.length);
            EXPECT_EQ(framing.closeAfter, c.flag);
        } else if (c.kind == Kind::Refused) {
            EXPECT_EQ(framing.status, static_cast<int>(c.length));
        } else {
            EXPECT_EQ(framing.expectsContinue, c.flag);
        }
    }
}

// Runs a real ranking server on a background thread and talks to it over loopback sockets. start()
// must come first in a test, since port() and the clients need the bound server.
class HttpLimitsTest : public ::testing::Test {
protected:
    void start(const HttpLimits& limits) {
        ASSERT_TRUE(store_.open());
        server_ = std::make_unique<ranking::RankingHttpServer>(service_, limits);
        // Port 0 lets the system pick a free one. Binding happens before the thread starts, so
        // port() is known when start() returns.
        ASSERT_TRUE(server_->bind("127.0.0.1", 0));
        thread_ = std::thread([this] { server_->run(); });
    }
    void TearDown() override {
        // run() has to be told to stop before the join, or the join would wait forever. The checks
        // cover a test whose start() failed halfway.
        if (server_) server_->stop();
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return server_->port(); }

    // A connection the server has taken (its first request was answered) with a second request begun
    // that will not be finished.
    std::unique_ptr<RawConnection> slowClient(const char* source) {
        // The source is the loopback address to connect from, so one machine can play several
        // clients with different addresses.
        auto client = std::make_unique<RawConnection>(port(), source);
        EXPECT_TRUE(client->connected());
        client->send(std::string(kQuery) + "\r\n");
        // Waiting for this reply also fixes the order in which several slow clients were taken.
        EXPECT_EQ(client->readReply().status, 200);
        client->send(kQuery);
        return client;
    }
    testsupport::RawReply normalRequest(const char* source = "127.0.0.1") {
        RawConnection client(port(), source);
        // Asking to close keeps these probes from lingering as idle connections that would count
        // towards the limits.
        client.send("GET /queryrole?gameid=1&version=1&account= HTTP/1.1\r\nConnection: close\r\n\r\n");
        return client.readReply();
    }
    static std::string errorOf(const testsupport::RawReply& reply) {
        // Parsing without exceptions turns a malformed body into a value that is not an object, so
        // the result is an empty text.
        const nlohmann::json body = nlohmann::json::parse(reply.body, nullptr, false);
        return body.is_object() && body.contains("error") ? body["error"].get<std::string>() : "";
    }

    testsupport::TempDir dir_;
    // The order of these members matters: the store lives in the directory, the service refers to
    // the store and the server to the service, and destruction runs in reverse.
    ranking::SqliteRankingStore store_{dir_.file("limits.db")};
    // A fixed clock keeps the answers independent of when the tests run.
    ranking::RankingService service_{store_, [] {
                                         ranking::CivilTime now;
                                         ranking::RankCalendar::parse("2025-12-24 10:00:00", now);
                                         return now;
                                     }};
    std::unique_ptr<ranking::RankingHttpServer> server_;
    std::thread thread_;
};

TEST_F(HttpLimitsTest, LongLinesAndHeadsAreRefusedWithAJsonError) {
    start(HttpLimits());
    const HttpLimits limits;
    const std::string target = "/queryrole?gameid=1&version=1&account=";
    // The 13 bytes are GET with its blank and the 9 of the protocol part, so the line is exactly
    // as long as allowed. It passes the framing and gets 400 from the request handling, while one
    // more letter gives 414.
    const std::string fits = target + std::string(limits.maxRequestLineBytes - target.size() - 13, 'a');
    const struct {
        const char* name;
        std::string request;
        int status;
    } cases[] = {
        {"line at the limit", "GET " + fits + " HTTP/1.1\r\nConnection: close\r\n\r\n", 400},
        {"line over the limit", "GET " + fits + "a HTTP/1.1\r\n\r\n", 414},
        {"headers over the limit",
         std::string(kQuery) + "X-Pad: " + std::string(limits.maxHeadBytes, 'p') + "\r\n\r\n", 431},
        {"chunked body", "POST /updaterole HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n{\r\n0\r\n\r\n",
         411},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection client(port());
        client.send(c.request);
        const testsupport::RawReply reply = client.readReply();
        EXPECT_EQ(reply.status, c.status);
        EXPECT_FALSE(errorOf(reply).empty()) << reply.body;
    }
    EXPECT_EQ(normalRequest().status, 200);
}

// The line is far larger than the socket buffers, so the client can only send it all if the server
// reads it all.
TEST_F(HttpLimitsTest, AnEndlessRequestLineIsNotReadWhole) {
    start(HttpLimits());
    // 64 shifted by 20 bits is 67,108,864 bytes of padding.
    const std::string line = "GET /" + std::string(64 << 20, 'a');
    RawConnection client(port());
    const size_t sent = client.sendUntilAnswered(line);
    EXPECT_LT(sent, line.size());
    EXPECT_EQ(client.readReply().status, 414);
    EXPECT_EQ(normalRequest().status, 200);
}

TEST_F(HttpLimitsTest, SlowClientsOfOneAddressHoldOnlyTheirShare) {
    HttpLimits limits;
    // The share of an address is counted over every thread's connections.
    limits.requestThreads = 4;
    limits.maxConnectionsPerAddress = 3;
    // Minutes of patience rule out that a held connection ends by timeout during the test.
    limits.requestDeadline = std::chrono::minutes(5);
    limits.keepAliveIdle = std::chrono::minutes(5);
    start(limits);
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) held.push_back(slowClient("127.0.0.2"));
    // Nothing is sent here: the fourth connection from the address is refused on arrival. The
    // second attempt shows that the refusal is repeatable while the three are held.
    for (int i = 0; i < 2; ++i) {
        RawConnection refused(port(), "127.0.0.2");
        const testsupport::RawReply reply = refused.readReply();
        EXPECT_EQ(reply.status, 503);
        EXPECT_EQ(errorOf(reply), "too many connections from this address");
    }
    EXPECT_EQ(normalRequest("127.0.0.1").status, 200);
    EXPECT_EQ(normalRequest("127.0.0.3").status, 200);
    for (auto& client : held) EXPECT_TRUE(client->stillOpen());
    // The held connections still finish their requests normally.
    held[0]->send("Connection: close\r\n\r\n");
    EXPECT_EQ(held[0]->readReply().status, 200);
}

TEST_F(HttpLimitsTest, AFullTableDropsTheConnectionThatWaitedLongest) {
    HttpLimits limits;
    // One thread, so that every connection is a candidate to make room.
    limits.requestThreads = 1;
    limits.maxConnections = 3;
    limits.requestDeadline = std::chrono::minutes(5);
    limits.keepAliveIdle = std::chrono::minutes(5);
    start(limits);
    std::vector<std::unique_ptr<RawConnection>> slow;
    // Each client has its own address, so the limit per address plays no part and only the table
    // of 3 is full.
    for (const char* source : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) slow.push_back(slowClient(source));
    // This fourth connection needs a place, and the first slow client, which has waited longest,
    // has to give up its own.
    EXPECT_EQ(normalRequest().status, 200);
    EXPECT_TRUE(slow[0]->endedBy());
    EXPECT_TRUE(slow[1]->stillOpen());
    EXPECT_TRUE(slow[2]->stillOpen());
}

TEST_F(HttpLimitsTest, RequestsThatDoNotArriveInTimeAreDropped) {
    HttpLimits limits;
    limits.requestDeadline = std::chrono::milliseconds(200);
    limits.keepAliveIdle = std::chrono::milliseconds(200);
    start(limits);
    RawConnection begun(port());
    begun.send(kQuery);
    // A request that was begun is answered with 408 before the connection closes. The silent and
    // the idle connection below have no request to answer, so they are just closed, and a status
    // of 0 stands for no reply.
    const testsupport::RawReply late = begun.readReply();
    EXPECT_EQ(late.status, 408);
    EXPECT_FALSE(errorOf(late).empty());
    EXPECT_TRUE(begun.endedBy());

    RawConnection silent(port());
    EXPECT_EQ(silent.readReply().status, 0);
    EXPECT_TRUE(silent.endedBy()) << "a connection that never sends is closed";

    RawConnection kept(port());
    kept.send(std::string(kQuery) + "\r\n");
    EXPECT_EQ(kept.readReply().status, 200);
    EXPECT_TRUE(kept.endedBy()) << "an idle kept-alive connection is closed";
}

TEST_F(HttpLimitsTest, PipelinedAndContinuedRequestsAreAnswered) {
    start(HttpLimits());
    RawConnection pipelined(port());
    // Both requests arrive in one piece, so the server must find where the first ends and keep the
    // rest. Only the second asks to close, so two replies are due before the end.
    pipelined.send(std::string(kQuery) + "\r\n" + kQuery + "Connection: close\r\n\r\n");
    EXPECT_EQ(pipelined.readReply().status, 200);
    EXPECT_EQ(pipelined.readReply().status, 200);
    EXPECT_TRUE(pipelined.endedBy());

    const std::string body =
        R"({"gameid":1,"chnlid":"c","version":1,"account":"","nick":"n","roleid":0,"level":1,"run":3,"diamond":0})";
    RawConnection continued(port());
    continued.send("POST /updaterole HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\n\r\n");
    // The pause lets the server see the head alone and send its interim reply. If the body came
    // along with the head, the request would be complete at once and there would be nothing to
    // wait for.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    continued.send(body);
    EXPECT_EQ(continued.readReply().status, 200);
    EXPECT_TRUE(continued.sawContinue());
}

}  // namespace
