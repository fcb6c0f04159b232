#pragma once
// HMAC-SHA-256: the keyed hash that seals each stored inventory balance, so that a value edited without
// the key is recognised.

#include <array>
#include <cstdint>
#include <string>

class KeyedHash {
public:
    using Digest = std::array<uint8_t, 32>;

    static Digest sha256(const std::string& data);
    static Digest hmacSha256(const std::string& key, const std::string& message);
    // Lower-case hexadecimal of the HMAC, the form kept in the database.
    static std::string hmacHex(const std::string& key, const std::string& message);
    // Compares in time independent of where the texts first differ.
    static bool equalConstantTime(const std::string& a, const std::string& b);
};
