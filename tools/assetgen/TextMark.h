#pragma once
// A text the generator drew into a picture, as a screen check needs it: the text, the point size it was
// drawn at, its ink's box in the picture (pixels, origin top-left), and what lies under it.

#include <string>

namespace assetgen {

struct TextMark {
    std::string text;
    int pointSize = 0;
    int x = 0, y = 0, width = 0, height = 0;
    // On a plate the text lies on the picture's own opaque pixels, and its contrast is measured here
    // against them; free text lies on transparent pixels, and its contrast depends on the screen behind.
    bool onPlate = false;
    double contrast = 0;  // on a plate only
    std::string missing;  // characters the caption font has no glyph for
};

}  // namespace assetgen
