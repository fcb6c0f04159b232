/*
 * Exercises an on-screen joystick through touches and frame steps, in its fixed form and in the
 * form that appears under the finger. Touches change the held state, the centre and the clamped
 * finger point at once, while the thumb moves and directions are reported as frames pass. A
 * recording delegate collects presses, directions and releases, so the tests can compare what the
 * joystick holds with what it tells its listener.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/ui/widgets/WidgetTestSupport.h"
#include "ui/widgets/HRockerDelegate.h"
#include "ui/widgets/ZoRocker.h"

using namespace tern;
using namespace widgettest;

namespace {

// Records the callbacks for later checks. Directions are kept in order of arrival, while presses
// and releases are only counted.
class Steering : public HRockerDelegate {
public:
    void onRockerPressed(ZoRocker*) override { ++pressed; }
    void onRockerDirection(ZoRocker*, const Point& direction) override { directions.push_back(direction); }
    void onRockerReleased(ZoRocker*) override { ++released; }
    std::vector<Point> directions;
    int pressed = 0;
    int released = 0;
};

class ZoRockerTest : public WidgetTest {
protected:
    // Builds a joystick of radius 50 around (150, 150) and runs one frame after adding it, so the
    // tests begin with a joystick that is already in the running scene.
    ZoRocker* addRocker(bool followTouch) {
        ZoRocker* rocker =
            ZoRocker::HRockerWithCenter(Point(150, 150), 50, Sprite::createWithSpriteFrameName("thumb.png"),
                                        Sprite::createWithSpriteFrameName("base.png"), followTouch);
        EXPECT_NE(rocker, nullptr);
        rocker->setDelegate(&steering_);
        scene_->addChild(rocker);
        frames(1);
        return rocker;
    }
    Steering steering_;
};

TEST_F(ZoRockerTest, FixedJoystickOnlyTakesTouchesInsideItsRadius) {
    ZoRocker* rocker = addRocker(false);
    EXPECT_TRUE(rocker->isVisible());
    touches().touchesBegan(1, Point(260, 150));  // 110 points away
    EXPECT_FALSE(rocker->getIsHeld());
    touches().touchesEnded(1, Point(260, 150));
    // A touch that was never taken must not produce a release when it ends.
    EXPECT_EQ(steering_.released, 0);

    touches().touchesBegan(2, Point(170, 150));
    EXPECT_TRUE(rocker->getIsHeld());
    EXPECT_EQ(rocker->getCentre(), Point(150, 150));
    EXPECT_EQ(rocker->getCurrent(), Point(170, 150));
    // The velocity is the finger's distance from the centre in points: 170 - 150 = 20.
    EXPECT_FLOAT_EQ(rocker->getVelocity(), 20);
    EXPECT_EQ(steering_.pressed, 1);
}

TEST_F(ZoRockerTest, FollowingJoystickAppearsWhereTouchedAndHidesOnRelease) {
    ZoRocker* rocker = addRocker(true);
    EXPECT_FALSE(rocker->isVisible());
    // Until it is touched, a following joystick reports the origin, not the centre it was created
    // with.
    EXPECT_EQ(rocker->getCentre(), Point(0, 0));
    touches().touchesBegan(1, Point(600, 300));
    EXPECT_TRUE(rocker->isVisible());
    EXPECT_TRUE(rocker->getIsHeld());
    EXPECT_EQ(rocker->getCentre(), Point(600, 300));
    EXPECT_EQ(rocker->getThumb()->getPosition(), Point(600, 300));
    touches().touchesEnded(1, Point(600, 300));
    EXPECT_FALSE(rocker->isVisible());
    EXPECT_EQ(steering_.released, 1);
}

TEST_F(ZoRockerTest, DragBeyondTheRimClampsAndReportsUnitDirectionsEveryFrame) {
    ZoRocker* rocker = addRocker(false);
    touches().touchesBegan(1, Point(150, 150));
    // Reports caused by the press are dropped, so that only those made during the drags are
    // measured.
    steering_.directions.clear();
    struct Case {
        Point finger;
        Point current;
    };
    // The first finger is 300 points to the right and is pulled back to the rim at 150 + 50 = 200.
    // On the diagonal, each axis gets 50 / √2, about 35.36. The last one is about 22.4 points from
    // the centre, inside the rim, and stays as it is.
    const Case cases[] = {
        {Point(450, 150), Point(200, 150)},
        {Point(150, -200), Point(150, 100)},
        {Point(450, 450), Point(150 + 50 / std::sqrt(2.0f), 150 + 50 / std::sqrt(2.0f))},
        {Point(160, 170), Point(160, 170)},
    };
    for (const Case& c : cases) {
        touches().touchesMoved(1, c.finger);
        EXPECT_NEAR(rocker->getCurrent().x, c.current.x, 1e-3);
        EXPECT_NEAR(rocker->getCurrent().y, c.current.y, 1e-3);
        EXPECT_LE(rocker->getVelocity(), 50 + 1e-3);
        frames(3);
    }
    // Four cases of three frames each give at least 12 reports. Reports made by the moves
    // themselves may add more.
    ASSERT_GE(steering_.directions.size(), 12u);
    for (const Point& d : steering_.directions) EXPECT_NEAR(d.length(), 1.0f, 1e-4);
}

TEST_F(ZoRockerTest, ThumbEasesHalfwayEachFrameAndReturnsAfterRelease) {
    ZoRocker* rocker = addRocker(false);
    touches().touchesBegan(1, Point(190, 150));
    frames(1);
    // The thumb starts at 150 and heads for 190. Half of the remaining 40 brings it to 170, then
    // half of 20 to 180.
    EXPECT_FLOAT_EQ(rocker->getThumb()->getPositionX(), 170);
    frames(1);
    EXPECT_FLOAT_EQ(rocker->getThumb()->getPositionX(), 180);
    touches().touchesEnded(1, Point(190, 150));
    EXPECT_FALSE(rocker->getIsHeld());
    EXPECT_EQ(rocker->getDirection(), Point(0, 0));
    // The count is taken after the release, so any report during the thumb's way back would show
    // up as a difference.
    size_t reports = steering_.directions.size();
    frames(30);
    EXPECT_NEAR(rocker->getThumb()->getPositionX(), 150, 1e-3);
    EXPECT_EQ(steering_.directions.size(), reports);  // no reports at rest
}

TEST_F(ZoRockerTest, InactiveJoystickIgnoresTouchesAndCancelReleases) {
    ZoRocker* rocker = addRocker(false);
    // Each switch is called twice to cover a repeated call in the same state as well as the change
    // itself.
    rocker->Inactive();
    rocker->Inactive();
    touches().touchesBegan(1, Point(150, 150));
    EXPECT_FALSE(rocker->getIsHeld());
    touches().touchesEnded(1, Point(150, 150));
    rocker->Active();
    rocker->Active();
    touches().touchesBegan(2, Point(150, 160));
    EXPECT_TRUE(rocker->getIsHeld());
    touches().touchesCancelled(2, Point(150, 160));
    EXPECT_FALSE(rocker->getIsHeld());
    // Only the cancelled touch counts as a release. The one ignored while inactive adds nothing.
    EXPECT_EQ(steering_.released, 1);
}

TEST_F(ZoRockerTest, DoesNotSwallowTouches) {
    addRocker(false);
    CountingHandler behind;
    // This handler hears the tap only if the joystick lets it through, although the tap lands on
    // the joystick's centre.
    touches().addTargetedHandler(&behind, 10, true);
    tap(Point(150, 150));
    touches().removeHandler(&behind);
    EXPECT_EQ(behind.got, 1);
}

}  // namespace
