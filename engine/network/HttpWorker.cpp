#include "engine/network/HttpWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace tern {

namespace {

// Upper limit for one sleep of the loop; socket activity, libcurl's own timeouts, submit and the
// destructor end it sooner.
constexpr int kIdlePollMs = 1000;

void initCurlOnce() {
    // The function-local static makes this run once, even when several threads arrive together.
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)done;
}

// Redirects may only keep the scheme of the request, so an https exchange never drops to plain http.
std::string schemeOf(const std::string& url) {
    size_t colon = url.find("://");
    std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The scheme was lowercased above, so "HTTPS" also gives "https"; a URL without "://" falls
    // back to "http".
    return scheme == "https" ? "https" : "http";
}

}  // namespace

struct HttpWorker::Transfer {
    HttpJob job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string reply;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes before the header list, which it may still refer to.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    size_t limit() const {
        return job.maxReplyBytes > 0 && job.maxReplyBytes < kMaxReplyBytes ? job.maxReplyBytes
                                                                           : kMaxReplyBytes;
    }

    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        if (transfer->reply.size() + bytes > transfer->limit()) {
            transfer->tooLarge = true;
            return 0;
        }
        transfer->reply.append(data, bytes);
        return bytes;
    }

    bool configure() {
        easy = curl_easy_init();
        if (!easy) return false;
        curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
        // Keeps libcurl from using signals for timeouts, which do not suit a multi-threaded
        // program.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        // libcurl copies string options like this one, so the temporary may die at the end of the
        // statement.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, schemeOf(job.url).c_str());
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.timeoutMs);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        if (job.post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
            // Unlike other strings the body is not copied: job.body must stay unchanged until the
            // transfer ends. The explicit size above lets it contain zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job.body.data());
        }
        for (const std::string& line : job.headers) headers = curl_slist_append(headers, line.c_str());
        if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        return true;
    }

    HttpResult result(CURLcode code) const {
        HttpResult out;
        out.id = job.id;
        if (code != CURLE_OK) {
            // A reply cut short (timeout, dropped connection, too large) may already have sent "200" and
            // part of its body; neither is the server's answer, so a failed exchange carries no code and no
            // data.
            out.error = tooLarge       ? "reply larger than " + std::to_string(limit()) + " bytes"
                        : *errorBuffer ? errorBuffer
                                       : curl_easy_strerror(code);
            return out;
        }
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &out.code);
        out.body = reply;
        if (out.code < 200 || out.code > 299) {
            out.error = "server answered with status " + std::to_string(out.code);
        } else {
            out.succeed = true;
        }
        return out;
    }
};

HttpWorker::HttpWorker() {
    initCurlOnce();
    multi_ = curl_multi_init();
    // Without a multi handle no thread starts, and submit and the destructor return early.
    if (multi_) thread_ = std::thread(&HttpWorker::run, this);
}

HttpWorker::~HttpWorker() {
    if (!multi_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    // The thread has been joined, so active_ and the multi handle may be used here. Each easy
    // handle is detached first, then freed by clear(), and the multi handle goes last, as libcurl
    // requires.
    for (auto& entry : active_) curl_multi_remove_handle(multi_, entry.second->easy);
    active_.clear();
    curl_multi_cleanup(multi_);
}

void HttpWorker::submit(HttpJob job) {
    if (!multi_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.push_back(std::move(job));
    }
    // If the thread is not sleeping at this moment, its next curl_multi_poll returns at once, so
    // the job does not sit out the idle time.
    curl_multi_wakeup(multi_);
}

std::vector<HttpResult> HttpWorker::takeResults() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(results_, {});
}

void HttpWorker::run() {
    for (;;) {
        std::deque<HttpJob> jobs;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Queued and running jobs get no result once stopping is set.
            if (stopping_) return;
            // Taken out in one step so that start runs unlocked; it locks mutex_ itself when a
            // transfer fails, and the mutex is not recursive.
            jobs.swap(queued_);
        }
        for (HttpJob& job : jobs) start(std::move(job));
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            // Handle and result are read before the call, because finish removes the handle and
            // the message is invalid after that.
            if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
        }
        curl_multi_poll(multi_, nullptr, 0, kIdlePollMs, nullptr);
    }
}

void HttpWorker::start(HttpJob job) {
    auto transfer = std::make_unique<Transfer>();
    transfer->job = std::move(job);
    if (!transfer->configure() || curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
        // A transfer that cannot start still yields a result, so its request gets an answer.
        HttpResult failed;
        failed.id = transfer->job.id;
        failed.error = "cannot start the transfer";
        std::lock_guard<std::mutex> lock(mutex_);
        results_.push_back(std::move(failed));
        return;
    }
    // Completion messages identify a transfer by its easy handle, so that is the key.
    void* key = transfer->easy;
    active_.emplace(key, std::move(transfer));
}

void HttpWorker::finish(void* easy, int code) {
    auto it = active_.find(easy);
    if (it == active_.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    active_.erase(it);
    // Must be detached before the Transfer is destroyed on return, which frees the handle.
    curl_multi_remove_handle(multi_, transfer->easy);
    // Built before locking, so copying a large body does not hold up the thread calling
    // takeResults.
    HttpResult result = transfer->result(static_cast<CURLcode>(code));
    std::lock_guard<std::mutex> lock(mutex_);
    results_.push_back(std::move(result));
}

}  // namespace tern
