#pragma once
// Finds where one HTTP/1.1 request ends in the bytes received so far, within the HttpLimits, so that
// a request is handed on only once it is whole and no client can make the server hold more than one
// request's worth of bytes. The request itself (method, target, headers) is parsed later, by the HTTP
// library; here only the framing headers are read: Content-Length, Transfer-Encoding and Expect.

#include <string_view>

#include "server/HttpLimits.h"

namespace ranking {

struct Framing {
    enum class Kind { Incomplete, Complete, Refused };
    Kind kind = Kind::Incomplete;
    // Complete: the bytes of the request, head and body.
    size_t length = 0;
    // Complete: the body is too large to be read; the request is handed on without it, to be refused,
    // and the connection closes after the reply since the body is never skipped.
    bool closeAfter = false;
    // Incomplete: the head is whole and asks for "100 Continue" before the client sends the body.
    bool expectsContinue = false;
    // Refused: the status of the error reply and why, for the reply and the log.
    int status = 0;
    const char* reason = "";
};

class RequestFramer {
public:
    explicit RequestFramer(const HttpLimits& limits);

    Framing frame(std::string_view received) const;

private:
    size_t maxRequestLineBytes_;
    size_t maxHeadBytes_;
    size_t maxBodyBytes_;
};

}  // namespace ranking
