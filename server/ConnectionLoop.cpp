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
#include <thread>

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

struct ConnectionLoop::Lane {
    int epollFd = -1;
    int wakeFd = -1;
    std::unordered_map<int, std::unique_ptr<Connection>> connections;
    // Set while accepting is paused because the process ran out of file descriptors.
    bool acceptPaused = false;
    Clock::time_point acceptPausedUntil;
};

struct ConnectionLoop::Connection {
    enum class State { Reading, Writing, Draining };

    Lane* lane = nullptr;
    int fd = -1;
    SocketEndpoints endpoints;
    State state = State::Reading;
    uint32_t watched = 0;  // events the lane's epoll set watches
    std::string input;     // received and not yet answered
    std::string output;    // reply not yet sent
    size_t outputSent = 0;
    bool closeAfterReply = false;
    bool waitingForFirstByte = false;
    bool continueSent = false;
    size_t served = 0;
    size_t drained = 0;
    Clock::time_point waitBegan;  // when the unfinished request began; the oldest makes room first
    Clock::time_point deadline;
};

namespace {

void listenOn(int epollFd, int listenFd) {
    epoll_event event{};
    // Each new connection wakes one lane only.
    event.events = EPOLLIN | EPOLLEXCLUSIVE;
    event.data.fd = listenFd;
    ::epoll_ctl(epollFd, EPOLL_CTL_ADD, listenFd, &event);
}

}  // namespace

ConnectionLoop::ConnectionLoop(const HttpLimits& limits, RequestHandler handler, RefusalBody refusalBody)
    : limits_(limits), framer_(limits), handler_(std::move(handler)), refusalBody_(std::move(refusalBody)) {
    for (size_t i = 0; i < std::max<size_t>(1, limits_.requestThreads); ++i) {
        auto lane = std::make_unique<Lane>();
        lane->epollFd = ::epoll_create1(EPOLL_CLOEXEC);
        lane->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = lane->wakeFd;
        ::epoll_ctl(lane->epollFd, EPOLL_CTL_ADD, lane->wakeFd, &event);
        lanes_.push_back(std::move(lane));
    }
}

ConnectionLoop::~ConnectionLoop() {
    for (auto& lane : lanes_) {
        for (auto& [fd, c] : lane->connections) ::close(fd);
        for (int fd : {lane->wakeFd, lane->epollFd})
            if (fd >= 0) ::close(fd);
    }
    if (listenFd_ >= 0) ::close(listenFd_);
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
    for (auto& lane : lanes_) listenOn(lane->epollFd, listenFd_);
    return true;
}

bool ConnectionLoop::run() {
    if (listenFd_ < 0) return false;
    std::vector<std::thread> others;
    std::atomic<bool> failed{false};
    for (size_t i = 1; i < lanes_.size(); ++i)
        others.emplace_back([this, &failed, i] {
            if (!runLane(*lanes_[i])) failed = true;
        });
    if (!runLane(*lanes_[0])) failed = true;
    // A lane that failed stops the others.
    stop();
    for (std::thread& t : others) t.join();
    for (auto& lane : lanes_) {
        while (!lane->connections.empty()) close(*lane->connections.begin()->second);
    }
    return !failed;
}

size_t ConnectionLoop::openConnections() {
    std::lock_guard<std::mutex> lock(admissionMutex_);
    return open_;
}

void ConnectionLoop::stop() {
    stopping_ = true;
    const uint64_t one = 1;
    for (auto& lane : lanes_) {
        [[maybe_unused]] const ssize_t written = ::write(lane->wakeFd, &one, sizeof one);
    }
}

bool ConnectionLoop::runLane(Lane& lane) {
    epoll_event events[64];
    Clock::time_point nextSweep = Clock::now();
    while (!stopping_) {
        const int n = ::epoll_wait(lane.epollFd, events, 64, kSweepMillis);
        if (n < 0 && errno != EINTR) {
            std::perror("ranking-server: epoll_wait");
            return false;
        }
        for (int i = 0; i < n && !stopping_; ++i) {
            const int fd = events[i].data.fd;
            if (fd == listenFd_) {
                acceptAll(lane);
            } else if (auto it = lane.connections.find(fd); it != lane.connections.end()) {
                onEvent(*it->second, events[i].events);
            }
        }
        const Clock::time_point now = Clock::now();
        if (now >= nextSweep) {
            sweep(lane, now);
            nextSweep = now + std::chrono::milliseconds(kSweepMillis);
        }
    }
    return true;
}

// --- Admission ---

void ConnectionLoop::acceptAll(Lane& lane) {
    while (!lane.acceptPaused) {
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        const int fd =
            ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                std::fprintf(stderr, "ranking-server: out of file descriptors, pausing accepts\n");
                ::epoll_ctl(lane.epollFd, EPOLL_CTL_DEL, listenFd_, nullptr);
                lane.acceptPaused = true;
                lane.acceptPausedUntil = Clock::now() + kAcceptPause;
            }
            return;
        }
        auto c = std::make_unique<Connection>();
        c->lane = &lane;
        c->fd = fd;
        describe(peer, c->endpoints.remoteAddress, c->endpoints.remotePort);
        if (!admit(lane, fd, c->endpoints.remoteAddress)) {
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
        Connection& added = *c;
        lane.connections.emplace(fd, std::move(c));
        watch(added, EPOLLIN);
    }
}

