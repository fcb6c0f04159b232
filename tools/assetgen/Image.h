#pragma once
// An RGBA canvas (straight alpha, top row first) with the few drawing operations the placeholder art
// needs. Shapes are drawn with a one-pixel soft edge so that scaled sprites do not look jagged.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/TextMark.h"

namespace assetgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    // "#rrggbb" or "#rrggbbaa"; anything else gives opaque magenta so that a typo is easy to spot.
    static Rgba parse(const std::string& text);
    Rgba scaled(float factor) const;  // lighter (> 1) or darker (< 1), alpha kept
    Rgba withAlpha(uint8_t alpha) const { return Rgba{r, g, b, alpha}; }
};

struct PointF {
    float x = 0, y = 0;
};

class Image {
public:
    Image() = default;
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    uint8_t* data() { return pixels_.data(); }
    Rgba at(int x, int y) const;

    // Blends `colour` over the pixel with the extra coverage factor (0..1).
    void blend(int x, int y, Rgba colour, float coverage = 1.0f);
    void fill(Rgba colour);
    void fillRect(int x, int y, int w, int h, Rgba colour);
    void verticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom);
    void fillRoundRect(float x, float y, float w, float h, float radius, Rgba colour);
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba colour);
    void fillPolygon(const std::vector<PointF>& pts, Rgba colour);
    void strokeLine(PointF a, PointF b, float width, Rgba colour);
    // Copies `src` with its top-left at (x, y), blending by its alpha.
    void draw(const Image& src, int x, int y);

    // The texts drawn into the picture, which a screen check looks at wherever the picture is shown.
    const std::vector<TextMark>& texts() const { return texts_; }
    void addText(TextMark mark) { texts_.push_back(std::move(mark)); }

    bool savePng(const std::string& path) const;
    bool saveJpg(const std::string& path, int quality) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<TextMark> texts_;
};

}  // namespace assetgen
