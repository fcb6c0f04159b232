#pragma once
// Fits a label's text into the room it has: a text wider than that loses characters from its end and
// ends with an ellipsis instead, so a long name never runs out of its place or is cut mid-glyph. A
// number loses nothing: it is drawn smaller instead.

#include <string>

namespace tern {
class LabelTTF;
class Node;
}  // namespace tern

class TextFit {
public:
    static constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026

    // Sets `text` on the label, shortened with an ellipsis when it is wider than `maxWidth` points.
    static void setWithin(tern::LabelTTF* label, const std::string& text, float maxWidth);
    // Scales the label (a number) down so that its text is no wider than `maxWidth` points.
    static void scaleWithin(tern::Node* label, float maxWidth);
};
