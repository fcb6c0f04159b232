/*
 * Supplies vector arithmetic, rectangle tests and affine mapping on plain values; operators return
 * a new value except += and -=, which change the point in place. A Rect stores an origin and a
 * size and derives its edges at each call, with the origin as the minimum corner, so sizes are
 * expected not to be negative. An AffineTransform maps points, composes with another and turns a
 * rectangle into the box around its image. Equality is exact float comparison, without tolerance.
 */
#pragma once
// Points, sizes, rectangles and 2-D affine transforms in design points.

#include <algorithm>
#include <cmath>

namespace tern {

struct Point {
    float x = 0;
    float y = 0;

    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}

    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    constexpr Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(Point o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(Point o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(Point o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Point o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Point o) const { return (*this - o).length(); }
    // Unit vector in the same direction; the zero vector stays zero.
    Point normalized() const {
        float l = length();
        // (3, 4) has length 5 and gives (0.6, 0.8); the test keeps a zero length out of the
        // division.
        return l > 0 ? Point(x / l, y / l) : Point();
    }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }

    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }

    // The edges belong to the rectangle.
    constexpr bool containsPoint(Point p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // True when the two overlap or touch along an edge.
    constexpr bool intersectsRect(const Rect& o) const {
        // Looks for a gap on either axis and negates the answer: x ranges 0..10 and 10..20 leave
        // no gap, 0..10 and 11..20 do.
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    // The overlapping part; an empty rectangle at the origin when they do not overlap.
    Rect intersection(const Rect& o) const {
        float x0 = std::max(getMinX(), o.getMinX());
        float y0 = std::max(getMinY(), o.getMinY());
        float x1 = std::min(getMaxX(), o.getMaxX());
        float y1 = std::min(getMaxY(), o.getMaxY());
        // Rectangles that only touch get past this test and give a result of zero width or height
        // at the shared edge.
        if (x1 < x0 || y1 < y0) return Rect();
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // The smallest rectangle holding both.
    Rect unionWithRect(const Rect& o) const {
        // An empty rectangle still counts as a point at its origin: joining Rect() with (5, 5, 2,
        // 2) gives (0, 0, 7, 7).
        float x0 = std::min(getMinX(), o.getMinX());
        float y0 = std::min(getMinY(), o.getMinY());
        float x1 = std::max(getMaxX(), o.getMaxX());
        float y1 = std::max(getMaxY(), o.getMaxY());
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
};

// Maps a point p to (a·x + c·y + tx, b·x + d·y + ty).
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    constexpr Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The transform that applies `first` and then this one.
    constexpr AffineTransform operator*(const AffineTransform& first) const {
        // Order matters. A doubling times a move by 3 in x takes x = 1 to 8, as tx becomes 2 * 3 =
        // 6; the other way round tx stays 3 and the result is 5.
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane has no inverse, so the identity comes back, with no
        // other sign to the caller.
        if (det == 0) return {};
        float inv = 1.0f / det;
        // Doubling with tx = 10 has det 4 and inverts to a = 0.5, tx = -5, so x = 3 goes to 16 and
        // back to 3.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // Bounding box of a transformed rectangle.
    Rect apply(const Rect& r) const {
        // A rotation can make any corner the extreme one, so all four are mapped. The quarter turn
        // a = 0, b = 1, c = -1, d = 0 takes (0, 0, 2, 1) to (-1, 0, 1, 2).
        Point p[4] = {apply(r.origin), apply(Point(r.getMaxX(), r.getMinY())),
                      apply(Point(r.getMinX(), r.getMaxY())), apply(Point(r.getMaxX(), r.getMaxY()))};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Point& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
};

}  // namespace tern
