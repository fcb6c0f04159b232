#include "server/ConnectionLoop.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace ranking {

namespace {

// How often deadlines are checked; a deadline is met to within this.
constexpr int kSweepMillis = 100;
// After a refusal the rest of what the client sends is read and dropped for a short while, so that
// closing does not reset the connection before the client has read the reply.
constexpr auto kDrainTime = std::chrono::seconds(1);
constexpr size_t kDrainBytes = 1 << 20;
// Accepting pauses this long when the process is out of file descriptors.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
constexpr size_t kReadChunk = 16 * 1024;

const char* reasonPhrase(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 414:
            return "URI Too Long";
        case 431:
            return "Request Header Fields Too Large";
        default:
            return "Service Unavailable";
    }
}

void describe(const sockaddr_storage& address, std::string& text, int& port) {
    char buffer[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, buffer, sizeof buffer);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, buffer, sizeof buffer);
        port = ntohs(v6.sin6_port);
    }
    text = buffer;
}

void logRefusal(int status, const std::string& why) {
    std::fprintf(stderr, "ranking-server: refused %d (%s)\n", status, why.c_str());
}

// A reply that fits the socket buffer of a connection that was just accepted; what does not go out is
// given up, since the connection is closed anyway.
void sendOnce(int fd, const std::string& text) {
    [[maybe_unused]] const ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

}  // namespace

struct ConnectionLoop::Connection {
    enum class State { Reading, Serving, Writing, Draining };

    int fd = -1;
    SocketEndpoints endpoints;
    State state = State::Reading;
    uint32_t watched = 0;  // events the epoll set watches; 0 when the socket is not in it
    std::string input;     // received and not yet answered
    std::string output;    // reply not yet sent
    size_t outputSent = 0;
    size_t requestLength = 0;  // of the request a request thread is answering
    bool closeAfterReply = false;
    bool waitingForFirstByte = false;
    bool continueSent = false;
    size_t served = 0;
    size_t drained = 0;
    Clock::time_point waitBegan;  // when the unfinished request began; the oldest makes room first
    Clock::time_point deadline;
};

ConnectionLoop::ConnectionLoop(const HttpLimits& limits, RequestHandler handler, RefusalBody refusalBody)
    : limits_(limits), framer_(limits), handler_(std::move(handler)), refusalBody_(std::move(refusalBody)) {
    epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wakeFd_;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &event);
}

ConnectionLoop::~ConnectionLoop() {
    closeAll();
    for (int fd : {listenFd_, wakeFd_, epollFd_})
        if (fd >= 0) ::close(fd);
}

bool ConnectionLoop::bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    for (addrinfo* a = found; a && listenFd_ < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0) {
            listenFd_ = fd;
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    if (listenFd_ < 0) return false;
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &length);
    std::string address;
    describe(bound, address, port_);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listenFd_;
    return ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &event) == 0;
}

bool ConnectionLoop::run() {
    if (listenFd_ < 0 || epollFd_ < 0 || wakeFd_ < 0) return false;
    threads_ = std::make_unique<httplib::ThreadPool>(limits_.requestThreads);
    bool ok = true;
    epoll_event events[64];
    Clock::time_point nextSweep = Clock::now();
    while (!stopping_) {
        const int n = ::epoll_wait(epollFd_, events, 64, kSweepMillis);
        if (n < 0 && errno != EINTR) {
            std::perror("ranking-server: epoll_wait");
            ok = false;
            break;
        }
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == listenFd_) {
                acceptAll();
            } else if (fd == wakeFd_) {
                uint64_t count = 0;
                [[maybe_unused]] const ssize_t got = ::read(wakeFd_, &count, sizeof count);
                takeReturned();
            } else if (auto it = connections_.find(fd); it != connections_.end()) {
                onEvent(*it->second, events[i].events);
            }
        }
        const Clock::time_point now = Clock::now();
        if (now >= nextSweep) {
            sweep(now);
            nextSweep = now + std::chrono::milliseconds(kSweepMillis);
        }
    }
    // Requests being answered finish; their replies are not sent.
    threads_->shutdown();
    threads_.reset();
    returned_.clear();
    closeAll();
    return ok;
}

