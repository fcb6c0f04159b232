/*
 * Chooses a texture width, then lays the rectangles out in rows and reports the height they take.
 * pack() sorts indices instead of the rectangles, so shelfHeight() can visit the tallest first and
 * still store each place at the caller's index. Sizes are never changed or turned.
 */
#include "tools/assetgen/ShelfPacker.h"

#include <algorithm>
#include <numeric>

namespace assetgen {

int ShelfPacker::shelfHeight(const std::vector<PackedRect>& sizes, const std::vector<size_t>& order,
                             int width, int padding, std::vector<PackedRect>* placed) {
    int x = padding, y = padding, shelf = 0;
    for (size_t i : order) {
        const PackedRect& r = sizes[i];
        // The second test stops a rectangle too wide for the row from opening an empty shelf above
        // itself.
        if (x + r.w + padding > width && x > padding) {
            y += shelf + padding;
            x = padding;
            shelf = 0;
        }
        if (placed) (*placed)[i] = PackedRect{x, y, r.w, r.h};
        x += r.w + padding;
        shelf = std::max(shelf, r.h);
    }
    return y + shelf + padding;
}

bool ShelfPacker::pack(const std::vector<PackedRect>& sizes, int padding, std::vector<PackedRect>& placed,
                       int& width, int& height) {
    if (sizes.empty()) return false;
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps equal heights in input order, so the layout is repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].h > sizes[b].h; });

    long area = 0;
    int widest = 0;
    for (const PackedRect& r : sizes) {
        // One 100x50 frame with padding 2 adds 102 * 52 = 5304 and needs a width of 104, which
        // leads to width 128 and height 54.
        area += long(r.w + padding) * (r.h + padding);
        widest = std::max(widest, r.w + 2 * padding);
    }
    // The narrowest power of two that holds the widest frame and gives a roughly square texture.
    width = 64;
    while (width < widest || long(width) * width < area) width *= 2;
    placed.assign(sizes.size(), PackedRect{});
    height = shelfHeight(sizes, order, width, padding, &placed);
    return true;
}

}  // namespace assetgen
