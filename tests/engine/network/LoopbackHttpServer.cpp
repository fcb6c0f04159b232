/*
 * Runs a small HTTP responder on its own thread. The constructor binds and starts serve, which
 * accepts one connection at a time and hands it to answer; that reads the request, records it, and
 * sends either raw bytes or a formatted reply. The replies and the record are shared with the
 * test's thread and guarded by mutex_. Every wait is cut into short ticks that look at stopping_,
 * so the destructor can set the flag and join without waiting out a delay.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace testsupport {

namespace {

constexpr int kTickMs = 10;

// sin_port stays 0 in the zeroed address, which lets the kernel pick a free port; getsockname then
// reports which one. On failure the result is -1 and port is left untouched. The caller owns the
// returned descriptor.
int bindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// True also when the peer hung up or the socket failed, so the caller must let recv or accept tell
// these apart. A timeout and a poll error both give false.
bool readable(int fd, int ms) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, ms) > 0;
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = bindLoopback(port_);
    // The port is already filled in when listen fails, so it is reset to 0, the value isListening
    // reads as failure. No thread is started then.
    if (listener_ < 0 || ::listen(listener_, 16) != 0) {
        port_ = 0;
        return;
    }
    thread_ = std::thread(&LoopbackHttpServer::serve, this);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The order matters: the flag ends the loops, join waits for the thread, and only then is the
    // listener closed, so serve never polls a descriptor that was closed or reused.
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

int LoopbackHttpServer::closedPort() {
    int port = 0;
    int fd = bindLoopback(port);
    if (fd >= 0) ::close(fd);
    return port;
}

std::string LoopbackHttpServer::url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
}

// The key is a path without a query, since replyFor cuts the target at '?' before the lookup. A
// second call for the same path replaces the first.
void LoopbackHttpServer::setReply(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path] = std::move(reply);
}

std::vector<LoopbackHttpServer::Received> LoopbackHttpServer::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

LoopbackHttpServer::Reply LoopbackHttpServer::replyFor(const std::string& target) const {
    // "/a?x=1" gives "/a"; without a '?' find returns npos and substr keeps the whole target.
    std::string path = target.substr(0, target.find('?'));
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = replies_.find(path);
    return it == replies_.end() ? Reply{404, "no such page", 0} : it->second;
}

void LoopbackHttpServer::setRawReply(const std::string& path, std::string bytes, int holdMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    raws_[path] = Raw{std::move(bytes), holdMs};
}

// Copies the entry out, so that sending and holding happen without the mutex.
bool LoopbackHttpServer::rawFor(const std::string& target, Raw& raw) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = raws_.find(target.substr(0, target.find('?')));
    if (it == raws_.end()) return false;
    raw = it->second;
    return true;
}

// Waits before a delayed reply; gives up when the server stops or the client hung up.
bool LoopbackHttpServer::pause(int connection, int ms) const {
    char probe;
    // Time is counted in whole ticks: 25 ms takes three of them, about 30 ms. With ms at 0 only
    // stopping_ is checked.
    for (int waited = 0; waited < ms && !stopping_; waited += kTickMs) {
        // MSG_PEEK leaves any bytes in the socket; 0 means the client closed, a negative result an
        // error.
        if (readable(connection, kTickMs) && ::recv(connection, &probe, 1, MSG_PEEK) <= 0) return false;
    }
    return !stopping_;
}

void LoopbackHttpServer::serve() {
    while (!stopping_) {
        if (!readable(listener_, kTickMs)) continue;
        int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        answer(connection);
        ::close(connection);
    }
}

bool LoopbackHttpServer::readRequest(int connection, Received& request) {
    std::string data;
    size_t headerEnd = std::string::npos;
    size_t wanted = 0;
    char buffer[4096];
    while (!stopping_) {
        // Runs its body once, when the blank line first appears. With headerEnd at 50 and a
        // Content-Length of 5, wanted is 50 + 4 + 5 = 59 bytes; without that header no body is
        // expected. The 16 skips the header's name, colon and space.
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::string head = data.substr(0, headerEnd);
            size_t length = head.find("Content-Length: ");
            wanted = headerEnd + 4 +
                     (length == std::string::npos ? 0 : std::strtoul(&head[length + 16], nullptr, 10));
        }
        if (headerEnd != std::string::npos && data.size() >= wanted) break;
        if (!readable(connection, kTickMs)) continue;
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<size_t>(n));
    }
    if (stopping_) return false;
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from
    // 4 on.
    size_t firstSpace = data.find(' ');
    size_t secondSpace = data.find(' ', firstSpace + 1);
    request.method = data.substr(0, firstSpace);
    request.target = data.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    request.headers = data.substr(0, headerEnd);
    request.body = data.substr(headerEnd + 4, wanted - headerEnd - 4);
    return true;
}

void LoopbackHttpServer::answer(int connection) {
    Received request;
    if (!readRequest(connection, request)) return;
    {
        // Recorded before anything is sent, so a client that has its reply also finds its request
        // in received(). The block ends the lock before replyFor takes the same non-recursive
        // mutex.
        std::lock_guard<std::mutex> lock(mutex_);
        received_.push_back(request);
    }
    Reply reply = replyFor(request.target);
    // A raw reply wins over one set with setReply for the same path.
    if (Raw raw; rawFor(request.target, raw)) {
        ::send(connection, raw.bytes.data(), raw.bytes.size(), MSG_NOSIGNAL);
        pause(connection, raw.holdMs);
        return;
    }
    if (!pause(connection, reply.delayMs)) return;
    std::string text =
        "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) +
        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(reply.body.size()) +
        "\r\nConnection: close\r\n\r\n" + reply.body;
    ::send(connection, text.data(), text.size(), MSG_NOSIGNAL);
}

}  // namespace testsupport