void ConnectionLoop::stop() {
    stopping_ = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

// --- Admission ---

void ConnectionLoop::acceptAll() {
    while (!acceptPaused_) {
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        const int fd =
            ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                std::fprintf(stderr, "ranking-server: out of file descriptors, pausing accepts\n");
                ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
                acceptPaused_ = true;
                acceptPausedUntil_ = Clock::now() + kAcceptPause;
            }
            return;
        }
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        describe(peer, c->endpoints.remoteAddress, c->endpoints.remotePort);
        if (!admit(fd, c->endpoints.remoteAddress)) {
            ::close(fd);
            continue;
        }
        sockaddr_storage local{};
        length = sizeof local;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
        describe(local, c->endpoints.localAddress, c->endpoints.localPort);
        // Replies go out in more than one write; without this, delayed acknowledgements hold each back.
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        c->waitBegan = Clock::now();
        c->deadline = c->waitBegan + limits_.requestDeadline;
        ++perAddress_[c->endpoints.remoteAddress];
        Connection& added = *c;
        connections_.emplace(fd, std::move(c));
        watch(added, EPOLLIN);
    }
}

// Whether a new connection from the address may open; when not, it has been told why and the caller
// closes it.
bool ConnectionLoop::admit(int fd, const std::string& address) {
    const auto it = perAddress_.find(address);
    const char* why = nullptr;
    if (it != perAddress_.end() && it->second >= limits_.maxConnectionsPerAddress)
        why = "too many connections from this address";
    else if (connections_.size() >= limits_.maxConnections && !evictSlowest())
        why = "too many connections";
    if (!why) return true;
    logRefusal(503, why);
    sendOnce(fd, refusal(503, why));
    return false;
}

// Closes the connection that has waited longest for a request it has not finished sending; false
// when every connection is busy with a whole request.
bool ConnectionLoop::evictSlowest() {
    Connection* slowest = nullptr;
    for (auto& [fd, c] : connections_)
        if (c->state == Connection::State::Reading && (!slowest || c->waitBegan < slowest->waitBegan))
            slowest = c.get();
    if (!slowest) return false;
    std::fprintf(stderr, "ranking-server: dropped the slowest connection to make room\n");
    close(*slowest);
    return true;
}

// --- Requests ---

void ConnectionLoop::onEvent(Connection& c, uint32_t events) {
    switch (c.state) {
        case Connection::State::Reading:
            return readInput(c);
        case Connection::State::Writing:
            if (events & (EPOLLERR | EPOLLHUP)) return close(c);
            return flush(c);
        case Connection::State::Draining:
            return drain(c);
        case Connection::State::Serving:
            return;
    }
}

