#include "engine/network/HttpClient.h"

#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/network/HttpWorker.h"

namespace tern {

namespace {

std::unique_ptr<HttpClient> g_client;

long milliseconds(float seconds) {
    // Rounds to the nearest millisecond: 2.5 seconds become 2500.
    return static_cast<long>(std::lround(seconds * 1000.0f));
}

HttpJob jobFor(uint64_t id, const HttpRequest& request) {
    HttpJob job;
    job.id = id;
    job.post = request.getRequestType() == HttpRequest::Type::Post;
    job.url = request.getUrl();
    job.body = request.getRequestData();
    job.headers = request.getHeaders();
    job.timeoutMs = milliseconds(request.getTimeout());
    job.connectTimeoutMs = milliseconds(request.getConnectTimeout());
    job.maxReplyBytes = request.getMaxReplyBytes();
    return job;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!g_client) g_client.reset(new HttpClient());
    return g_client.get();
}

void HttpClient::destroyInstance() {
    g_client.reset();
}

HttpClient::HttpClient() : worker_(std::make_unique<HttpWorker>()) {
    if (!worker_->isRunning()) log(LogLevel::Error, "HTTP client could not start; requests will fail");
    ensureScheduled();
}

HttpClient::~HttpClient() {
    // The worker goes first so that no transfer finishes while the requests are dropped.
    worker_.reset();
    if (!inFlight_.empty()) log(LogLevel::Debug, "HTTP client dropped %zu requests", inFlight_.size());
    inFlight_.clear();
    if (Director::hasInstance()) Director::getInstance()->getScheduler().unscheduleUpdate(this);
}

void HttpClient::ensureScheduled() {
    Scheduler& scheduler = Director::getInstance()->getScheduler();
    if (scheduler.hasUpdate(this)) return;
    scheduler.scheduleUpdate(this, Scheduler::kSystemPriority + 1, [this](float) { dispatchResponses(); });
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    ensureScheduled();
    uint64_t id = nextId_++;
    inFlight_.emplace(id, request);
    log(LogLevel::Debug, "HTTP %s %s", request->getRequestType() == HttpRequest::Type::Post ? "POST" : "GET",
        request->getUrl().c_str());
    if (worker_->isRunning()) {
        worker_->submit(jobFor(id, *request));
        return;
    }
    // Still answered through dispatch, like every other reply.
    HttpResult failed;
    failed.id = id;
    failed.error = "HTTP client not running";
    // Waits for the next dispatchResponses, so the handler does not run inside send, before the
    // caller has finished its own setup.
    unsent_.push_back(std::move(failed));
}

void HttpClient::dispatchResponses() {
    // Both sources are emptied into a local list before a handler runs. A handler may call send,
    // and a failure that this adds to unsent_ waits for the next call instead of changing the list
    // being walked.
    std::vector<HttpResult> results = std::exchange(unsent_, {});
    for (HttpResult& result : worker_->takeResults()) results.push_back(std::move(result));
    for (HttpResult& result : results) deliver(std::move(result));
}

void HttpClient::deliver(HttpResult&& result) {
    auto it = inFlight_.find(result.id);
    if (it == inFlight_.end()) return;
    RefPtr<HttpRequest> request = std::move(it->second);
    // Erased before the handler runs, so getPendingCount() no longer includes this request there,
    // and a send from the handler may grow the map freely. The local reference keeps the request
    // alive meanwhile.
    inFlight_.erase(it);
    RefPtr<HttpResponse> response = HttpResponse::create(request.get());
    response->setSucceed(result.succeed);
    response->setResponseCode(result.code);
    response->setResponseData(std::move(result.body));
    response->setErrorBuffer(std::move(result.error));
    log(LogLevel::Debug, "HTTP %s -> %ld %s", request->getUrl().c_str(), response->getResponseCode(),
        response->getErrorBuffer().c_str());
    request->deliver(this, response.get());
}

}  // namespace tern
