#pragma once
// Draws one placeholder picture from a style name: the table of styles is the vocabulary of the
// manifests ("button", "coin", "figure", "ground"...). Every picture is made only from the style, the
// size, the colour and the caption, so the same manifest line always gives the same pixels.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/Image.h"
#include "tools/assetgen/TextRenderer.h"

namespace assetgen {

struct PaintDesign {
    int width = 0;
    int height = 0;
    std::string style;
    Rgba colour;
    std::string caption;  // text drawn on the picture, or the style's argument (a terrain piece number)
};

class Painter {
public:
    explicit Painter(TextRenderer& text);
    bool hasStyle(const std::string& style) const { return styles_.count(style) != 0; }
    std::vector<std::string> styleNames() const;
    // An unknown style gives a magenta box with the style's name, so the mistake shows in the game.
    Image paint(const PaintDesign& design) const;
    // "64x48" -> 64, 48; false for anything else or sizes outside 1..4096.
    static bool parseSize(const std::string& text, int& width, int& height);

    // The caption centred in the box (fitted to it), outlined in a contrasting colour.
    void caption(Image& img, const std::string& label, float x, float y, float w, float h, Rgba colour) const;
    // One line of text at a fixed size, its top-left corner at (x, y); the width it took.
    int textLine(Image& img, const std::string& text, int x, int y, int pointSize, Rgba colour) const;

private:
    TextMark markText(const std::string& label, int size, const Image& plate, const Image& drawn,
                      const Image& text, int left, int top) const;

    using Style = std::function<void(const Painter&, Image&, const PaintDesign&)>;
    std::map<std::string, Style> styles_;
    TextRenderer& text_;
};

}  // namespace assetgen
