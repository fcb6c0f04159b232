#pragma once
// Fits a label's text into the room it has: a text wider than that loses characters from its end and
// ends with an ellipsis instead, so a long name never runs out of its place or is cut mid-glyph.

#include <string>

namespace tern {
class LabelTTF;
}

class TextFit {
public:
    static constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026

    // Sets `text` on the label, shortened with an ellipsis when it is wider than `maxWidth` points.
    static void setWithin(tern::LabelTTF* label, const std::string& text, float maxWidth);
};
