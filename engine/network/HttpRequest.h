#pragma once
// One HTTP request and who receives its reply. The receiver object is retained from the moment the
// handler is set until the reply has been handed to it (or the client drops the request), so a screen
// that closes while its request is in flight is never called after it was freed.

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"

namespace tern {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    // The numbers are logged by reply handlers, so they are fixed.
    enum class Type { Get = 0, Post = 1 };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    static HttpRequest* create() { return createObject<HttpRequest>(); }
    bool init() { return true; }

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    // The body sent with a POST.
    void setRequestData(const std::string& body) { body_ = body; }
    void setRequestData(const char* data, size_t length) {
        body_.assign(data ? data : "", data ? length : 0);
    }
    const std::string& getRequestData() const { return body_; }
    // Whole header lines, "Content-Type: application/json".
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    // Longest time for the whole exchange, in seconds; connecting gets at most kConnectTimeout of it.
    void setTimeout(float seconds) { timeout_ = seconds > 0 ? seconds : kDefaultTimeout; }
    float getTimeout() const { return timeout_; }
    float getConnectTimeout() const { return timeout_ < kConnectTimeout ? timeout_ : kConnectTimeout; }
    // The longest reply the caller keeps: the transport stops reading a longer one and reports it as
    // failed, so an endless reply never grows past what the caller would take. 0 is the transport's own
    // bound.
    void setMaxReplyBytes(size_t bytes) { maxReplyBytes_ = bytes; }
    size_t getMaxReplyBytes() const { return maxReplyBytes_; }

    // The handler is a member function of a reference-counted target.
    template <typename T>
    void setResponseCallback(T* target, void (T::*handler)(HttpClient*, HttpResponse*)) {
        static_assert(std::is_base_of<Ref, T>::value, "the target must be reference counted");
        if (!target || !handler) return setResponseCallback(Callback());
        target_ = target;
        callback_ = [target, handler](HttpClient* client, HttpResponse* response) {
            (target->*handler)(client, response);
        };
    }
    void setResponseCallback(Callback callback) {
        target_ = nullptr;
        callback_ = std::move(callback);
    }
    Ref* getTarget() const { return target_.get(); }

    // Hands the reply to the handler once, then lets go of the target (after the handler returned).
    void deliver(HttpClient* client, HttpResponse* response);

    static constexpr float kDefaultTimeout = 30;
    static constexpr float kConnectTimeout = 10;

private:
    std::string url_;
    Type type_ = Type::Get;
    std::string body_;
    std::vector<std::string> headers_;
    std::string tag_;
    float timeout_ = kDefaultTimeout;
    size_t maxReplyBytes_ = 0;
    RefPtr<Ref> target_;
    Callback callback_;
};

}  // namespace tern
