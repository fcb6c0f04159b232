#pragma once
// Places rectangles in one texture, shelf by shelf: the tallest first, left to right, a new shelf when a
// row is full. The texture is a power of two wide, as old phone GPUs want, and just tall enough.

#include <cstddef>
#include <vector>

namespace assetgen {

struct PackedRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class ShelfPacker {
public:
    // Every rectangle gets a place inside width × height, with `padding` free pixels around it so that
    // filtering never bleeds a neighbour into a frame. Returns false for no rectangles.
    static bool pack(const std::vector<PackedRect>& sizes, int padding, std::vector<PackedRect>& placed,
                     int& width, int& height);

private:
    static int shelfHeight(const std::vector<PackedRect>& sizes, const std::vector<size_t>& order, int width,
                           int padding, std::vector<PackedRect>* placed);
};

}  // namespace assetgen
