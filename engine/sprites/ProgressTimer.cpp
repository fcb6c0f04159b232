/*
 * Cuts a sprite's quad into triangles that cover only the part a percentage reveals, and draws
 * them tinted by both the node and the sprite. The setters store values and raise dirty_;
 * getLocalTriangles does the work on demand through rebuild, which picks the radial or the bar
 * builder. Both builders work in fractions of the unit square and leave positions and texture
 * coordinates to addTriangle. The index list is refilled together with the triangles, so draw must
 * call getLocalTriangles before it uses either.
 */
#include "engine/sprites/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace tern {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kEpsilon = 1e-6f;

Point clamp01(const Point& p) {
    return Point(std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f));
}

// Clockwise angle from 12 o'clock of `q` seen from `centre`, in [0, 2π).
float clockAngle(const Point& centre, const Point& q) {
    // The arguments are swapped from the usual atan2(y, x), which puts zero on the upward axis and
    // makes angles grow clockwise: a point straight right gives π/2, one straight left gives -π/2
    // and becomes 3π/2.
    float a = std::atan2(q.x - centre.x, q.y - centre.y);
    return a < 0 ? a + kTwoPi : a;
}

// Where the ray from `centre` at the clockwise angle leaves the unit square.
Point squareExit(const Point& centre, float angle) {
    const Point dir(std::sin(angle), std::cos(angle));
    float t = 2.0f;  // longer than any path inside the unit square
    // The nearest edge in the direction of travel wins. Components within kEpsilon of zero are
    // skipped to avoid dividing by them. From (0.5, 0.5) at π/2 only the right edge counts: t =
    // 0.5, exit (1, 0.5).
    if (dir.x > kEpsilon) t = std::min(t, (1 - centre.x) / dir.x);
    if (dir.x < -kEpsilon) t = std::min(t, -centre.x / dir.x);
    if (dir.y > kEpsilon) t = std::min(t, (1 - centre.y) / dir.y);
    if (dir.y < -kEpsilon) t = std::min(t, -centre.y / dir.y);
    return clamp01(centre + dir * t);
}

// Colour is left out of the comparison because draw computes it afresh.
bool sameGeometry(const Vertex* a, const Vertex* b) {
    for (int i = 0; i < 4; ++i) {
        if (a[i].position != b[i].position || a[i].uv != b[i].uv) return false;
    }
    return true;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createObject<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* sprite) {
    if (!sprite) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (!sprite) return;
    sprite_ = sprite;
    setContentSize(sprite->getContentSize());
    dirty_ = true;
}

void ProgressTimer::setType(Type type) {
    type_ = type;
    dirty_ = true;
}

void ProgressTimer::setPercentage(float percentage) {
    float clamped = std::clamp(percentage, 0.0f, 100.0f);
    if (clamped == percentage_) return;
    percentage_ = clamped;
    dirty_ = true;
}

void ProgressTimer::setMidpoint(const Point& midpoint) {
    // squareExit needs a centre inside the unit square, or its distances to the edges could turn
    // negative.
    midpoint_ = clamp01(midpoint);
    dirty_ = true;
}

void ProgressTimer::setBarChangeRate(const Point& rate) {
    barChangeRate_ = clamp01(rate);
    dirty_ = true;
}

void ProgressTimer::setReverseProgress(bool reverse) {
    reverse_ = reverse;
    dirty_ = true;
}

const std::vector<Vertex>& ProgressTimer::getLocalTriangles() {
    const Vertex* quad = sprite_->getLocalQuad();
    // The sprite can change its frame or flips without raising dirty_ here, so its quad is
    // compared with the last copy on each call.
    if (dirty_ || !sameGeometry(quad, spriteQuad_)) {
        std::copy(quad, quad + 4, spriteQuad_);
        rebuild();
    }
    return local_;
}

void ProgressTimer::rebuild() {
    local_.clear();
    if (type_ == Type::Radial) {
        buildRadial(spriteQuad_);
    } else {
        buildBar(spriteQuad_);
    }
    indices_.resize(local_.size());
    for (size_t i = 0; i < indices_.size(); ++i) indices_[i] = static_cast<uint16_t>(i);
    dirty_ = false;
}

