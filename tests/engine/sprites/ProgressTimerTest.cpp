/*
 * Checks the triangles a ProgressTimer builds from its type, midpoint, change rate, direction and
 * percentage, and how ProgressTo and ProgressFromTo move that percentage. Each test starts from a
 * new timer over a 10 × 10 picture, so expected corners read as tenths of it. The geometry is read
 * straight from the timer in node space, and one test follows it through a visit to a recording
 * renderer. The actions are stepped by hand, half their duration at a time.
 */
#include "engine/sprites/ProgressTimer.h"

#include <gtest/gtest.h>

#include "SpriteTestSupport.h"

namespace tern::testing {
namespace {

class Progress : public PoolTest {};

// The 400 bytes are 10 × 10 pixels of four bytes. The new timer stands at 0 percent, which the
// drawing test relies on.
ProgressTimer* timerOver10x10() {
    Texture* texture = Texture::createWithPixels(10, 10, std::vector<uint8_t>(400, 255), "square");
    return ProgressTimer::create(Sprite::createWithTexture(texture));
}

using Triangle = std::array<Point, 3>;

// One timer setting and its triangles. The midpoint is a fraction of the picture: the centre of a
// radial sweep, or for a bar the side it grows from, 0 being left or bottom and 1 right. A rate of
// 1 lets the bar grow along that axis, and 0 keeps its full extent there.
struct GeometryCase {
    const char* name;
    ProgressTimer::Type type;
    float percentage;
    Point midpoint;
    Point rate;
    bool reverse;
    std::vector<Triangle> triangles;  // node space, in drawing order
};

TEST_F(Progress, GeometryAtKeyPercentages) {
    using T = ProgressTimer::Type;
    const Point c(5, 5);
    // A radial sweep starts at the top centre (5, 10), runs clockwise, or the other way when
    // reversed, and breaks at each corner of the picture it passes. So 25 percent ends at (10, 5)
    // after one corner and takes two triangles, and 100 percent passes four corners and takes
    // five. A bar is one rectangle cut into two triangles: 25 percent from the right covers x =
    // 7.5 to 10. At 0 percent there are no triangles at all, not flat ones.
    const GeometryCase cases[] = {
        {"radial 0", T::Radial, 0, {0.5f, 0.5f}, {1, 1}, false, {}},
        {"radial 25",
         T::Radial,
         25,
         {0.5f, 0.5f},
         {1, 1},
         false,
         {{c, {5, 10}, {10, 10}}, {c, {10, 10}, {10, 5}}}},
        {"radial 50",
         T::Radial,
         50,
         {0.5f, 0.5f},
         {1, 1},
         false,
         {{c, {5, 10}, {10, 10}}, {c, {10, 10}, {10, 0}}, {c, {10, 0}, {5, 0}}}},
        {"radial 100",
         T::Radial,
         100,
         {0.5f, 0.5f},
         {1, 1},
         false,
         {{c, {5, 10}, {10, 10}},
          {c, {10, 10}, {10, 0}},
          {c, {10, 0}, {0, 0}},
          {c, {0, 0}, {0, 10}},
          {c, {0, 10}, {5, 10}}}},
        {"radial 25 reversed",
         T::Radial,
         25,
         {0.5f, 0.5f},
         {1, 1},
         true,
         {{c, {5, 10}, {0, 10}}, {c, {0, 10}, {0, 5}}}},
        {"bar 0 from left", T::Bar, 0, {0, 0.5f}, {1, 0}, false, {}},
        {"bar 25 from left",
         T::Bar,
         25,
         {0, 0.5f},
         {1, 0},
         false,
         {{Point(0, 0), {2.5f, 0}, {0, 10}}, {Point(0, 10), {2.5f, 0}, {2.5f, 10}}}},
        {"bar 25 from right",
         T::Bar,
         25,
         {1, 0.5f},
         {1, 0},
         false,
         {{Point(7.5f, 0), {10, 0}, {7.5f, 10}}, {Point(7.5f, 10), {10, 0}, {10, 10}}}},
        {"bar 50 from bottom",
         T::Bar,
         50,
         {0.5f, 0},
         {0, 1},
         false,
         {{Point(0, 0), {10, 0}, {0, 5}}, {Point(0, 5), {10, 0}, {10, 5}}}},
        {"bar 100",
         T::Bar,
         100,
         {0, 0},
         {1, 0},
         false,
         {{Point(0, 0), {10, 0}, {0, 10}}, {Point(0, 10), {10, 0}, {10, 10}}}},
    };
    for (const GeometryCase& gc : cases) {
        SCOPED_TRACE(gc.name);
        ProgressTimer* timer = timerOver10x10();
        timer->setType(gc.type);
        timer->setMidpoint(gc.midpoint);
        timer->setBarChangeRate(gc.rate);
        timer->setReverseProgress(gc.reverse);
        timer->setPercentage(gc.percentage);
        const auto& local = timer->getLocalTriangles();
        // The loop looks up the expected corner by i / 3 and i % 3, so a list that is too long
        // must stop the test before it reads past the table.
        ASSERT_EQ(local.size(), gc.triangles.size() * 3);
        for (size_t i = 0; i < local.size(); ++i) {
            const Point& expected = gc.triangles[i / 3][i % 3];
            expectPoint(local[i].position, expected.x, expected.y, "corner");
            // The whole 10×10 texture: u follows x, v runs down from the top.
            expectPoint(local[i].uv, expected.x / 10, 1 - expected.y / 10, "uv");
        }
    }
}

TEST_F(Progress, DrawsTrianglesInWorldSpaceAndNothingWhenEmpty) {
    ProgressTimer* timer = timerOver10x10();
    timer->setPosition(Point(100, 100));  // centre anchor: content at 95..105
    RecordingRenderer renderer;
    timer->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    EXPECT_TRUE(renderer.draws.empty());
    timer->setPercentage(25);
    // The opacity is set on the wrapped sprite, not on the timer, and has to arrive in the alpha
    // of the vertices.
    timer->getSprite()->setOpacity(128);
    timer->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].indices.size(), 6u);
    // This timer was given no type, and its 25 percent is the radial shape: two triangles, the
    // first ending in the picture's corner (10, 10), which lies at 95 + 10 = 105 in the world.
    expectPoint(renderer.draws[0].corners()[2].position, 105, 105, "top-right corner");
    EXPECT_EQ(renderer.draws[0].vertices[0].color.a, 128);
}

