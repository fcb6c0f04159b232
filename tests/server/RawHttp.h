#pragma once
// A minimal blocking HTTP/1.1 exchange over loopback, so server tests can send exactly the bytes they
// mean (oversized bodies, unknown paths) without going through a client library.

#include <string>

#include "tests/server/RawConnection.h"

namespace testsupport {

inline RawReply rawRequest(int port, const std::string& method, const std::string& target,
                           const std::string& body = "") {
    RawConnection connection(port);
    if (!connection.connected()) return RawReply();
    const std::string request =
        method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
        "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
        body;
    connection.send(request);
    return connection.readReply();
}

}  // namespace testsupport
