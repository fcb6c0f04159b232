// Replies in the shapes a server or a proxy may send: escapes, surrogate pairs, exponents, a byte order
// mark, odd white space; and texts that are not JSON, each refused as a whole with one log line.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/network/Json.h"
#include "tests/support/LogCapture.h"

namespace {

using tern::Json;

// Feeds whole fixture files to Json::parse and checks both the value that comes back and the lines
// logged on the way. Accepted texts must leave the log empty; refused ones must give an invalid
// value and exactly one line. Each test opens its LogCapture before it parses, so the capture
// covers the whole parse.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(RUNNER_TEST_FIXTURES) + "/outside/json/" + name, std::ios::binary);
    // A file that cannot be opened fails the test here but still yields an empty string, which is
    // why the refusal test asserts a non-empty text before it parses.
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(OutsideJsonTest, ReplyDecodesEveryValue) {
    testsupport::LogCapture log;
    Json reply = Json::parse(fixture("reply.json"));
    ASSERT_TRUE(reply.isObject());
    EXPECT_TRUE(log.lines.empty()) << log.text();
    ASSERT_EQ(reply["rank"].size(), 2u);
    EXPECT_EQ(reply["rank"][0]["node"].asInt(), 1001);
    EXPECT_EQ(reply["rank"][0]["nick"].asString(), "Zo\xc3\xa9 \xf0\x9f\x98\x80");
    EXPECT_EQ(reply["rank"][0]["score"].asDouble(), 1500.0);
    EXPECT_EQ(reply["rank"][1]["nick"].asString(), "tab\there \"quoted\" \\ slash /");
    EXPECT_EQ(reply["rank"][1]["score"].asDouble(), -0.025);
    // 2^53 + 1, which a double cannot hold: read through one, it would come back as
    // 9007199254740992.
    EXPECT_EQ(reply["big"].asInt64(), 9007199254740993);
    EXPECT_TRUE(reply["empty"].isObject());
    EXPECT_EQ(reply["empty"].size(), 0u);
    EXPECT_TRUE(reply["list"].isArray());
    EXPECT_TRUE(reply["flag"].asBool());
    EXPECT_TRUE(reply["none"].isNull());
    EXPECT_TRUE(reply["none"].isValid());
}

TEST(OutsideJsonTest, ByteOrderMarkAndWhiteSpaceAroundTheDocumentAreAccepted) {
    const struct {
        const char* file;
        size_t size;
    } cases[] = {{"bom.json", 0}, {"whitespace.json", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testsupport::LogCapture log;
        Json value = Json::parse(fixture(c.file));
        EXPECT_TRUE(value.isValid());
        EXPECT_TRUE(log.lines.empty()) << log.text();
        // A refused text also counts 0 entries under "rank", so the expected 0 of bom.json means
        // something only together with the isValid() check above.
        EXPECT_EQ(value.isArray() ? value.size() : value["rank"].size(), c.size);
    }
}

TEST(OutsideJsonTest, TextsThatAreNotJsonAreRefusedWithOneLine) {
    for (const char* file : {"nul-after.json", "trailing-comma.json", "single-quotes.json", "comment.json",
                             "nan.json", "leading-zero.json", "control-char.json", "lone-surrogate.json",
                             "truncated.json", "two-documents.json", "invalid-utf8.json"}) {
        SCOPED_TRACE(file);
        std::string text = fixture(file);
        ASSERT_FALSE(text.empty());
        testsupport::LogCapture log;
        Json value = Json::parse(text);
        EXPECT_FALSE(value.isValid());
        EXPECT_EQ(value["rank"].size(), 0u);
        EXPECT_EQ(log.lines.size(), 1u) << log.text();
        // The line gives the size and where the parser stopped, never the reply's bytes.
        const std::string expected =
            "JSON reply does not parse (" + std::to_string(text.size()) + " bytes): ";
        ASSERT_FALSE(log.lines.empty());
        // rfind from position 0 can match only at the start, so this is a starts-with test.
        EXPECT_EQ(log.lines[0].rfind(expected, 0), 0u) << log.lines[0];
        // Only digits and spaces may stand between the prefix and the phrase, so no reply text can
        // slip in there.
        EXPECT_EQ(log.lines[0].find_first_not_of("0123456789 ", expected.size()),
                  log.lines[0].find(text.find('\0') != std::string::npos ? "NUL byte at" : "error at byte"))
            << log.lines[0];
    }
}

}  // namespace
