/*
 * Pins down when scheduled callbacks run: their order within a frame, the exact frame in which a
 * timer fires, and what happens when callbacks change the schedule while it is being walked. The
 * first group steps a scheduler of its own by hand with a fixed frame step, using addresses of
 * plain integers as targets. The second group works through nodes and runFrames(), where being on
 * stage and being paused also decide whether anything runs. A frame is 1/60 s, so expected frame
 * numbers are seconds times 60.
 */
#include <gtest/gtest.h>

#include "engine/actions/IntervalActions.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineTestSupport.h"

namespace tern {
namespace {

using testing::CallLog;
using testing::kFrameStep;
using testing::runFrames;

class SchedulerTest : public testing::EngineTest {
protected:
    Scheduler scheduler;
    int a = 0, b = 0, c = 0, d = 0, e = 0;  // distinct target addresses

    // Runs `frames` frames and returns the 1-based frames in which `fired` changed.
    std::vector<int> framesWhere(int frames, const int& fired) {
        std::vector<int> result;
        int last = fired;
        for (int frame = 1; frame <= frames; ++frame) {
            scheduler.update(kFrameStep);
            if (fired != last) result.push_back(frame);
            last = fired;
        }
        return result;
    }
};

// Lower priorities run first, and timers take part at priority 0, mixed with the updates in the
// order they were scheduled. One target may hold entries at different priorities: `d` has an
// update at -3 and a timer at 0, and they run apart from each other.
TEST_F(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrder) {
    CallLog log;
    scheduler.scheduleUpdate(&a, 5, [&](float) { log.add("a5"); });
    scheduler.scheduleUpdate(&b, 0, [&](float) { log.add("b0"); });
    scheduler.schedule(
        &c, "tick", [&](float) { log.add("c0-timer"); }, 0);
    scheduler.scheduleUpdate(&d, -3, [&](float) { log.add("d-3"); });
    scheduler.scheduleUpdate(&e, 0, [&](float) { log.add("e0"); });
    scheduler.schedule(
        &d, "tick", [&](float) { log.add("d0-timer"); }, 0);
    scheduler.update(kFrameStep);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"d-3", "b0", "c0-timer", "e0", "d0-timer", "a5"}));
}

struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<int> expectedFrames;
};

// `repeat` counts the runs after the first, so 2 means three runs. Without a delay the first run
// comes after one interval; with a delay it comes when the delay is over, and the interval applies
// from there: 0.25 s and 1 s give frames 15 and 75. The 10 s row must hit frame 600 exactly, so
// the rounding error of adding 1/60 s hundreds of times may not move a run to a neighbouring
// frame.
TEST_F(SchedulerTest, TimersFireAtExactFrameSteps) {
    const TimerCase cases[] = {
        {"2 s for ever", 2.0f, kRepeatForever, 0, 250, {120, 240}},
        {"1 s for ever", 1.0f, kRepeatForever, 0, 185, {60, 120, 180}},
        {"0.5 s, repeat 2 = 3 runs", 0.5f, 2, 0, 200, {30, 60, 90}},
        {"1 s after a 0.25 s delay, repeat 1", 1.0f, 1, 0.25f, 200, {15, 75}},
        {"once after 0.5 s", 0, 0, 0.5f, 100, {30}},
        {"every frame, repeat 3", 0, 3, 0, 10, {1, 2, 3, 4}},
        {"10 s", 10.0f, 0, 0, 700, {600}},
    };
    for (const TimerCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        // A new scheduler per row, because the endless timers of earlier rows would otherwise go
        // on firing.
        Scheduler fresh;
        int fired = 0;
        fresh.schedule(
            &a, "t", [&](float) { ++fired; }, tc.interval, tc.repeat, tc.delay);
        std::vector<int> frames;
        for (int frame = 1; frame <= tc.frames; ++frame) {
            int before = fired;
            fresh.update(kFrameStep);
            if (fired != before) frames.push_back(frame);
        }
        EXPECT_EQ(frames, tc.expectedFrames);
        // Every finite row is given enough frames to finish, and a finished timer has to remove
        // itself.
        EXPECT_EQ(fresh.isScheduled(&a, "t"), tc.repeat == kRepeatForever);
    }
}

TEST_F(SchedulerTest, TimerReceivesTheTimeSinceItsLastRun) {
    std::vector<float> passed;
    scheduler.schedule(
        &a, "t", [&](float dt) { passed.push_back(dt); }, 0.5f);
    for (int i = 0; i < 60; ++i) scheduler.update(kFrameStep);
    ASSERT_EQ(passed.size(), 2u);
    // The callback gets the whole half second since its last run, not the length of the current
    // frame.
    EXPECT_NEAR(passed[0], 0.5f, 1e-4);
    EXPECT_NEAR(passed[1], 0.5f, 1e-4);
}

TEST_F(SchedulerTest, CallbacksUnscheduleThemselvesAndOthersSafely) {
    CallLog log;
    // The callback removes its own entry while it is executing, and both entries of `b` before
    // their turn comes. Neither may run any more, not even in the current frame, and the walk must
    // still reach `c`.
    scheduler.scheduleUpdate(&a, 0, [&](float) {
        log.add("a");
        scheduler.unscheduleUpdate(&a);
        scheduler.unscheduleAllForTarget(&b);
    });
    scheduler.scheduleUpdate(&b, 0, [&](float) { log.add("b"); });
    scheduler.schedule(
        &b, "timer", [&](float) { log.add("b-timer"); }, 0);
    scheduler.scheduleUpdate(&c, 0, [&](float) { log.add("c"); });
    scheduler.update(kFrameStep);
    scheduler.update(kFrameStep);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a", "c", "c"}));
    // Removed entries must really be gone rather than just skipped, which leaves only the update
    // of `c`.
    EXPECT_EQ(scheduler.entryCount(), 1u);
}

