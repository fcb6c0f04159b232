/*
 * Runs the line-breaking function on a table of texts and widths, with a made-up measuring
 * function in place of a font.
 */
#include "engine/text/TextWrap.h"

#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

namespace tern {
namespace {

// Every character is 10 points wide, so widths are easy to reason about.
float tenPerCharacter(const std::string& text) {
    // Counting characters instead of bytes makes a two-byte "é" 10 wide, not 20.
    return 10.0f * static_cast<float>(utf8::length(text));
}

// Width 0 turns wrapping off, and a line may fill the box exactly: "aaa bbb" measures 70 and stays
// whole at 70. A box narrower than one character still takes one per line, so wrapping always
// moves forward.
TEST(TextWrap, BreaksAtLinesAndBoxWidth) {
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::vector<std::string> expected;
    } cases[] = {
        {"no box keeps lines", "aaa bbb ccc", 0, {"aaa bbb ccc"}},
        {"explicit breaks", "a\nbb\n", 0, {"a", "bb", ""}},
        {"windows breaks", "a\r\nb", 0, {"a", "b"}},
        {"empty", "", 50, {""}},
        {"words fill lines", "aaa bbb ccc", 70, {"aaa bbb", "ccc"}},
        {"exact fit", "aaa bbb", 70, {"aaa bbb"}},
        {"spaces at a break dropped", "aaa   bbb", 50, {"aaa", "bbb"}},
        {"long word split", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"long word after short one", "ab abcdefgh", 40, {"ab", "abcd", "efgh"}},
        {"multi-byte split by character",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         20,
         {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
        {"breaks and wrapping together", "aa bb\ncc dd", 30, {"aa", "bb", "cc", "dd"}},
        {"box narrower than a character", "abc", 5, {"a", "b", "c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapText(c.text, c.width, tenPerCharacter), c.expected) << c.name;
}

}  // namespace
}  // namespace tern
