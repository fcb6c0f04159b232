/*
 * Decides from the bytes of one connection whether a request is whole, still arriving or to be
 * refused. Each call to frame starts again from the first byte and keeps nothing between calls, so
 * the caller passes everything received so far. The checks run in a fixed order: request line
 * size, head size, framing headers, then body size, so an oversized part is answered before more
 * of it is awaited.
 */
#include "server/RequestFramer.h"

#include <cctype>
#include <cstdint>

namespace ranking {

namespace {

constexpr size_t npos = std::string_view::npos;

Framing refused(int status, const char* reason) {
    Framing framing;
    framing.kind = Framing::Kind::Refused;
    framing.status = status;
    framing.reason = reason;
    return framing;
}

Framing complete(size_t length, bool closeAfter) {
    Framing framing;
    framing.kind = Framing::Kind::Complete;
    framing.length = length;
    framing.closeAfter = closeAfter;
    return framing;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for a negative char, which a header byte above 127
    // can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // Lines are cut at the line feed, so a CR LF line still ends in its carriage return here.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A Content-Length value: decimal digits only, so that "+5", "5 5" or "0x10" never frame a body the
// library would read differently.
bool parseLength(std::string_view text, uint64_t& length) {
    // Eighteen digits stay below 10^18, so the sum below cannot overflow 64 bits; leading zeros
    // count towards the limit.
    if (text.empty() || text.size() > 18) return false;
    length = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        length = length * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

// Where the blank line that ends the head ends, searching from the end of the request line; a bare
// line feed ends a line as well as CR LF does.
size_t headEnd(std::string_view received, size_t requestLineEnd) {
    // The search includes the request line's own line feed, so a request without headers is found
    // too: in "GET / HTTP/1.1\r\n\r\n" the match is at 15 and the head ends at 18.
    const size_t crlf = received.find("\n\r\n", requestLineEnd);
    const size_t lf = received.find("\n\n", requestLineEnd);
    if (crlf == npos && lf == npos) return npos;
    if (lf == npos || (crlf != npos && crlf < lf)) return crlf + 3;
    return lf + 2;
}

}  // namespace

RequestFramer::RequestFramer(const HttpLimits& limits)
    : maxRequestLineBytes_(limits.maxRequestLineBytes),
      maxHeadBytes_(limits.maxHeadBytes),
      maxBodyBytes_(limits.maxBodyBytes) {}

Framing RequestFramer::frame(std::string_view received) const {
    const size_t lineEnd = received.find('\n');
    if (lineEnd == npos) {
        // One byte more than the limit may still be the carriage return before the line feed.
        if (received.size() > maxRequestLineBytes_ + 1) return refused(414, "the request line is too long");
        return Framing();
    }
    const size_t lineBytes = lineEnd > 0 && received[lineEnd - 1] == '\r' ? lineEnd - 1 : lineEnd;
    if (lineBytes > maxRequestLineBytes_) return refused(414, "the request line is too long");

    const size_t end = headEnd(received, lineEnd);
    // The limit covers the request line and the blank line as well; while the head is unfinished,
    // all bytes received count.
    if ((end == npos && received.size() > maxHeadBytes_) || (end != npos && end > maxHeadBytes_))
        return refused(431, "the request headers are too large");
    if (end == npos) return Framing();

    bool hasLength = false;
    bool expectsContinue = false;
    uint64_t length = 0;
    for (size_t start = lineEnd + 1; start < end;) {
        // Always found, since the head ends in a line feed; the closing blank line has no colon
        // and is skipped.
        const size_t next = received.find('\n', start);
        const std::string_view line = received.substr(start, next - start);
        start = next + 1;
        const size_t colon = line.find(':');
        if (colon == npos) continue;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (sameName(name, "transfer-encoding")) return refused(411, "the body needs a Content-Length");
        if (sameName(name, "expect") && sameName(value, "100-continue")) expectsContinue = true;
        if (!sameName(name, "content-length")) continue;
        uint64_t value64 = 0;
        if (!parseLength(value, value64)) return refused(400, "bad Content-Length");
        // A repeated header with the same number is accepted; differing numbers would leave the
        // body's end ambiguous.
        if (hasLength && value64 != length) return refused(400, "conflicting Content-Length");
        hasLength = true;
        length = value64;
    }
    // Tested before the wait for the body, and it also keeps the sums below small.
    if (length > maxBodyBytes_) return complete(end, true);
    // With a head of 100 bytes and a length of 20, 119 bytes are incomplete and 120 complete;
    // bytes beyond that are not counted in the length.
    if (received.size() < end + length) {
        Framing framing;
        framing.expectsContinue = expectsContinue;
        return framing;
    }
    return complete(end + static_cast<size_t>(length), false);
}

}  // namespace ranking
