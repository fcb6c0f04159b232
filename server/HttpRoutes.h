#pragma once
// The HTTP library's request parsing, routing and reply writing, fed one whole request at a time by
// the connection loop instead of reading sockets itself: the library reads request lines and headers
// without a bound and holds a thread per connection while it waits, which the loop does not.

#include <httplib.h>

namespace ranking {

class HttpRoutes : public httplib::Server {
public:
    // Parses the request on the stream, runs its route and writes the reply to the stream; false when
    // the connection is to be closed after this reply. The reply says so when `lastOnConnection`.
    bool serve(httplib::Stream& stream, bool lastOnConnection);
};

}  // namespace ranking
