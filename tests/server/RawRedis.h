#pragma once
// One command to a Redis server over loopback, for tests that act on Redis behind a store's back.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace testsupport {

// The first line of the reply ("+OK", "-ERR ...", ":1"), or empty when there was none.
inline std::string rawRedisCommand(int port, const std::vector<std::string>& arguments) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    std::string line;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        std::string request = "*" + std::to_string(arguments.size()) + "\r\n";
        for (const std::string& argument : arguments)
            request += "$" + std::to_string(argument.size()) + "\r\n" + argument + "\r\n";
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
            char c = 0;
            while (::recv(fd, &c, 1, 0) == 1 && c != '\r') line += c;
        }
    }
    ::close(fd);
    return line;
}

}  // namespace testsupport
