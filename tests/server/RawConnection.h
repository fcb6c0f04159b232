#pragma once
// One client connection over loopback that sends exactly the bytes a test gives, from a chosen
// loopback address (127.0.0.2 and so on are all this machine), and reads the replies as they come.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testsupport {

struct RawReply {
    int status = 0;    // 0: no reply
    std::string head;  // the status line and the headers
    std::string body;
};

class RawConnection {
public:
    explicit RawConnection(int port, const char* source = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &address.sin_addr);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { ::close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }

    // False when the server stopped taking the bytes.
    bool send(const std::string& bytes) {
        for (size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // Sends `bytes` as long as the server takes them and gives no answer; the count sent.
    size_t sendUntilAnswered(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            pollfd ready{fd_, POLLIN | POLLOUT, 0};
            if (::poll(&ready, 1, 10000) <= 0 || (ready.revents & (POLLIN | POLLERR | POLLHUP))) break;
            const ssize_t n =
                ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        return sent;
    }

    // The next final reply (interim 1xx replies are skipped, see sawContinue()); status 0 when the
    // connection ended or nothing came within the time.
    RawReply readReply(int timeoutMillis = 10000) {
        RawReply reply;
        for (;;) {
            const size_t split = pending_.find("\r\n\r\n");
            if (split != std::string::npos) {
                const int status = std::atoi(pending_.c_str() + pending_.find(' ') + 1);
                if (status >= 100 && status < 200) {
                    sawContinue_ = true;
                    pending_.erase(0, split + 4);
                    continue;
                }
                const size_t length = contentLength(pending_.substr(0, split));
                if (pending_.size() >= split + 4 + length) {
                    reply.status = status;
                    reply.head = pending_.substr(0, split);
                    reply.body = pending_.substr(split + 4, length);
                    pending_.erase(0, split + 4 + length);
                    return reply;
                }
            }
            if (!receive(timeoutMillis)) return reply;
        }
    }

    // True while the server keeps the connection open without having said anything.
    bool stillOpen() {
        char byte = 0;
        const ssize_t n = ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }

    // True once the server has closed the connection (waiting up to the time for it).
    bool endedBy(int timeoutMillis = 10000) {
        while (receive(timeoutMillis)) {
        }
        return ended_;
    }

    bool sawContinue() const { return sawContinue_; }

private:
    static size_t contentLength(const std::string& head) {
        const size_t at = head.find("Content-Length: ");
        return at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 16, nullptr, 10);
    }

    bool receive(int timeoutMillis) {
        pollfd ready{fd_, POLLIN, 0};
        if (::poll(&ready, 1, timeoutMillis) <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) {
            ended_ = true;
            return false;
        }
        pending_.append(buffer, static_cast<size_t>(n));
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
    bool ended_ = false;
    bool sawContinue_ = false;
    std::string pending_;
};

}  // namespace testsupport