// Counts a new connection from the address in when it may open; otherwise it has been told why and
// the caller closes it.
bool ConnectionLoop::admit(Lane& lane, int fd, const std::string& address) {
    const char* why = nullptr;
    bool full = false;
    {
        std::lock_guard<std::mutex> lock(admissionMutex_);
        const auto it = perAddress_.find(address);
        if (it != perAddress_.end() && it->second >= limits_.maxConnectionsPerAddress)
            why = "too many connections from this address";
        full = open_ >= limits_.maxConnections;
    }
    // Outside the lock: closing a connection takes it.
    if (!why && full && !evictSlowest(lane)) why = "too many connections";
    if (why) {
        logRefusal(503, why);
        sendOnce(fd, refusal(503, why));
        return false;
    }
    std::lock_guard<std::mutex> lock(admissionMutex_);
    ++open_;
    ++perAddress_[address];
    return true;
}

// Closes the lane's connection that has waited longest for a request it has not finished sending;
// false when none is waiting for one.
bool ConnectionLoop::evictSlowest(Lane& lane) {
    Connection* slowest = nullptr;
    for (auto& [fd, c] : lane.connections)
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
            if (send(c) == Sent::All && afterReply(c)) advance(c);
            return;
        case Connection::State::Draining:
            return drain(c);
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

// Answers the requests that have arrived whole, one after the other, as long as the client takes
// the replies.
void ConnectionLoop::advance(Connection& c) {
    for (;;) {
        if (c.waitingForFirstByte && !c.input.empty()) {
            c.waitingForFirstByte = false;
            c.waitBegan = Clock::now();
            c.deadline = c.waitBegan + limits_.requestDeadline;
        }
        if (!prepareReply(c)) return watch(c, EPOLLIN);
        c.state = Connection::State::Writing;
        c.deadline = Clock::now() + limits_.replyDeadline;
        if (send(c) != Sent::All || !afterReply(c)) return;
    }
}

// Frames the next request and, when it is whole or refused, puts its reply in the output; false
// while it is still arriving.
bool ConnectionLoop::prepareReply(Connection& c) {
    const Framing framing = framer_.frame(c.input);
    switch (framing.kind) {
        case Framing::Kind::Incomplete:
            if (framing.expectsContinue && !c.continueSent) {
                c.continueSent = true;
                sendOnce(c.fd, "HTTP/1.1 100 Continue\r\n\r\n");
            }
            return false;
        case Framing::Kind::Refused:
            logRefusal(framing.status, framing.reason);
            c.input.clear();
            c.output = refusal(framing.status, framing.reason);
            c.closeAfterReply = true;
            return true;
        case Framing::Kind::Complete:
            c.closeAfterReply = framing.closeAfter || ++c.served >= limits_.requestsPerConnection;
            if (!handler_(std::string_view(c.input.data(), framing.length), c.endpoints, c.closeAfterReply,
                          c.output))
                c.closeAfterReply = true;
            c.input.erase(0, framing.length);
            return true;
    }
    return false;
}

ConnectionLoop::Sent ConnectionLoop::send(Connection& c) {
    while (c.outputSent < c.output.size()) {
        const ssize_t n =
            ::send(c.fd, c.output.data() + c.outputSent, c.output.size() - c.outputSent, MSG_NOSIGNAL);
        if (n > 0) {
            c.outputSent += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            watch(c, EPOLLOUT);
            return Sent::Waiting;
        } else if (!(n < 0 && errno == EINTR)) {
            close(c);
            return Sent::Closed;
        }
    }
    c.output.clear();
    c.outputSent = 0;
    return Sent::All;
}

// After a reply went out: true when the connection waits for its next request, false when it is
// being closed.
bool ConnectionLoop::afterReply(Connection& c) {
    if (c.closeAfterReply) {
        startDraining(c);
        return false;
    }
    c.state = Connection::State::Reading;
    c.continueSent = false;
    c.waitingForFirstByte = true;
    c.waitBegan = Clock::now();
    c.deadline = c.waitBegan + limits_.keepAliveIdle;
    return true;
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

void ConnectionLoop::sweep(Lane& lane, Clock::time_point now) {
    if (lane.acceptPaused && now >= lane.acceptPausedUntil) {
        lane.acceptPaused = false;
        listenOn(lane.epollFd, listenFd_);
    }
    std::vector<Connection*> late;
    for (auto& [fd, c] : lane.connections)
        if (now >= c->deadline) late.push_back(c.get());
    for (Connection* c : late) {
        // A request begun and not finished is told so; an idle connection just closes.
        if (c->state != Connection::State::Reading || c->input.empty()) {
            close(*c);
            continue;
        }
        logRefusal(408, "the request did not arrive in time");
        c->input.clear();
        c->output = refusal(408, "the request did not arrive in time");
        c->closeAfterReply = true;
        c->state = Connection::State::Writing;
        c->deadline = now + limits_.replyDeadline;
        if (send(*c) == Sent::All) afterReply(*c);
    }
}

// --- Sockets ---

void ConnectionLoop::watch(Connection& c, uint32_t events) {
    if (events == c.watched) return;
    epoll_event event{};
    event.events = events;
    event.data.fd = c.fd;
    ::epoll_ctl(c.lane->epollFd, c.watched == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, c.fd, &event);
    c.watched = events;
}

void ConnectionLoop::close(Connection& c) {
    const int fd = c.fd;
    Lane& lane = *c.lane;
    ::epoll_ctl(lane.epollFd, EPOLL_CTL_DEL, fd, nullptr);
    {
        std::lock_guard<std::mutex> lock(admissionMutex_);
        --open_;
        const auto count = perAddress_.find(c.endpoints.remoteAddress);
        if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
    }
    ::close(fd);
    lane.connections.erase(fd);
}

std::string ConnectionLoop::refusal(int status, const std::string& why) const {
    const std::string body = refusalBody_(status, why);
    return "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace ranking
