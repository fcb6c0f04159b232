/*
 * Checks SHA-256 and HMAC-SHA-256 against known answers, and the string comparison against equal,
 * differing and shorter inputs. Raw digests pass through hex() so that they compare as lowercase
 * text, while hmacHex already returns text and is compared directly.
 */
#include "platform/KeyedHash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes the high nibble first and keeps leading zeros, so byte 0x0b becomes "0b" and a 32-byte
// digest gives 64 characters.
std::string hex(const KeyedHash::Digest& digest) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t byte : digest) out += std::string{kHex[byte >> 4], kHex[byte & 0xF]};
    return out;
}

TEST(KeyedHashTest, Sha256MatchesPublishedDigests) {
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the padding needs a second block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // A failure prints the message's length, not its text, because one message is a million
    // characters long.
    for (const Case& c : cases) EXPECT_EQ(hex(KeyedHash::sha256(c.message)), c.digest) << c.message.size();
}

TEST(KeyedHashTest, HmacMatchesPublishedVectors) {
    struct Case {
        std::string key;
        std::string message;
        const char* mac;
    };
    const Case cases[] = {
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        // A key longer than the block is hashed first.
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyedHash::hmacHex(c.key, c.message), c.mac) << c.message;
}

TEST(KeyedHashTest, ConstantTimeComparison) {
    // The pair "abc" and "ab" shares a prefix, so a comparison that ran only over the shorter
    // length would wrongly accept it.
    EXPECT_TRUE(KeyedHash::equalConstantTime("abc", "abc"));
    EXPECT_FALSE(KeyedHash::equalConstantTime("abc", "abd"));
    EXPECT_FALSE(KeyedHash::equalConstantTime("abc", "ab"));
    EXPECT_TRUE(KeyedHash::equalConstantTime("", ""));
}

}  // namespace