TEST_F(SchedulerTest, EntriesAddedDuringAFrameFirstRunInTheNext) {
    CallLog log;
    scheduler.scheduleUpdate(&a, 10, [&](float) {
        log.add("a");
        // Earlier priority than the running entry and a later one: neither may run in this frame.
        scheduler.scheduleUpdate(&b, -5, [&](float) { log.add("b"); });
        scheduler.schedule(
            &c, "t", [&](float) { log.add("c"); }, 0);
    });
    scheduler.update(kFrameStep);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a"}));
    // Now the new entries run in priority order: -5, then the timer at 0, then 10. The last
    // callback schedules both again, which must not duplicate them.
    scheduler.update(kFrameStep);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a", "b", "c", "a"}));
}

TEST_F(SchedulerTest, PausingFromACallbackStopsLaterEntriesAtOnce) {
    CallLog log;
    bool pauseB = true;
    scheduler.scheduleUpdate(&a, 0, [&](float) {
        log.add("a");
        // Pausing takes effect within the frame, so `b` is skipped although its turn had not come
        // yet when the frame began.
        if (pauseB) scheduler.pauseTarget(&b);
    });
    scheduler.scheduleUpdate(&b, 0, [&](float) { log.add("b"); });
    scheduler.update(kFrameStep);
    // Scheduling while paused starts paused.
    scheduler.schedule(
        &b, "t", [&](float) { log.add("b-timer"); }, 0);
    scheduler.update(kFrameStep);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a", "a"}));
    // Has to be cleared before the update, or the first callback would pause `b` again ahead of
    // its turn.
    pauseB = false;
    scheduler.resumeTarget(&b);
    scheduler.update(kFrameStep);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a", "a", "a", "b", "b-timer"}));
}

TEST_F(SchedulerTest, ReschedulingAKeyKeepsOneEntry) {
    int fired = 0;
    scheduler.schedule(
        &a, "t", [&](float) { ++fired; }, 1.0f);
    scheduler.schedule(
        &a, "t", [&](float) { fired += 100; }, 0.5f);
    scheduler.scheduleUpdate(&a, 0, [&](float) {});
    scheduler.scheduleUpdate(&a, 0, [&](float) {});
    EXPECT_EQ(scheduler.entryCount(), 2u);
    for (int i = 0; i < 30; ++i) scheduler.update(kFrameStep);
    // Scheduling an existing key changes its interval and keeps the old callback. 30 frames are
    // 0.5 s, so the result is 1; with the second callback it would be 100, and at the old interval
    // 0.
    EXPECT_EQ(fired, 1);  // the first callback, at the new interval
}

// --- Scheduling on nodes ---

class Ticker : public Node {
public:
    static Ticker* create() { return createObject<Ticker>(); }
    void update(float) override { updates++; }
    void tick(float) { ticks++; }
    int updates = 0;
    int ticks = 0;
};

TEST_F(SchedulerTest, NodeScheduledBeforeEnteringStartsWhenItEnters) {
    Scene* scene = startScene();
    // A created node is autoreleased, so without this reference it would be freed at the end of
    // the first frame.
    RefPtr<Ticker> node = Ticker::create();  // kept across frames while off stage
    node->scheduleUpdate();
    node->schedule(&Ticker::tick, 0);
    runFrames(3);
    EXPECT_EQ(node->updates, 0);
    EXPECT_EQ(node->ticks, 0);
    scene->addChild(node.get());
    // The three frames spent off stage are not made up for: counting starts when the node enters.
    runFrames(3);
    EXPECT_EQ(node->updates, 3);
    EXPECT_EQ(node->ticks, 3);
}

TEST_F(SchedulerTest, PauseSchedulerAndActionsStopsUpdateTimersAndActionsTogether) {
    Scene* scene = startScene();
    Ticker* node = Ticker::create();
    scene->addChild(node);
    node->scheduleUpdate();
    node->schedule(&Ticker::tick, 0);
    // One point per frame, so the position shows the action stopping and resuming in step with
    // both counters.
    node->runAction(MoveBy::create(1.0f, Point(60, 0)));
    runFrames(10);
    node->pauseSchedulerAndActions();
    runFrames(20);
    EXPECT_EQ(node->updates, 10);
    EXPECT_EQ(node->ticks, 10);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    node->resumeSchedulerAndActions();
    runFrames(50);
    EXPECT_EQ(node->updates, 60);
    EXPECT_EQ(node->ticks, 60);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    // 10 + 50 active frames complete the one-second action, and a completed action is removed from
    // the node.
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(SchedulerTest, MemberTimersAreKeyedByFunction) {
    Scene* scene = startScene();
    Ticker* node = Ticker::create();
    scene->addChild(node);
    node->schedule(&Ticker::tick, 0.5f);
    EXPECT_TRUE(node->isScheduled(&Ticker::tick));
    runFrames(30);
    EXPECT_EQ(node->ticks, 1);
    // The member function pointer is itself the key, so the same expression finds the timer again
    // without a name.
    node->unschedule(&Ticker::tick);
    EXPECT_FALSE(node->isScheduled(&Ticker::tick));
    runFrames(60);
    EXPECT_EQ(node->ticks, 1);
    node->scheduleOnce(&Ticker::tick, 0.25f);
    // 0.25 s is 15 frames; the remaining 45 show that the timer does not run a second time.
    runFrames(60);
    EXPECT_EQ(node->ticks, 2);
    EXPECT_FALSE(node->isScheduled(&Ticker::tick));
}

}  // namespace
}  // namespace tern
