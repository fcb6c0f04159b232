#pragma once
// The thread that performs HTTP transfers with libcurl. It only sees plain copies of the requests and
// hands back plain results, so no reference-counted object is ever touched off the main thread.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tern {

struct HttpJob {
    uint64_t id = 0;
    bool post = false;
    std::string url;
    std::string body;
    std::vector<std::string> headers;
    long timeoutMs = 0;
    long connectTimeoutMs = 0;
    size_t maxReplyBytes = 0;  // 0: kMaxReplyBytes
};

struct HttpResult {
    uint64_t id = 0;
    // The exchange finished and the status code is 2xx.
    bool succeed = false;
    // The status and body of a complete reply; 0 and empty when the exchange did not complete.
    long code = 0;
    std::string body;
    std::string error;
};

class HttpWorker {
public:
    // Replies larger than this (or than the job's own bound) are cut off and reported as failures.
    static constexpr size_t kMaxReplyBytes = 32u << 20;

    HttpWorker();
    // Stops at once: transfers in flight are aborted, queued jobs and unread results are dropped.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    bool isRunning() const { return multi_ != nullptr; }
    void submit(HttpJob job);
    // The results finished since the last call, in the order they finished.
    std::vector<HttpResult> takeResults();

private:
    struct Transfer;

    void run();
    void start(HttpJob job);
    void finish(void* easy, int code);

    void* multi_ = nullptr;  // libcurl's multi handle (CURLM is void)
    std::mutex mutex_;
    std::deque<HttpJob> queued_;
    std::vector<HttpResult> results_;
    bool stopping_ = false;
    // Worker thread only.
    std::unordered_map<void*, std::unique_ptr<Transfer>> active_;
    std::thread thread_;
};

}  // namespace tern
