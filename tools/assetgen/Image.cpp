/*
 * Draws shapes into a pixel buffer and hands that buffer to SDL for saving. Each shape works out
 * how much of a pixel it covers and passes that to blend, which mixes the colour in and ignores
 * pixels outside the canvas, so shapes may reach over the edges. Later calls paint over earlier
 * ones. Text marks are kept beside the pixels and travel along when one image is drawn into
 * another.
 */
#include "tools/assetgen/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace assetgen {

namespace {

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

uint8_t channel(const std::string& text, size_t at) {
    return static_cast<uint8_t>(std::strtol(text.substr(at, 2).c_str(), nullptr, 16));
}

// Skips the first character, so the text must not be empty; parse checks the length first. The
// cast keeps negative char values away from isxdigit.
bool isHex(const std::string& text) {
    return std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(uint8_t(c)); });
}

// Distance from a point to the segment ab.
float segmentDistance(PointF p, PointF a, PointF b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    // Clamping t makes points beyond an end measure to that end: for a (0,0), b (10,0) and p
    // (13,4), t is 1 and the distance 5. A segment of no length measures to a.
    float t = len2 > 0 ? clamp01(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2) : 0.0f;
    float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// Even-odd rule: counts the edges crossed by a ray running towards larger x. The uneven comparison
// of the two ends skips horizontal edges, so the division never meets a zero height.
bool insidePolygon(const std::vector<PointF>& pts, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        if ((pts[i].y > y) != (pts[j].y > y) &&
            x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            inside = !inside;
    }
    return inside;
}

}  // namespace

Rgba Rgba::parse(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#' || !isHex(text))
        return Rgba{255, 0, 255, 255};
    Rgba c{channel(text, 1), channel(text, 3), channel(text, 5), 255};
    if (text.size() == 9) c.a = channel(text, 7);
    return c;
}

Rgba Rgba::scaled(float factor) const {
    auto f = [factor](uint8_t v) {
        // Above 1 the value moves towards 255, below it towards 0: 100 becomes 178 at factor 1.5
        // and 50 at 0.5. A factor of 2 gives white.
        float out = factor >= 1.0f ? v + (255 - v) * (factor - 1.0f) : v * factor;
        return static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, out))));
    };
    return Rgba{f(r), f(g), f(b), a};
}

// Negative sizes become 0, and the zeroed pixels start out transparent. pixels_ reads width_ and
// height_, so it must stay declared after them.
Image::Image(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(size_t(width_) * height_ * 4, 0) {}

Rgba Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Rgba{0, 0, 0, 0};
    const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

void Image::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float sa = c.a / 255.0f * clamp01(coverage);
    // From here sa is above 0, hence oa too, and mix can divide by it. Opaque red at coverage 0.5
    // gives red 128 over opaque black; on a transparent pixel it stays 255 with alpha 128.
    if (sa <= 0) return;
    uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    float da = p[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    auto mix = [&](uint8_t s, uint8_t d) {
        return static_cast<uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / oa));
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

// Blends like the other shapes, so a translucent colour tints the old content instead of replacing
// it.
void Image::fill(Rgba colour) {
    fillRect(0, 0, width_, height_, colour);
}

void Image::fillRect(int x, int y, int w, int h, Rgba colour) {
    for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) blend(xx, yy, colour);
}

void Image::verticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
    for (int row = 0; row < h; ++row) {
        // The last row reaches t = 1 exactly; a single row takes the top colour.
        float t = h > 1 ? float(row) / (h - 1) : 0.0f;
        auto lerp = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
        fillRect(
            x, y + row, w, 1,
            Rgba{lerp(top.r, bottom.r), lerp(top.g, bottom.g), lerp(top.b, bottom.b), lerp(top.a, bottom.a)});
    }
}

