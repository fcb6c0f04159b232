/*
 * Runs the HTTP client against a server on the loopback interface and checks what comes back, on
 * which thread and when. A request goes out with send, and its reply waits inside the client until
 * dispatchResponses or a scheduler update hands it to the callback on the calling thread. The
 * tests therefore alternate between dispatching and short sleeps until a condition holds or a
 * deadline passes. Several tests also follow reference counts, because a request keeps its target
 * alive while a reply is due and must let go once it is delivered or dropped.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackHttpServer.h"
#include "engine/core/Director.h"
#include "engine/network/HttpClient.h"

namespace {

using tern::HttpClient;
using tern::HttpRequest;
using tern::HttpResponse;
using testsupport::LoopbackHttpServer;

// A copy of what one callback saw, so that checks can run after the callback has returned. The
// code starts at -1 because 0 is a real result here: it is what a request without a complete
// answer reports.
struct Delivered {
    bool succeed = false;
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    HttpRequest* request = nullptr;
    std::thread::id thread;
};

// A screen waiting for its reply; says when it is freed so that tests can see who keeps it alive.
class Receiver : public tern::Ref {
public:
    explicit Receiver(bool* freed = nullptr) : freed_(freed) {}
    ~Receiver() override {
        if (freed_) *freed_ = true;
    }
    void onReply(HttpClient*, HttpResponse* response) {
        replies.push_back({response->isSucceed(), response->getResponseCode(), response->getResponseData(),
                           response->getErrorBuffer(), response->getHttpRequest()->getTag(),
                           response->getHttpRequest(), std::this_thread::get_id()});
    }
    std::vector<Delivered> replies;

private:
    bool* freed_;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Drops any client left from before, so that each test starts with no pending requests.
    void SetUp() override {
        ASSERT_TRUE(server_.isListening());
        HttpClient::destroyInstance();
    }
    // The client goes first, while the director whose scheduler it may be registered with still
    // exists. Draining the pool then frees the requests that only the pool still held.
    void TearDown() override {
        HttpClient::destroyInstance();
        tern::AutoreleasePool::shared().drain();
        tern::Director::destroyInstance();
    }

    // The request comes back autoreleased, so a test that needs it after the next drain must hold
    // its own reference.
    HttpRequest* request(const std::string& url, float timeout = 5) {
        HttpRequest* r = HttpRequest::create();
        r->setUrl(url);
        r->setTimeout(timeout);
        return r;
    }
    // Sends and dispatches on this thread until the reply arrived (or a generous deadline passed).
    void sendAndWait(HttpRequest* r, Receiver& receiver) {
        r->setResponseCallback(&receiver, &Receiver::onReply);
        HttpClient::getInstance()->send(r);
        // Takes away the pool's reference, as the end of a frame would. From here on only the
        // client keeps the request alive, so the caller must not use its pointer again.
        tern::AutoreleasePool::shared().drain();
        waitFor([&] { return !receiver.replies.empty(); });
    }
    // Gives up silently after 20 seconds, so callers must check the result themselves. The
    // condition is tested before each dispatch, so nothing more is dispatched once it holds.
    template <typename Done>
    static void waitFor(Done done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            HttpClient::getInstance()->dispatchResponses();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Destroyed after TearDown has run, so it outlives the client that talks to it.
    LoopbackHttpServer server_;
};

TEST_F(HttpClientTest, SuccessfulGetDeliversBodyOnTheMainThreadOnlyInsideDispatch) {
    server_.setReply("/queryrole", {200, "{\"rank\":[]}", 0});
    tern::RefPtr<Receiver> receiver(new Receiver());
    // Gives up the reference that came with new; the RefPtr now holds the test's only one.
    receiver->release();
    // Held for the whole test, so that its address can be compared with the one the reply carries.
    tern::RefPtr<HttpRequest> r(request(server_.url("/queryrole?gameid=1&account=a%20b")));
    r->setTag("query");
    r->setResponseCallback(receiver.get(), &Receiver::onReply);
    HttpClient::getInstance()->send(r.get());

    // The reply is complete long before anyone dispatches; it must wait for dispatch all the same.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Watches the server rather than the client, because dispatching here would deliver the very
    // reply that has to wait.
    while (server_.received().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The server having seen the request does not mean the reply is back, so this leaves time for
    // it to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(receiver->replies.empty());

    waitFor([&] { return !receiver->replies.empty(); });
    ASSERT_EQ(receiver->replies.size(), 1u);
    const Delivered& reply = receiver->replies[0];
    EXPECT_TRUE(reply.succeed);
    EXPECT_EQ(reply.code, 200);
    EXPECT_EQ(reply.body, "{\"rank\":[]}");
    EXPECT_EQ(reply.error, "");
    EXPECT_EQ(reply.tag, "query");
    EXPECT_EQ(reply.request, r.get());
    EXPECT_EQ(reply.thread, std::this_thread::get_id());
    ASSERT_EQ(server_.received().size(), 1u);
    EXPECT_EQ(server_.received()[0].method, "GET");
    // The query arrives exactly as written: %20 is neither decoded nor escaped a second time.
    EXPECT_EQ(server_.received()[0].target, "/queryrole?gameid=1&account=a%20b");
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
    // Another dispatch with nothing left to deliver must not call the receiver again.
    HttpClient::getInstance()->dispatchResponses();
    EXPECT_EQ(receiver->replies.size(), 1u) << "a reply is delivered once";
}

TEST_F(HttpClientTest, FailuresAreDeliveredWithTheirCodeAndAnErrorText) {
    server_.setReply("/missing", {404, "not here", 0});
    server_.setReply("/broken", {500, "oops", 0});
    server_.setReply("/slow", {200, "late", 3000});
    // Replies that announce 200 and then stop: the part that arrived is not the server's answer.
    const std::string cutHead = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n";
    // Announces 100 bytes but sends 11, so a client that trusted the status line alone would
    // report success with half a JSON text.
    server_.setRawReply("/cut", cutHead + "{\"rank\":[1,");
    server_.setRawReply("/stalled", cutHead + "{\"rank\":[1,", 3000);
    // One complete chunk of 5 bytes, but not the zero-length chunk that marks the end of a chunked
    // body.
    server_.setRawReply("/chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n{\"a\":\r\n");
    // A complete 404 or 500 keeps its code and body, while anything that never became a complete
    // answer gives code 0 and an empty body. All of them count as failed and must carry an error
    // text.
    struct Case {
        const char* name;
        std::string url;
        float timeout;
        long code;
        std::string body;
    };
    const Case cases[] = {
        {"not found", server_.url("/missing"), 5, 404, "not here"},
        {"server error", server_.url("/broken"), 5, 500, "oops"},
        {"refused", "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/x", 5, 0, ""},
        {"timeout", server_.url("/slow"), 0.3f, 0, ""},
        {"cut short", server_.url("/cut"), 5, 0, ""},
        {"stalled in the body", server_.url("/stalled"), 0.3f, 0, ""},
        {"last chunk missing", server_.url("/chunks"), 5, 0, ""},
        {"other scheme", "file:///etc/passwd", 5, 0, ""},
        {"no url", "", 5, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Receiver receiver;
        sendAndWait(request(c.url, c.timeout), receiver);
        // Stops here if no reply came, since the checks below index the first one.
        ASSERT_EQ(receiver.replies.size(), 1u);
        EXPECT_FALSE(receiver.replies[0].succeed);
        EXPECT_EQ(receiver.replies[0].code, c.code);
        EXPECT_EQ(receiver.replies[0].body, c.body);
        EXPECT_FALSE(receiver.replies[0].error.empty());
    }
}

TEST_F(HttpClientTest, PostSendsBodyAndHeaders) {
    server_.setReply("/updaterole", {200, "{}", 0});
    // Holds escaped quotes, so a body that was escaped again or cut at a quote would not compare
    // equal.
    const std::string body = "{\"gameid\":1,\"nick\":\"a \\\"quoted\\\" name\",\"run\":1200}";
    Receiver receiver;
    HttpRequest* r = request(server_.url("/updaterole"));
    r->setRequestType(HttpRequest::Type::Post);
    r->setRequestData(body);
    r->setHeaders({"Content-Type: application/json", "X-Game: runner"});
    sendAndWait(r, receiver);
    ASSERT_EQ(receiver.replies.size(), 1u);
    EXPECT_TRUE(receiver.replies[0].succeed);
    ASSERT_EQ(server_.received().size(), 1u);
    const LoopbackHttpServer::Received seen = server_.received()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/updaterole");
    EXPECT_EQ(seen.body, body);
    // Searched for within the header text, because the client may send headers of its own as well.
    EXPECT_NE(seen.headers.find("Content-Type: application/json"), std::string::npos);
    EXPECT_NE(seen.headers.find("X-Game: runner"), std::string::npos);
}

TEST_F(HttpClientTest, TargetIsKeptAliveUntilItsReplyWasDelivered) {
    server_.setReply("/ok", {200, "fine", 0});
    bool freed = false;
    auto* receiver = new Receiver(&freed);
    HttpRequest* r = request(server_.url("/ok"));
    r->setResponseCallback(receiver, &Receiver::onReply);
    receiver->release();  // the screen closed; only the request holds it now
    EXPECT_FALSE(freed);
    HttpClient::getInstance()->send(r);
    tern::AutoreleasePool::shared().drain();
    // Waits for the flag and not for a reply in the receiver, because the receiver is deleted once
    // the request lets go of it and must not be read after that.
    waitFor([&] { return freed; });
    EXPECT_TRUE(freed);
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, FunctionHandlersAndTheFrameLoopDeliverReplies) {
    server_.setReply("/tick", {200, "tock", 0});
    std::vector<std::string> bodies;
    // Each director has its own scheduler; the client registers with whichever one runs the frames.
    for (int director = 0; director < 2; ++director) {
        // Removes the scheduler the client used in the previous pass while the client itself lives
        // on, so the second send has to register again.
        tern::Director::destroyInstance();
        HttpRequest* r = request(server_.url("/tick"));
        r->setResponseCallback(
            [&](HttpClient*, HttpResponse* response) { bodies.push_back(response->getResponseData()); });
        HttpClient::getInstance()->send(r);
        tern::AutoreleasePool::shared().drain();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Pass 0 waits for one body and pass 1 for two, as the list is kept across both passes.
        while (bodies.size() <= static_cast<size_t>(director) &&
               std::chrono::steady_clock::now() < deadline) {
            // Only the scheduler is run here, never dispatchResponses directly, so a reply arrives
            // only if the client registered itself.
            tern::Director::getInstance()->getScheduler().update(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"tock", "tock"}));
}

TEST_F(HttpClientTest, DestroyingTheClientDropsRequestsInFlight) {
    server_.setReply("/slow", {200, "too late", 5000});
    bool freed = false;
    auto* receiver = new Receiver(&freed);
    HttpRequest* r = request(server_.url("/slow"), 30);
    r->setResponseCallback(receiver, &Receiver::onReply);
    bool handlerRan = false;
    HttpRequest* second = request(server_.url("/slow"), 30);
    second->setResponseCallback([&](HttpClient*, HttpResponse*) { handlerRan = true; });
    HttpClient* client = HttpClient::getInstance();
    client->send(r);
    client->send(second);
    // From here on only the first request keeps the receiver alive, so its flag shows when that
    // request is let go.
    receiver->release();
    tern::AutoreleasePool::shared().drain();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Makes sure at least one request is really under way, so that the client is destroyed in the
    // middle of a transfer and not before it began.
    while (server_.received().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(server_.received().empty()) << "the request reached the server";

    HttpClient::destroyInstance();
    EXPECT_TRUE(freed) << "the target was released on this thread";
    // The client is gone, so its pointer serves only as a key to look up and must not be followed.
    EXPECT_FALSE(tern::Director::getInstance()->getScheduler().hasUpdate(client));
    // A registration or reply left behind would run the handler in this update.
    tern::Director::getInstance()->getScheduler().update(1.0f / 60);
    EXPECT_FALSE(handlerRan);

    // A new client starts cleanly.
    server_.setReply("/ok", {200, "fine", 0});
    Receiver after;
    sendAndWait(request(server_.url("/ok")), after);
    ASSERT_EQ(after.replies.size(), 1u);
    EXPECT_TRUE(after.replies[0].succeed);
    // Checked again after the new client has dispatched, in case it picked up a reply meant for
    // the old one.
    EXPECT_FALSE(handlerRan);
}

}  // namespace