// Points are fractions of the sprite's quad; (0, 0) its bottom-left corner, (1, 1) its top-right one.
void ProgressTimer::addTriangle(const Vertex* quad, Point a, Point b, Point c) {
    for (const Point& f : {a, b, c}) {
        Vertex v;
        // Corners 1 and 2 of the quad span its x and y axes from corner 0. Texture coordinates
        // follow the same fractions, so flipped and rotated frames need no special case.
        v.position = quad[0].position + (quad[1].position - quad[0].position) * f.x +
                     (quad[2].position - quad[0].position) * f.y;
        v.uv = quad[0].uv + (quad[1].uv - quad[0].uv) * f.x + (quad[2].uv - quad[0].uv) * f.y;
        local_.push_back(v);
    }
}

// Builds a fan around the centre, one triangle per corner passed plus one up to the sweep's end.
// At 50% from the middle, the corners at 45° and 135° are passed, the one at 225° stops the loop,
// and the end is (0.5, 0): three triangles.
void ProgressTimer::buildRadial(const Vertex* quad) {
    const float fraction = percentage_ / 100.0f;
    if (fraction <= 0) return;
    // A counter-clockwise sweep is the clockwise one of the mirrored picture, mirrored back.
    auto mirror = [this](Point p) { return reverse_ ? Point(1 - p.x, p.y) : p; };
    const Point centre = mirror(midpoint_);
    const float sweep = fraction * kTwoPi;
    const Point corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    Point previous(centre.x, 1);
    for (const Point& corner : corners) {
        if (clockAngle(centre, corner) >= sweep) break;
        addTriangle(quad, mirror(centre), mirror(previous), mirror(corner));
        previous = corner;
    }
    // A full turn ends exactly where the fan began, without going through the rounding of sin and
    // cos.
    const Point end = fraction >= 1 ? Point(centre.x, 1) : squareExit(centre, sweep);
    addTriangle(quad, mirror(centre), mirror(previous), mirror(end));
}

void ProgressTimer::buildBar(const Vertex* quad) {
    const float fraction = percentage_ / 100.0f;
    const Point from = reverse_ ? Point(1 - midpoint_.x, 1 - midpoint_.y) : midpoint_;
    // Each axis shows all of the sprite, or the percentage of it as far as its change rate says.
    const Point shown(1 - barChangeRate_.x * (1 - fraction), 1 - barChangeRate_.y * (1 - fraction));
    if (shown.x <= 0 || shown.y <= 0) return;
    // The hidden part is split in the ratio of the starting point. With 25% shown on x, a start of
    // 0 gives 0 to 0.25, 1 gives 0.75 to 1, and 0.5 grows both ways from 0.375 to 0.625.
    const Point lo(from.x * (1 - shown.x), from.y * (1 - shown.y));
    const Point hi = lo + shown;
    addTriangle(quad, lo, Point(hi.x, lo.y), Point(lo.x, hi.y));
    addTriangle(quad, Point(lo.x, hi.y), Point(hi.x, lo.y), hi);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const std::vector<Vertex>& local = getLocalTriangles();
    if (local.empty() || !sprite_->getTexture()) return;
    const Color3B& own = getDisplayedColor();
    const Color3B& tint = sprite_->getColor();
    const Color4B color(static_cast<uint8_t>(own.r * tint.r / 255),
                        static_cast<uint8_t>(own.g * tint.g / 255),
                        static_cast<uint8_t>(own.b * tint.b / 255),
                        static_cast<uint8_t>(getDisplayedOpacity() * sprite_->getOpacity() / 255));
    world_.resize(local.size());
    for (size_t i = 0; i < local.size(); ++i) {
        world_[i].position = nodeToWorld.apply(local[i].position);
        world_[i].uv = local[i].uv;
        world_[i].color = color;
    }
    renderer.drawTriangles(sprite_->getTexture(), world_.data(), world_.size(), indices_.data(),
                           indices_.size(), sprite_->getBlendMode());
}

void ProgressTimer::describe(NodeDescription& description) const {
    description.kind = "ProgressTimer";
    description.extra["percentage"] = static_cast<double>(percentage_);
    description.extra["frame"] = sprite_->getDisplayName();
}

}  // namespace tern