void Image::fillRoundRect(float x, float y, float w, float h, float radius, Rgba colour) {
    // Limiting the radius keeps hx and hy from going negative: a 40x20 box with radius 30 gets
    // radius 10, hx 10 and hy 0.
    radius = std::min(radius, std::min(w, h) / 2);
    float cx = x + w / 2, cy = y + h / 2;
    float hx = w / 2 - radius, hy = h / 2 - radius;
    for (int py = int(std::floor(y)); py < int(std::ceil(y + h)); ++py) {
        for (int px = int(std::floor(x)); px < int(std::ceil(x + w)); ++px) {
            float qx = std::max(std::fabs(px + 0.5f - cx) - hx, 0.0f);
            float qy = std::max(std::fabs(py + 0.5f - cy) - hy, 0.0f);
            float outside = std::sqrt(qx * qx + qy * qy) - radius;
            // Straight edges use the pixel's overlap with the box, corners the distance to the arc.
            float edge = std::min({px + 1 - x, x + w - px, py + 1 - y, y + h - py, 1.0f});
            blend(px, py, colour, std::min(clamp01(0.5f - outside), clamp01(edge)));
        }
    }
}

void Image::fillEllipse(float cx, float cy, float rx, float ry, Rgba colour) {
    if (rx <= 0 || ry <= 0) return;
    float scale = std::min(rx, ry);
    for (int py = int(std::floor(cy - ry)); py <= int(std::ceil(cy + ry)); ++py) {
        for (int px = int(std::floor(cx - rx)); px <= int(std::ceil(cx + rx)); ++px) {
            float nx = (px + 0.5f - cx) / rx, ny = (py + 0.5f - cy) / ry;
            // Turns the normalised distance into pixels by the smaller radius, which is exact for
            // a circle and approximate for other ellipses.
            float d = (std::sqrt(nx * nx + ny * ny) - 1.0f) * scale;
            blend(px, py, colour, clamp01(0.5f - d));
        }
    }
}

void Image::fillPolygon(const std::vector<PointF>& pts, Rgba colour) {
    if (pts.size() < 3) return;
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const PointF& p : pts) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const int n = 3;  // 3 × 3 samples per pixel
    for (int py = int(std::floor(minY)); py < int(std::ceil(maxY)); ++py) {
        for (int px = int(std::floor(minX)); px < int(std::ceil(maxX)); ++px) {
            int hits = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx)
                    hits += insidePolygon(pts, px + (sx + 0.5f) / n, py + (sy + 0.5f) / n);
            // Coverage is the share of samples inside, so 3 hits of 9 blend at one third.
            if (hits) blend(px, py, colour, float(hits) / (n * n));
        }
    }
}

// The distance to the segment gives round ends. At width 4, coverage is 1 up to 1.5 pixels from
// the line, 0.5 at 2 and 0 from 2.5.
void Image::strokeLine(PointF a, PointF b, float width, Rgba colour) {
    float r = width / 2;
    int x0 = int(std::floor(std::min(a.x, b.x) - r)), x1 = int(std::ceil(std::max(a.x, b.x) + r));
    int y0 = int(std::floor(std::min(a.y, b.y) - r)), y1 = int(std::ceil(std::max(a.y, b.y) + r));
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px)
            blend(px, py, colour, clamp01(r + 0.5f - segmentDistance({px + 0.5f, py + 0.5f}, a, b)));
}

void Image::draw(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height_; ++sy)
        for (int sx = 0; sx < src.width_; ++sx) blend(x + sx, y + sy, src.at(sx, sy));
    // Marks are copied and shifted to this canvas: one at (5,3) drawn at (10,20) lands at (15,23).
    for (TextMark mark : src.texts_) {
        mark.x += x;
        mark.y += y;
        texts_.push_back(std::move(mark));
    }
}

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// The surface borrows the image's pixels without copying, so it must not outlive the image. SDL
// takes a non-const pointer, hence the cast. RGBA32 means the byte order r, g, b, a on every
// platform.
std::unique_ptr<SDL_Surface, SurfaceDeleter> wrap(const Image& image) {
    void* data = const_cast<uint8_t*>(image.pixels().data());
    return std::unique_ptr<SDL_Surface, SurfaceDeleter>(SDL_CreateRGBSurfaceWithFormatFrom(
        data, image.width(), image.height(), 32, image.width() * 4, SDL_PIXELFORMAT_RGBA32));
}

}  // namespace

bool Image::savePng(const std::string& path) const {
    auto surface = wrap(*this);
    return surface && IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

bool Image::saveJpg(const std::string& path, int quality) const {
    auto surface = wrap(*this);
    return surface && IMG_SaveJPG(surface.get(), path.c_str(), quality) == 0;
}

}  // namespace assetgen
