#pragma once
// The outcome of one request as its handler sees it.

#include <string>

#include "engine/base/Ref.h"
#include "engine/network/HttpRequest.h"

namespace tern {

class HttpResponse : public Ref {
public:
    static HttpResponse* create(HttpRequest* request) { return createObject<HttpResponse>(request); }
    bool init(HttpRequest* request) {
        request_ = request;
        return request != nullptr;
    }

    // True when the exchange completed and the server answered with a 2xx code.
    bool isSucceed() const { return succeed_; }
    // The server's status code; 0 when no complete reply arrived (refused, timed out, cut short).
    long getResponseCode() const { return code_; }
    // The body of a complete reply, whatever its status; empty when the exchange did not complete.
    const std::string& getResponseData() const { return data_; }
    // Why the request failed, empty on success.
    const std::string& getErrorBuffer() const { return error_; }
    HttpRequest* getHttpRequest() const { return request_.get(); }

    void setSucceed(bool succeed) { succeed_ = succeed; }
    void setResponseCode(long code) { code_ = code; }
    void setResponseData(std::string data) { data_ = std::move(data); }
    void setErrorBuffer(std::string error) { error_ = std::move(error); }

private:
    RefPtr<HttpRequest> request_;
    bool succeed_ = false;
    long code_ = 0;
    std::string data_;
    std::string error_;
};

}  // namespace tern
