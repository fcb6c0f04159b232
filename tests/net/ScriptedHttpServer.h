/*
 * Runs one worker thread that takes connections on a port the kernel picks, reads once from each,
 * waits out the delay, sends the fixed reply and closes. Clients are served one after another, so
 * a second one sits in the listen queue through the first one's delay. The destructor raises a
 * flag that the accept, delay and send loops check, so a test can end in the middle of a long
 * delay.
 */
#pragma once
// A loopback server that answers every request with one canned reply after a delay, for the faults a
// real ranking server does not make on purpose: late replies, garbage, huge bodies.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace nettest {

class ScriptedHttpServer {
public:
    ScriptedHttpServer(std::string body, std::chrono::milliseconds delay)
        : body_(std::move(body)), delay_(delay) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Port 0 in the zeroed address asks the kernel for a free port, and getsockname writes the
        // chosen one back. If one of the three calls fails, port_ stays 0.
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(listener_, 8) == 0 &&
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
        // Started last, since serve() uses listener_ without a lock.
        thread_ = std::thread([this] { serve(); });
    }
    ~ScriptedHttpServer() {
        stopping_ = true;
        // Joined before the close, so the thread never polls or accepts on a closed descriptor.
        thread_.join();
        ::close(listener_);
    }
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    void serve() {
        while (!stopping_) {
            pollfd ready{listener_, POLLIN, 0};
            // The 50 ms timeout lets an idle thread notice stopping_.
            if (::poll(&ready, 1, 50) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            char buffer[8192];
            (void)::recv(client, buffer, sizeof buffer, 0);
            const auto until = std::chrono::steady_clock::now() + delay_;
            while (!stopping_ && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const std::string reply =
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                "Content-Length: " +
                std::to_string(body_.size()) + "\r\n\r\n" + body_;
            size_t sent = 0;
            while (!stopping_ && sent < reply.size()) {
                // A client that has hung up makes send fail here; without MSG_NOSIGNAL, SIGPIPE
                // could end the whole test process. A large body may go out in several parts,
                // hence the loop.
                const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(client);
        }
    }

    std::string body_;
    std::chrono::milliseconds delay_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace nettest
