#pragma once
// General helpers: the game's random numbers, text replacement, pausing a node tree, node geometry and
// debug drawing.

#include <string>

#include "engine/base/Geometry.h"

namespace tern {
class Node;
class TMXTiledMap;
}  // namespace tern

class ToolsUtil {
public:
    // Seeds the C library's 48-bit generator from the clock (milliseconds, wrapped to 32 bits; the
    // calendar's clock when one was set in place of the system's), or with the fixed seed when one was
    // set, so that a seeded session replays the same draws.
    static void initRandomNumber();
    // Seeds the generator now and makes every later initRandomNumber() use the same seed.
    static void setFixedRandomSeed(long seed);
    // Goes back to seeding from the clock.
    static void clearFixedRandomSeed();

    // lo + (hi - lo) * r with r uniform in [0, 1), from the generator's next 31-bit output.
    static float getRandomFloat(float lo, float hi);
    // A uniform integer from lo to hi, both ends included.
    static int getRandomInt(int lo, int hi);

    // Replaces every occurrence of `from` in `text`, left to right; inserted text is never searched
    // again. An empty `from` leaves the text as it is.
    static void stringFindReplace(std::string& text, const std::string& from, const std::string& to);

    // Pauses (resumes) the timers and actions of the node and of every descendant, in child order.
    static void pauseNodeAndChildren(tern::Node* node);
    static void resumeNodeAndChildren(tern::Node* node);

    // The offset from the node's anchor of a point given as a fraction of the node's size.
    static tern::Point getNodeOffset(const tern::Node* node, const tern::Point& relative);
    // The smaller of w2 / w1 and h2 / h1: the scale that fits the first size into the second.
    static float getMinScale(float w1, float h1, float w2, float h2);
    // Milliseconds of the wall clock, wrapped to 32 bits (only differences are meaningful).
    static double getCurTime();

    // A tile map built from TMX text whose tile sets are found in `resourcePath`, every tile layer drawn
    // with nearest-neighbour sampling so that tile edges stay crisp when the world scrolls. Null when
    // the text does not parse.
    static tern::TMXTiledMap* initTileMap(const std::string& xml, const std::string& resourcePath);

    // Debug aids drawn straight into the director's renderer: the outline (or the filled area) of a
    // design-space rectangle.
    static void drawRect(const tern::Rect& rect, float r, float g, float b, float a);
    static void drawSolidRect(const tern::Rect& rect, float r, float g, float b, float a);
};
