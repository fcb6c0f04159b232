#pragma once
// The contrast of a text against what lies behind it, measured on pixels: each pixel of the text's box
// once as drawn and once as it is without the text. The pixels the text changed are its glyphs; the half
// that changed most (the glyphs' cores and outlines, not their soft edges) gives the text's luminance and
// the luminance behind it, each as a median, and the contrast is the ratio of the two relative
// luminances, (lighter + 0.05) / (darker + 0.05), from 1 (invisible) to 21 (black on white).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace screencheck {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
double relativeLuminance(Rgb c);
double contrastRatio(double luminanceA, double luminanceB);

class ContrastMeter {
public:
    void add(Rgb drawn, Rgb behind);
    // Pixels the text changed at all; none means the text cannot be seen, a contrast of 1.
    size_t glyphPixels() const { return changed_.size(); }
    double ratio() const;

private:
    struct Pair {
        double drawn, behind;
    };
    static double groupRatio(std::vector<Pair> group);
    std::vector<Pair> changed_;
};

}  // namespace screencheck
