#pragma once
// Sends HTTP requests on a worker thread and hands the replies to their handlers on the main thread,
// during the frame's scheduler update, so game code never needs a lock.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

namespace tern {

class HttpWorker;
struct HttpResult;

class HttpClient {
public:
    static HttpClient* getInstance();
    // Stops the worker and drops every request still in flight without calling its handler; their
    // targets are released here, on the calling (main) thread. Not to be called from inside a handler.
    static void destroyInstance();

    // Queues the request (retained until its reply was delivered). A null request is ignored.
    void send(HttpRequest* request);
    // Hands every finished reply to its handler; the scheduler calls it each frame.
    void dispatchResponses();
    // Requests sent whose reply has not been delivered yet.
    size_t getPendingCount() const { return inFlight_.size(); }

private:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    friend struct std::default_delete<HttpClient>;

    // A new director brings a new scheduler, so the registration is checked on every send.
    void ensureScheduled();
    void deliver(HttpResult&& result);

    std::unique_ptr<HttpWorker> worker_;
    std::unordered_map<uint64_t, RefPtr<HttpRequest>> inFlight_;
    std::vector<HttpResult> unsent_;  // failed before reaching the worker
    uint64_t nextId_ = 1;
};

}  // namespace tern
