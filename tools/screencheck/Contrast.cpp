#include "tools/screencheck/Contrast.h"

#include <algorithm>
#include <cmath>

namespace screencheck {

namespace {

// A channel that moved by this much or less is rounding, not a glyph.
constexpr int kUnchanged = 2;

double linear(uint8_t channel) {
    double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double median(std::vector<double> values) {
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace

double relativeLuminance(Rgb c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrastRatio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

void ContrastMeter::add(Rgb drawn, Rgb behind) {
    int moved =
        std::max({std::abs(drawn.r - behind.r), std::abs(drawn.g - behind.g), std::abs(drawn.b - behind.b)});
    if (moved > kUnchanged) changed_.push_back({relativeLuminance(drawn), relativeLuminance(behind)});
}

// The contrast of one group of glyph pixels: the half of it that changed most.
double ContrastMeter::groupRatio(std::vector<Pair> group) {
    auto half = group.begin() + static_cast<std::ptrdiff_t>((group.size() + 1) / 2);
    std::nth_element(group.begin(), half - 1, group.end(), [](const Pair& x, const Pair& y) {
        return std::fabs(x.drawn - x.behind) > std::fabs(y.drawn - y.behind);
    });
    std::vector<double> drawn, behind;
    for (auto it = group.begin(); it != half; ++it) {
        drawn.push_back(it->drawn);
        behind.push_back(it->behind);
    }
    return contrastRatio(median(drawn), median(behind));
}

// Outlined text has glyph pixels lighter and darker than what lies behind; either group, when it makes
// a fair share of the glyphs, draws the letters' shapes, and the better one decides.
double ContrastMeter::ratio() const {
    if (changed_.empty()) return 1.0;
    std::vector<Pair> lighter, darker;
    for (const Pair& p : changed_) (p.drawn >= p.behind ? lighter : darker).push_back(p);
    double best = 1.0;
    for (const std::vector<Pair>* group : {&lighter, &darker})
        if (!group->empty() && group->size() * 5 >= changed_.size())
            best = std::max(best, groupRatio(*group));
    return best;
}

}  // namespace screencheck
