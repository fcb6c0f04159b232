/*
 * Walks UTF-8 strings one character at a time, with byte positions as the only state.
 * sequenceLength is the single judge of what is well formed: sanitize, truncate and decode step by
 * its result and treat 0 as one bad byte. length and popBack skip that check and look only for
 * continuation bytes.
 */
#include "engine/text/Utf8.h"

namespace tern {
namespace utf8 {

namespace {
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

size_t sequenceLength(const std::string& text, size_t pos) {
    if (pos >= text.size()) return 0;
    auto lead = static_cast<unsigned char>(text[pos]);
    size_t n = 0;
    char32_t minimum = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        n = 2, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4, minimum = 0x10000;
    } else {
        return 0;
    }
    if (pos + n > text.size()) return 0;
    // Keeps the lead byte's payload bits: for E5 88 86, n is 3, the mask 0x0F leaves 5, and the
    // loop builds 0x148, then 0x5206.
    char32_t value = lead & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
        auto c = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(c)) return 0;
        value = (value << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past the Unicode range are not characters.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return n;
}

std::string sanitize(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t n = sequenceLength(text, pos);
        if (n == 0) {
            // Skipping one byte, not a whole claimed sequence, keeps a good character after a
            // broken lead: E5 41 yields "A".
            ++pos;
            continue;
        }
        out.append(text, pos, n);
        pos += n;
    }
    return out;
}

size_t length(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        if (!isContinuation(c)) ++count;
    return count;
}

std::string truncate(const std::string& text, size_t count) {
    size_t pos = 0;
    for (size_t i = 0; i < count && pos < text.size(); ++i) {
        size_t n = sequenceLength(text, pos);
        // A malformed byte counts as one character, so the loop advances on any input.
        pos += n == 0 ? 1 : n;
    }
    return text.substr(0, pos);
}

void popBack(std::string& text) {
    if (text.empty()) return;
    size_t pos = text.size() - 1;
    while (pos > 0 && isContinuation(static_cast<unsigned char>(text[pos]))) --pos;
    text.erase(pos);
}

char32_t decode(const std::string& text, size_t& pos) {
    size_t n = sequenceLength(text, pos);
    if (n == 0) {
        ++pos;
        return 0xFFFD;
    }
    auto lead = static_cast<unsigned char>(text[pos]);
    // One-byte characters bypass the mask, since 0x7F >> 1 would turn 'A' (0x41) into 0x01.
    char32_t value = n == 1 ? lead : lead & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) value = (value << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    pos += n;
    return value;
}

std::string charactersWithout(const std::string& text, const std::function<bool(char32_t)>& has) {
    std::string missing;
    std::string clean = sanitize(text);
    for (size_t pos = 0; pos < clean.size();) {
        size_t start = pos;
        char32_t id = decode(clean, pos);
        if (id == '\n' || id == '\r' || has(id)) continue;
        std::string character = clean.substr(start, pos - start);
        // A byte search suffices because both strings are well formed, so a match cannot start
        // inside another character.
        if (missing.find(character) == std::string::npos) missing += character;
    }
    return missing;
}

}  // namespace utf8
}  // namespace tern
