/*
 * Collects stateless helpers around one shared piece of state, the C library's random generator
 * together with an optional fixed seed. Both random functions draw from that generator, so an
 * extra draw anywhere shifts the results that follow. The pause helpers share one tree walk, and
 * the debug drawing goes through fillRect() and does nothing while there is no renderer.
 */
#include "data/ToolsUtil.h"

#include <sys/time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "data/ZoTime.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

std::optional<long> s_fixedSeed;

// Milliseconds of the wall clock in wrapping 32-bit arithmetic.
uint32_t clockMilliseconds() {
    timeval now{};
    gettimeofday(&now, nullptr);
    // The product wraps about every 49.7 days; unsigned arithmetic makes that wrap well defined.
    return static_cast<uint32_t>(now.tv_sec) * 1000u + static_cast<uint32_t>(now.tv_usec / 1000);
}

// Visits a node before its children. The copied list holds bare pointers, so the callback must not
// destroy a node that is still to be visited.
template <typename Fn>
void forNodeAndDescendants(tern::Node* node, Fn&& fn) {
    if (!node) return;
    fn(node);
    // A copy: a paused or resumed node may not change the tree, but a timer callback could.
    const std::vector<tern::Node*> children = node->getChildren();
    for (tern::Node* child : children) forNodeAndDescendants(child, fn);
}

// Clamping comes first because converting an out-of-range value to a byte would not give a usable
// colour; 0.5 becomes 128.
uint8_t colorByte(float component) {
    return static_cast<uint8_t>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f));
}

void fillRect(tern::Renderer& renderer, const tern::Rect& rect, const tern::Color4B& color) {
    tern::Vertex quad[4];
    const tern::Point corners[4] = {rect.origin, tern::Point(rect.getMaxX(), rect.getMinY()),
                                    tern::Point(rect.getMinX(), rect.getMaxY()),
                                    tern::Point(rect.getMaxX(), rect.getMaxY())};
    for (int i = 0; i < 4; ++i) quad[i] = {corners[i], tern::Point(), color};
    renderer.drawQuad(nullptr, quad);
}

tern::Renderer* debugRenderer() {
    return tern::Director::hasInstance() ? tern::Director::getInstance()->getRenderer() : nullptr;
}

}  // namespace

// A set clock stands for the wall clock here too, so that sessions with a fixed clock replay the same
// draws.
void ToolsUtil::initRandomNumber() {
    // The fixed seed outranks a set clock, which outranks the system clock.
    if (s_fixedSeed) {
        srand48(*s_fixedSeed);
    } else if (ZoTime::hasClock()) {
        // Whole seconds only, so two seedings within the same second of a set clock start the same
        // sequence.
        const uint32_t milliseconds = static_cast<uint32_t>(ZoTime::nowSeconds()) * 1000u;
        srand48(static_cast<long>(milliseconds));
    } else {
        srand48(static_cast<long>(clockMilliseconds()));
    }
}

void ToolsUtil::setFixedRandomSeed(long seed) {
    s_fixedSeed = seed;
    srand48(seed);
}

void ToolsUtil::clearFixedRandomSeed() {
    // The generator is not reseeded here; its current sequence goes on until the next
    // initRandomNumber().
    s_fixedSeed.reset();
}

float ToolsUtil::getRandomFloat(float lo, float hi) {
    const double r = static_cast<double>(lrand48()) / 2147483648.0;
    return static_cast<float>(lo + (static_cast<double>(hi) - lo) * r);
}

int ToolsUtil::getRandomInt(int lo, int hi) {
    // The range is widened by one so that the top value gets a full share: for 1 to 3 the draw
    // lies between 1 and 4, and 2.5 becomes 2.
    const float f = getRandomFloat(static_cast<float>(lo), static_cast<float>(hi) + 1.0f);
    // Rounding down rather than toward zero keeps the lowest value reachable in negative ranges;
    // both agree for the game's ranges, which start at 0 or above.
    const int value = static_cast<int>(std::floor(f));
    // Rounding to float can land exactly on hi + 1, which this brings back into range.
    return std::min(value, hi);
}

void ToolsUtil::stringFindReplace(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text matches at every position, so the loop would not end.
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

void ToolsUtil::pauseNodeAndChildren(tern::Node* node) {
    forNodeAndDescendants(node, [](tern::Node* n) { n->pauseSchedulerAndActions(); });
}

void ToolsUtil::resumeNodeAndChildren(tern::Node* node) {
    forNodeAndDescendants(node, [](tern::Node* n) { n->resumeSchedulerAndActions(); });
}

// With a centred anchor and a size of 100 by 40, the fraction (1, 0) gives (50, -20).
tern::Point ToolsUtil::getNodeOffset(const tern::Node* node, const tern::Point& relative) {
    if (!node) return tern::Point();
    const tern::Point& anchor = node->getAnchorPoint();
    const tern::Size& size = node->getContentSize();
    return tern::Point((relative.x - anchor.x) * size.width, (relative.y - anchor.y) * size.height);
}

// Fitting 200 by 100 into 100 by 80 gives the smaller of 0.5 and 0.8, so 0.5. The first size is
// the divisor and must not be zero.
float ToolsUtil::getMinScale(float w1, float h1, float w2, float h2) {
    return std::min(w2 / w1, h2 / h1);
}

double ToolsUtil::getCurTime() {
    return static_cast<double>(clockMilliseconds());
}

void ToolsUtil::drawRect(const tern::Rect& rect, float r, float g, float b, float a) {
    tern::Renderer* renderer = debugRenderer();
    if (!renderer) return;
    const tern::Color4B color(colorByte(r), colorByte(g), colorByte(b), colorByte(a));
    const float x0 = rect.getMinX(), y0 = rect.getMinY(), x1 = rect.getMaxX(), y1 = rect.getMaxY();
    // Four one-point edges along the rectangle's border.
    fillRect(*renderer, tern::Rect(x0, y0, x1 - x0, 1), color);
    // This edge and the right one start one point inside the border, so the outline stays within
    // the rectangle.
    fillRect(*renderer, tern::Rect(x0, y1 - 1, x1 - x0, 1), color);
    fillRect(*renderer, tern::Rect(x0, y0, 1, y1 - y0), color);
    fillRect(*renderer, tern::Rect(x1 - 1, y0, 1, y1 - y0), color);
}

void ToolsUtil::drawSolidRect(const tern::Rect& rect, float r, float g, float b, float a) {
    tern::Renderer* renderer = debugRenderer();
    if (!renderer) return;
    fillRect(*renderer, rect, tern::Color4B(colorByte(r), colorByte(g), colorByte(b), colorByte(a)));
}

tern::TMXTiledMap* ToolsUtil::initTileMap(const std::string& xml, const std::string& resourcePath) {
    tern::TMXTiledMap* map = tern::TMXTiledMap::createWithXML(xml, resourcePath);
    if (!map) return nullptr;
    for (tern::TMXLayer* layer : map->getLayers()) {
        // A layer may have no texture, so it is checked before its sampling is changed.
        if (layer->getTexture()) layer->getTexture()->setAliasTexParameters();
    }
    return map;
}