TEST_F(Progress, PercentageIsClampedAndDrivenByProgressTo) {
    ProgressTimer* timer = timerOver10x10();
    timer->setPercentage(140);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-3);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0);

    // The sweep starts at the 0 left by the clamp above, so half of its one second gives 25 on the
    // way to 50.
    RefPtr<ProgressTo> action = ProgressTo::create(1.0f, 50);
    action->startWithTarget(timer);
    action->step(0.5f);
    EXPECT_NEAR(timer->getPercentage(), 25, 1e-3);
    action->step(0.5f);
    EXPECT_NEAR(timer->getPercentage(), 50, 1e-3);
    action->stop();
}

// Where each sweep starts: ProgressTo from the timer's percentage (a full timer replays a full
// sweep from empty), ProgressFromTo from its own start whatever the timer shows.
TEST_F(Progress, SweepsStartWhereTheirActionSays) {
    struct Case {
        const char* name;
        float before;
        ProgressFromTo* action;
        float halfway, end;
    };
    // Halfway is the mean of start and end: 20 to 60 gives 40, and 90 to 50 gives 70 although the
    // timer showed 0. The full timer is the exception, as it starts again from 0 and so shows 50.
    const Case cases[] = {
        {"to from current", 20, ProgressTo::create(1.0f, 60), 40, 60},
        {"full to full replays", 100, ProgressTo::create(1.0f, 100), 50, 100},
        {"from-to ignores current", 80, ProgressFromTo::create(1.0f, 10, 30), 20, 30},
        {"from-to downwards", 0, ProgressFromTo::create(1.0f, 90, 50), 70, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressTimer* timer = timerOver10x10();
        timer->setPercentage(c.before);
        RefPtr<ProgressFromTo> action(c.action);
        action->startWithTarget(timer);
        action->step(0.5f);
        EXPECT_NEAR(timer->getPercentage(), c.halfway, 1e-3);
        action->step(0.5f);
        EXPECT_NEAR(timer->getPercentage(), c.end, 1e-3);
        action->stop();
    }
}

TEST_F(Progress, FollowsASpriteFrameChange) {
    ProgressTimer* timer = timerOver10x10();
    timer->setPercentage(100);
    timer->setType(ProgressTimer::Type::Bar);
    // The second corner of a full bar is its bottom right, where u is the right edge of the
    // picture in the texture.
    EXPECT_NEAR(timer->getLocalTriangles()[1].uv.x, 1, 1e-5);
    // Nothing is called on the timer between the two reads. It must notice by itself that its
    // sprite now shows 5 of the 10 columns, which moves the right edge to 0.5.
    timer->getSprite()->setTextureRect(Rect(0, 0, 5, 10));
    EXPECT_NEAR(timer->getLocalTriangles()[1].uv.x, 0.5f, 1e-5);
}

}  // namespace
}  // namespace tern::testing