void ConnectionLoop::readInput(Connection& c) {
    // One whole request at most: the framer has decided by then.
    const size_t capacity = limits_.maxHeadBytes + limits_.maxBodyBytes;
    char chunk[kReadChunk];
    while (c.input.size() < capacity) {
        const ssize_t n = ::recv(c.fd, chunk, std::min(sizeof chunk, capacity - c.input.size()), 0);
        if (n > 0) {
            c.input.append(chunk, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0 && errno == EINTR) continue;
        // The client is gone, or has stopped sending before its request was whole.
        return close(c);
    }
    advance(c);
}

void ConnectionLoop::advance(Connection& c) {
    if (c.waitingForFirstByte && !c.input.empty()) {
        c.waitingForFirstByte = false;
        c.waitBegan = Clock::now();
        c.deadline = c.waitBegan + limits_.requestDeadline;
    }
    const Framing framing = framer_.frame(c.input);
    switch (framing.kind) {
        case Framing::Kind::Complete:
            return dispatch(c, framing.length, framing.closeAfter);
        case Framing::Kind::Refused:
            return refuse(c, framing.status, framing.reason);
        case Framing::Kind::Incomplete:
            if (framing.expectsContinue && !c.continueSent) {
                c.continueSent = true;
                sendOnce(c.fd, "HTTP/1.1 100 Continue\r\n\r\n");
            }
            return watch(c, EPOLLIN);
    }
}

void ConnectionLoop::dispatch(Connection& c, size_t length, bool closeAfter) {
    watch(c, 0);
    c.state = Connection::State::Serving;
    c.requestLength = length;
    c.closeAfterReply = closeAfter || ++c.served >= limits_.requestsPerConnection;
    Connection* serving = &c;
    threads_->enqueue([this, serving] {
        const std::string_view request(serving->input.data(), serving->requestLength);
        const bool keepOpen =
            handler_(request, serving->endpoints, serving->closeAfterReply, serving->output);
        if (!keepOpen) serving->closeAfterReply = true;
        {
            std::lock_guard<std::mutex> lock(returnedMutex_);
            returned_.push_back(serving);
        }
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
    });
}

void ConnectionLoop::takeReturned() {
    std::vector<Connection*> answered;
    {
        std::lock_guard<std::mutex> lock(returnedMutex_);
        answered.swap(returned_);
    }
    for (Connection* c : answered) {
        c->input.erase(0, c->requestLength);
        c->state = Connection::State::Writing;
        c->outputSent = 0;
        c->deadline = Clock::now() + limits_.replyDeadline;
        flush(*c);
    }
}

void ConnectionLoop::flush(Connection& c) {
    while (c.outputSent < c.output.size()) {
        const ssize_t n =
            ::send(c.fd, c.output.data() + c.outputSent, c.output.size() - c.outputSent, MSG_NOSIGNAL);
        if (n > 0) {
            c.outputSent += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return watch(c, EPOLLOUT);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return close(c);
        }
    }
    c.output.clear();
    c.outputSent = 0;
    if (c.closeAfterReply) return startDraining(c);
    c.state = Connection::State::Reading;
    c.continueSent = false;
    c.waitingForFirstByte = true;
    c.waitBegan = Clock::now();
    c.deadline = c.waitBegan + limits_.keepAliveIdle;
    // The next request may have arrived with this one.
    advance(c);
}

void ConnectionLoop::refuse(Connection& c, int status, const char* why) {
    logRefusal(status, why);
    c.input.clear();
    c.output = refusal(status, why);
    c.outputSent = 0;
    c.closeAfterReply = true;
    c.state = Connection::State::Writing;
    c.deadline = Clock::now() + limits_.replyDeadline;
    flush(c);
}

void ConnectionLoop::startDraining(Connection& c) {
    ::shutdown(c.fd, SHUT_WR);
    c.input.clear();
    c.input.shrink_to_fit();
    c.state = Connection::State::Draining;
    c.drained = 0;
    c.deadline = Clock::now() + kDrainTime;
    watch(c, EPOLLIN);
    drain(c);
}

void ConnectionLoop::drain(Connection& c) {
    char chunk[kReadChunk];
    while (c.drained < kDrainBytes) {
        const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            c.drained += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else if (!(n < 0 && errno == EINTR)) {
            break;
        }
    }
    close(c);
}

void ConnectionLoop::sweep(Clock::time_point now) {
    if (acceptPaused_ && now >= acceptPausedUntil_) {
        acceptPaused_ = false;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = listenFd_;
        ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &event);
    }
    std::vector<Connection*> late;
    for (auto& [fd, c] : connections_)
        if (c->state != Connection::State::Serving && now >= c->deadline) late.push_back(c.get());
    for (Connection* c : late) {
        // A request begun and not finished is told so; an idle connection just closes.
        if (c->state == Connection::State::Reading && !c->input.empty())
            refuse(*c, 408, "the request did not arrive in time");
        else
            close(*c);
    }
}

// --- Sockets ---

void ConnectionLoop::watch(Connection& c, uint32_t events) {
    if (events == c.watched) return;
    epoll_event event{};
    event.events = events;
    event.data.fd = c.fd;
    // A socket that is watched for nothing leaves the set, since hang-ups would still be reported.
    if (events == 0)
        ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, c.fd, nullptr);
    else
        ::epoll_ctl(epollFd_, c.watched == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, c.fd, &event);
    c.watched = events;
}

void ConnectionLoop::close(Connection& c) {
    const int fd = c.fd;
    if (c.watched) ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
    const auto count = perAddress_.find(c.endpoints.remoteAddress);
    if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
    ::close(fd);
    connections_.erase(fd);
}

void ConnectionLoop::closeAll() {
    for (auto& [fd, c] : connections_) ::close(fd);
    connections_.clear();
    perAddress_.clear();
}

std::string ConnectionLoop::refusal(int status, const std::string& why) const {
    const std::string body = refusalBody_(status, why);
    return "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace ranking
