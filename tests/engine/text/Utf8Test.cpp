/*
 * Checks the helpers that treat UTF-8 text as characters instead of bytes: counting, cutting,
 * decoding, cleaning and listing those a font lacks. Most cases share one string whose characters
 * take 1, 2, 3 and 4 bytes, so a mix-up of bytes and characters shows at once.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace tern {
namespace {

// "é" is 2 bytes, "日" 3, "😀" 4.
const std::string kMixed = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";

TEST(Utf8, CountsCharactersNotBytes) {
    EXPECT_EQ(utf8::length(""), 0u);
    EXPECT_EQ(utf8::length("abc"), 3u);
    // 1 + 2 + 3 + 4 = 10 bytes, but 4 characters.
    EXPECT_EQ(utf8::length(kMixed), 4u);
}

TEST(Utf8, TruncateNeverSplitsACharacter) {
    // A count beyond the text, such as 10, returns all of it.
    struct Case {
        size_t count;
        std::string expected;
    } cases[] = {
        {0, ""}, {1, "a"}, {2, "a\xC3\xA9"}, {3, "a\xC3\xA9\xE6\x97\xA5"}, {4, kMixed}, {10, kMixed},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::truncate(kMixed, c.count), c.expected) << c.count;
}

TEST(Utf8, PopBackRemovesOneWholeCharacter) {
    std::string text = kMixed;
    std::vector<std::string> seen;
    // Ends only if each call removes something.
    while (!text.empty()) {
        utf8::popBack(text);
        seen.push_back(text);
    }
    std::vector<std::string> expected = {"a\xC3\xA9\xE6\x97\xA5", "a\xC3\xA9", "a", ""};
    EXPECT_EQ(seen, expected);
    // Empty text stays empty.
    utf8::popBack(text);
    EXPECT_EQ(text, "");
}

TEST(Utf8, SanitizeDropsMalformedBytes) {
    // Only the bad bytes go; their neighbours stay. Decoded naively, C0 AF would give '/', ED A0
    // 80 U+D800 and F4 90 80 80 U+110000.
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    } cases[] = {
        {"well formed", kMixed, kMixed},        {"lone continuation", "a\x80z", "az"},
        {"overlong slash", "a\xC0\xAFz", "az"}, {"cut sequence at end", "ab\xE6\x97", "ab"},
        {"surrogate", "a\xED\xA0\x80z", "az"},  {"past unicode", "a\xF4\x90\x80\x80z", "az"},
        {"invalid lead", "a\xFFz", "az"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::sanitize(c.input), c.expected) << c.name;
}

TEST(Utf8, DecodeReadsCodePointsAndAdvances) {
    // Advanced by decode() itself: 0, 1, 3, 6, 10.
    size_t pos = 0;
    std::vector<char32_t> points;
    while (pos < kMixed.size()) points.push_back(utf8::decode(kMixed, pos));
    std::vector<char32_t> expected = {U'a', U'\u00E9', U'\u65E5', U'\U0001F600'};
    EXPECT_EQ(points, expected);
}

TEST(Utf8, CharactersWithoutAGlyphOnceEachInOrder) {
    // Stands in for a font that has only ASCII.
    auto ascii = [](char32_t c) { return c < 0x80; };
    EXPECT_EQ(utf8::charactersWithout("a\u00E9b\u00E9\u65E5\nc", ascii), "\u00E9\u65E5");
    EXPECT_EQ(utf8::charactersWithout("plain\r\ntext", ascii), "");  // line breaks are not shown
    // Refuses every character, so all valid ones are listed.
    EXPECT_EQ(utf8::charactersWithout("x\xFFy", [](char32_t) { return false; }),
              "xy");  // malformed bytes dropped
}

}  // namespace
}  // namespace tern
