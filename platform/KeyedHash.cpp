/*
 * Implements SHA-256 and builds HMAC on top of it, with no outside library. sha256 feeds whole
 * 64-byte blocks and then a padded tail through compress, which updates eight state words in
 * place; hmacSha256 runs sha256 twice over key-derived pads, and hmacHex turns the result into
 * text. Nothing is kept between calls. Stored seals depend on these exact bytes, so any change in
 * output makes existing ones fail.
 */
#include "platform/KeyedHash.h"

#include <cstring>

namespace {

constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr size_t kBlock = 64;

// n must be 1 to 31; with 0 the left shift would be by the full width, which is undefined.
uint32_t rotr(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// Reads exactly 64 bytes at block as big-endian words, stretches those 16 words to 64 and mixes
// one into each round. The additions rely on unsigned 32-bit wraparound.
void compress(uint32_t state[8], const uint8_t* block) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
        w[i] = (uint32_t(block[4 * i]) << 24) | (uint32_t(block[4 * i + 1]) << 16) |
               (uint32_t(block[4 * i + 2]) << 8) | uint32_t(block[4 * i + 3]);
    }
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 =
            h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The order matters: each variable takes its neighbour's old value before that neighbour
        // is overwritten, and a comes last.
        h = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    state[0] += a, state[1] += b, state[2] += c, state[3] += d;
    state[4] += e, state[5] += f, state[6] += g, state[7] += h;
}

}  // namespace

KeyedHash::Digest KeyedHash::sha256(const std::string& data) {
    uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    // Rounds down to full blocks: 150 bytes give 128 here and leave 22 for the tail.
    size_t whole = data.size() / kBlock * kBlock;
    for (size_t i = 0; i < whole; i += kBlock) compress(state, bytes + i);

    // Padding: a one bit, zeros, then the message length in bits, filling one or two final blocks.
    uint8_t tail[2 * kBlock] = {};
    const size_t rest = data.size() - whole;
    // A block of bytes, not a string: no terminator belongs in it.
    if (rest) std::memcpy(tail, bytes + whole, rest);  // NOLINT(bugprone-not-null-terminated-result)
    tail[rest] = 0x80;
    // The tail needs the rest, one marker byte and eight length bytes. A rest of 55 makes exactly
    // 64 and fits one block; 56 makes 65 and needs two.
    const size_t tailSize = rest + 1 + 8 <= kBlock ? kBlock : 2 * kBlock;
    const uint64_t bits = uint64_t(data.size()) * 8;
    // Writes the length big-endian, ending at the last byte: a 3-byte message is 24 bits, so that
    // byte is 0x18.
    for (int i = 0; i < 8; ++i) tail[tailSize - 1 - i] = uint8_t(bits >> (8 * i));
    for (size_t i = 0; i < tailSize; i += kBlock) compress(state, tail + i);

    Digest digest;
    for (int i = 0; i < 8; ++i) {
        for (int k = 0; k < 4; ++k) digest[4 * i + k] = uint8_t(state[i] >> (24 - 8 * k));
    }
    return digest;
}

KeyedHash::Digest KeyedHash::hmacSha256(const std::string& key, const std::string& message) {
    std::string block = key;
    // Only a key longer than 64 bytes is replaced by its 32-byte digest; shorter ones, and
    // digests, are then filled with zeros to the block size the loop below indexes.
    if (block.size() > kBlock) {
        const Digest hashed = sha256(block);
        block.assign(hashed.begin(), hashed.end());
    }
    block.resize(kBlock, '\0');
    std::string inner(kBlock, '\0');
    std::string outer(kBlock, '\0');
    for (size_t i = 0; i < kBlock; ++i) {
        inner[i] = char(uint8_t(block[i]) ^ 0x36);
        outer[i] = char(uint8_t(block[i]) ^ 0x5c);
    }
    const Digest innerDigest = sha256(inner + message);
    return sha256(outer + std::string(innerDigest.begin(), innerDigest.end()));
}

// The high half of each byte comes first, so 0x4f becomes "4f" and the result has 64 characters.
std::string KeyedHash::hmacHex(const std::string& key, const std::string& message) {
    static const char kHex[] = "0123456789abcdef";
    const Digest digest = hmacSha256(key, message);
    std::string hex;
    hex.reserve(2 * digest.size());
    for (uint8_t byte : digest) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0xF];
    }
    return hex;
}

// Different lengths return at once. Otherwise differences are gathered over the full length, with
// no early exit that would show where the first one lies.
bool KeyedHash::equalConstantTime(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= unsigned(uint8_t(a[i]) ^ uint8_t(b[i]));
    return diff == 0;
}
