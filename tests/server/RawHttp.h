#pragma once
// A minimal blocking HTTP/1.1 exchange over loopback, so server tests can send exactly the bytes they
// mean (oversized bodies, unknown paths) without going through a client library.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace testsupport {

struct RawReply {
    int status = 0;  // 0: no reply
    std::string body;
};

inline RawReply rawRequest(int port, const std::string& method, const std::string& target,
                           const std::string& body = "") {
    RawReply reply;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return reply;
    }
    const std::string request =
        method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
        "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
        body;
    size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    std::string raw;
    char buffer[4096];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        raw.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    const size_t space = raw.find(' ');
    const size_t split = raw.find("\r\n\r\n");
    if (space == std::string::npos || split == std::string::npos) return reply;
    reply.status = std::atoi(raw.c_str() + space + 1);
    reply.body = raw.substr(split + 4);
    return reply;
}

}  // namespace testsupport
