/*
 * Serves a request from memory through a read offset and appends whatever is written to the
 * caller's reply string.
 */
#include "server/BufferedStream.h"

#include <algorithm>
#include <cstring>

namespace ranking {

// Nothing is copied here: the request bytes, endpoints and reply must outlive the stream.
BufferedStream::BufferedStream(std::string_view request, const SocketEndpoints& endpoints, std::string& reply)
    : request_(request), endpoints_(endpoints), reply_(reply) {}

ssize_t BufferedStream::read(char* ptr, size_t size) {
    // The offset never passes the request's size, so the subtraction cannot wrap; at the end, n is
    // 0.
    const size_t n = std::min(size, request_.size() - offset_);
    std::memcpy(ptr, request_.data() + offset_, n);
    offset_ += n;
    return static_cast<ssize_t>(n);
}

ssize_t BufferedStream::write(const char* ptr, size_t size) {
    reply_.append(ptr, size);
    return static_cast<ssize_t>(size);
}

void BufferedStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = endpoints_.remoteAddress;
    port = endpoints_.remotePort;
}

void BufferedStream::get_local_ip_and_port(std::string& ip, int& port) const {
    ip = endpoints_.localAddress;
    port = endpoints_.localPort;
}

}  // namespace ranking
