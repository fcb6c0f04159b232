#pragma once
// UTF-8 helpers for text that users type or that labels show: counting, cutting and cleaning by characters,
// never by bytes, so a multi-byte character is never split.

#include <cstddef>
#include <functional>
#include <string>

namespace tern {
namespace utf8 {

// Byte length of the well-formed character starting at `pos`, or 0 when the bytes there are not one.
size_t sequenceLength(const std::string& text, size_t pos);
// The text with every malformed byte dropped.
std::string sanitize(const std::string& text);
// Number of characters (code points) of well-formed text.
size_t length(const std::string& text);
// The first `count` characters.
std::string truncate(const std::string& text, size_t count);
// Removes the last character; does nothing on empty text.
void popBack(std::string& text);
// Decodes the character at `pos` (which must start a well-formed sequence) and moves `pos` past it.
char32_t decode(const std::string& text, size_t& pos);
// The characters of the text (malformed bytes and line breaks aside) for which `has` is false, once
// each, in the order they first appear.
std::string charactersWithout(const std::string& text, const std::function<bool(char32_t)>& has);

}  // namespace utf8
}  // namespace tern
