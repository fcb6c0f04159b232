/*
 * Checks the value types and the ownership rules that the rest of the engine builds on. Rectangles
 * and transforms are compared with hand-computed results. Reference counting is observed through
 * objects that change a counter when they are created and destroyed, so a leak or an early free
 * shows up as a wrong number. Tests that depend on the autorelease pool use the engine fixture and
 * run a frame to drain it.
 */
#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineTestSupport.h"

namespace tern {
namespace {

struct ContainsCase {
    Point point;
    bool inside;
};

TEST(RectTest, ContainsPointIncludesTheEdges) {
    // Covers x from 10 to 40 and y from 20 to 60, both ends included.
    const Rect r(10, 20, 30, 40);
    const ContainsCase cases[] = {
        {{10, 20}, true},     {{40, 60}, true},      {{40, 20}, true},      {{25, 40}, true},
        {{9.99f, 30}, false}, {{40.01f, 30}, false}, {{20, 19.99f}, false}, {{20, 60.01f}, false},
    };
    for (const ContainsCase& c : cases)
        EXPECT_EQ(r.containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
}

struct PairCase {
    Rect other;
    bool intersects;
    Rect intersection;
    Rect unionRect;
};

TEST(RectTest, IntersectionAndUnion) {
    const Rect r(0, 0, 10, 10);
    // Touching counts as intersecting even though the shared area has no width. Rectangles that
    // are apart give an empty intersection, while their union still spans the gap: (0,0,10,10)
    // with (-5,3,3,2) reaches from x = -5 to 10, so its width is 15.
    const PairCase cases[] = {
        {Rect(5, 5, 10, 10), true, Rect(5, 5, 5, 5), Rect(0, 0, 15, 15)},
        {Rect(10, 0, 5, 5), true, Rect(10, 0, 0, 5), Rect(0, 0, 15, 10)},  // touching edges
        {Rect(2, 2, 3, 3), true, Rect(2, 2, 3, 3), Rect(0, 0, 10, 10)},    // inside
        {Rect(20, 20, 5, 5), false, Rect(), Rect(0, 0, 25, 25)},
        {Rect(-5, 3, 3, 2), false, Rect(), Rect(-5, 0, 15, 10)},
    };
    for (const PairCase& c : cases) {
        EXPECT_EQ(r.intersectsRect(c.other), c.intersects);
        EXPECT_EQ(c.other.intersectsRect(r), c.intersects);
        EXPECT_EQ(r.intersection(c.other), c.intersection);
        EXPECT_EQ(r.unionWithRect(c.other), c.unionRect);
    }
}

TEST(TransformTest, InverseUndoesAndProductChains) {
    AffineTransform t{0.5f, 0.8f, -1.2f, 2.0f, 7, -3};
    AffineTransform move = AffineTransform::translation(10, 20);
    const Point p(3, -4);
    Point q = t.inverse().apply(t.apply(p));
    EXPECT_NEAR(q.x, p.x, 1e-4);
    EXPECT_NEAR(q.y, p.y, 1e-4);
    // In a product the right-hand transform is applied first, so the point goes through t and then
    // through move.
    Point chained = (move * t).apply(p);
    Point stepwise = move.apply(t.apply(p));
    EXPECT_FLOAT_EQ(chained.x, stepwise.x);
    EXPECT_FLOAT_EQ(chained.y, stepwise.y);
}

// Counts live instances through the caller's integer, which must outlive every probe pointing at
// it.
class Probe : public Ref {
public:
    explicit Probe(int* alive) : alive_(alive) { ++*alive_; }
    ~Probe() override { --*alive_; }

private:
    int* alive_;
};

class AutoreleaseTest : public testing::EngineTest {};

TEST_F(AutoreleaseTest, AutoreleasedObjectsDieAtTheEndOfTheFrameUnlessRetained) {
    int alive = 0;
    (new Probe(&alive))->autorelease();
    Probe* kept = new Probe(&alive);
    kept->autorelease();
    // Autorelease gives the creation reference to the pool, so this extra one is what carries the
    // object past the end of the frame. The array does the same for `listed`, and the first probe
    // has nothing but the pool.
    kept->retain();
    RefPtr<Array> list = Array::create();
    auto* listed = new Probe(&alive);
    listed->autorelease();
    list->addObject(listed);
    EXPECT_EQ(alive, 3);
    testing::runFrames(1);
    EXPECT_EQ(alive, 2);
    kept->release();
    EXPECT_EQ(alive, 1);
    list->removeObject(listed);
    EXPECT_EQ(alive, 0);
}

TEST(ArrayTest, RetainsEntriesAndReleasesThemOnRemoval) {
    int alive = 0;
    RefPtr<Array> list = Array::create();
    for (int i = 0; i < 3; ++i) {
        auto* p = new Probe(&alive);
        list->addObject(p);
        // The array took its own reference, so dropping the creation reference leaves it as sole
        // owner. Without this the probes would outlive removeAllObjects() and the count would stay
        // at 3.
        p->release();
    }
    auto* first = list->objectAtIndex(0);
    list->insertObject(first, 99);  // past the end appends
    EXPECT_EQ(list->count(), 4u);
    EXPECT_EQ(list->lastObject(), first);
    list->removeObjectAtIndex(0);
    // The list was p0, p1, p2, p0 and is now p1, p2, p0. The object survives the removal because
    // each entry holds a reference of its own.
    EXPECT_EQ(list->indexOfObject(first), 2);
    list->removeAllObjects();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(list->objectAtIndex(0), nullptr);
}

// Its init() always fails. The counters are static and never reset, so the expected value of 1
// relies on a single creation per process.
class FailingNode : public Node {
public:
    FailingNode() { ++constructed; }
    ~FailingNode() override { ++destroyed; }
    bool init() override { return false; }
    static int constructed;
    static int destroyed;
};
int FailingNode::constructed = 0;
int FailingNode::destroyed = 0;

TEST_F(AutoreleaseTest, CreateObjectReturnsNullAndFreesTheObjectWhenInitFails) {
    size_t pooled = AutoreleasePool::shared().size();
    EXPECT_EQ(createObject<FailingNode>(), nullptr);
    EXPECT_EQ(FailingNode::constructed, 1);
    EXPECT_EQ(FailingNode::destroyed, 1);
    // An unchanged pool size shows that the failed object was not left there, where the next drain
    // would release it a second time.
    EXPECT_EQ(AutoreleasePool::shared().size(), pooled);
}

}  // namespace
}  // namespace tern
