#pragma once
// The HTTP library's view of one request that has already arrived whole: reads come from the
// request's bytes and end with them, writes collect the reply for the connection loop to send. A
// request thread working on it therefore never waits for a client.

#include <httplib.h>

#include <string>
#include <string_view>

namespace ranking {

// The two ends of a client's connection, as the library reports them to the routes.
struct SocketEndpoints {
    std::string remoteAddress;
    int remotePort = 0;
    std::string localAddress;
    int localPort = 0;
};

class BufferedStream : public httplib::Stream {
public:
    BufferedStream(std::string_view request, const SocketEndpoints& endpoints, std::string& reply);

    bool is_readable() const override { return offset_ < request_.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    // The socket belongs to the connection loop.
    socket_t socket() const override { return INVALID_SOCKET; }

private:
    std::string_view request_;
    size_t offset_ = 0;
    const SocketEndpoints& endpoints_;
    std::string& reply_;
};

}  // namespace ranking
