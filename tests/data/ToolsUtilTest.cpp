/*
 * Checks the ToolsUtil helpers for text replacement, random draws, pausing a node tree, anchor
 * offsets, scaling, debug rectangles and the millisecond clock. The random tests set a fixed seed
 * first and clear it last, because the seed is held by ToolsUtil and outlives a single test. Tests
 * that reach the engine use a fixture that destroys the Director afterwards, so timers, actions
 * and the renderer pointer do not carry over.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>

#include "data/ToolsUtil.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Node.h"

namespace {

TEST(ToolsUtilTest, StringFindReplace) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    };
    // Replaced text must not be searched again: with "N" to "NN" a rescan from the same place
    // would never end. Matches are taken from the left without overlap, so "aaa" with "aa" to "b"
    // uses up two letters and gives "ba". An empty search text leaves the input as it was.
    const Case cases[] = {
        {"N days N", "N", "12", "12 days 12"},
        {"N days N", "N", "NN", "NN days NN"},
        {"NNN", "N", "", ""},
        {"aaa", "aa", "b", "ba"},
        {"line\\nnext\\n", "\\n", "\n", "line\nnext\n"},
        {"nothing here", "N", "1", "nothing here"},
        {"", "N", "1", ""},
        {"keep", "", "x", "keep"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        ToolsUtil::stringFindReplace(text, c.from, c.to);
        EXPECT_EQ(text, c.expected) << '"' << c.text << "\" " << c.from << " -> " << c.to;
    }
}

TEST(ToolsUtilTest, RandomIntReachesBothEndsEvenly) {
    // A fixed seed gives the same draws on each run, so the tolerances below cannot fail by chance
    // from one run to the next.
    ToolsUtil::setFixedRandomSeed(12345);
    const int draws = 30000;
    std::map<int, int> counts;
    for (int i = 0; i < draws; ++i) counts[ToolsUtil::getRandomInt(1, 3)]++;
    ASSERT_EQ(counts.size(), 3u);
    for (const auto& entry : counts) {
        EXPECT_GE(entry.first, 1);
        EXPECT_LE(entry.first, 3);
        // Each value is expected 30000 / 3 = 10000 times, give or take 1000. An exclusive upper
        // end would already fail the size check with two keys.
        EXPECT_NEAR(entry.second, draws / 3, draws / 30) << entry.first;
    }
    std::map<int, int> negative;
    for (int i = 0; i < 3000; ++i) negative[ToolsUtil::getRandomInt(-2, -1)]++;
    // The size is read before negative[-2], because operator[] adds a missing key to the map and
    // would hide that it was never drawn.
    EXPECT_EQ(negative.size(), 2u);
    EXPECT_NEAR(negative[-2], 1500, 150);
    EXPECT_EQ(ToolsUtil::getRandomInt(4, 4), 4);
    ToolsUtil::clearFixedRandomSeed();
}

TEST(ToolsUtilTest, RandomFloatStaysInItsRange) {
    ToolsUtil::setFixedRandomSeed(7);
    for (int i = 0; i < 10000; ++i) {
        const float f = ToolsUtil::getRandomFloat(2.0f, 5.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 5.0f);
    }
    ToolsUtil::clearFixedRandomSeed();
}

TEST(ToolsUtilTest, FixedSeedReplaysTheSameDraws) {
    ToolsUtil::setFixedRandomSeed(99);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(ToolsUtil::getRandomInt(0, 1000));
    // The hub seeds again when it is built; a seeded session must still replay.
    ToolsUtil::initRandomNumber();
    std::vector<int> second;
    for (int i = 0; i < 20; ++i) second.push_back(ToolsUtil::getRandomInt(0, 1000));
    // The lists match only if initRandomNumber went back to the start of the sequence for seed 99;
    // carrying on from the 21st draw would give other numbers.
    EXPECT_EQ(first, second);
    ToolsUtil::clearFixedRandomSeed();
}

class ToolsUtilNodeTest : public ::testing::Test {
protected:
    // Runs after the test body has returned, so RefPtr locals have let go of their nodes before
    // the Director goes away.
    void TearDown() override { tern::Director::destroyInstance(); }
    // Counts the frames in which the node's timer ran.
    struct Ticker : tern::Node {
        static Ticker* create() { return tern::createObject<Ticker>(); }
        bool init() override {
            // No interval is given, so one tick per scheduler update is expected while the node is
            // running.
            schedule(&Ticker::tick);
            return true;
        }
        void tick(float) { ++ticks; }
        int ticks = 0;
    };
};

TEST_F(ToolsUtilNodeTest, PauseAndResumeTheWholeTree) {
    tern::RefPtr<Ticker> root(Ticker::create());
    Ticker* child = Ticker::create();
    Ticker* grandChild = Ticker::create();
    root->addChild(child);
    child->addChild(grandChild);
    grandChild->runAction(tern::MoveBy::create(1.0f, tern::Point(100, 0)));
    // The root belongs to no scene, so the test enters the tree by hand; the onExit at the end is
    // its counterpart.
    root->onEnter();
    tern::Scheduler& scheduler = tern::Director::getInstance()->getScheduler();

    scheduler.update(0.1f);
    ToolsUtil::pauseNodeAndChildren(root.get());
    // Read after the pause and compared exactly later: three more updates must not move the node
    // at all.
    const float x = grandChild->getPositionX();
    for (int i = 0; i < 3; ++i) scheduler.update(0.1f);
    EXPECT_EQ(root->ticks, 1);
    EXPECT_EQ(child->ticks, 1);
    EXPECT_EQ(grandChild->ticks, 1);
    EXPECT_EQ(grandChild->getPositionX(), x);

    ToolsUtil::resumeNodeAndChildren(root.get());
    scheduler.update(0.1f);
    EXPECT_EQ(root->ticks, 2);
    EXPECT_EQ(grandChild->ticks, 2);
    EXPECT_GT(grandChild->getPositionX(), x);
    // A null root must be accepted without a crash.
    ToolsUtil::pauseNodeAndChildren(nullptr);
    root->onExit();
}

TEST_F(ToolsUtilNodeTest, NodeOffsetAndMinScale) {
    tern::RefPtr<tern::Node> node(tern::Node::create());
    node->setContentSize(tern::Size(200, 100));
    node->setAnchorPoint(tern::Point(0.5f, 0.5f));
    // The offset is (point - anchor) * size: (1 - 0.5) * 200 = 100 and (1 - 0.5) * 100 = 50. In
    // the next check a y of 0.25 gives (0.25 - 0.5) * 100 = -25.
    EXPECT_EQ(ToolsUtil::getNodeOffset(node.get(), tern::Point(1, 1)), tern::Point(100, 50));
    EXPECT_EQ(ToolsUtil::getNodeOffset(node.get(), tern::Point(0, 0.25f)), tern::Point(-100, -25));
    node->setAnchorPoint(tern::Point(0, 0));
    EXPECT_EQ(ToolsUtil::getNodeOffset(node.get(), tern::Point(0.5f, 0.5f)), tern::Point(100, 50));
    // The smaller of the two axis ratios wins: 1600 / 800 = 2 against 720 / 480 = 1.5.
    EXPECT_FLOAT_EQ(ToolsUtil::getMinScale(800, 480, 1600, 720), 1.5f);
    EXPECT_FLOAT_EQ(ToolsUtil::getMinScale(800, 480, 400, 480), 0.5f);
}

TEST_F(ToolsUtilNodeTest, DebugRectsDrawIntoTheDirectorsRenderer) {
    ToolsUtil::drawRect(tern::Rect(0, 0, 10, 10), 1, 0, 0, 1);  // no renderer: nothing happens
    tern::NullRenderer renderer;
    tern::Director::getInstance()->setRenderer(&renderer);
    renderer.beginFrame(tern::Size(800, 480), tern::Color4B());
    ToolsUtil::drawSolidRect(tern::Rect(10, 10, 50, 20), 0, 1, 0, 0.5f);
    EXPECT_EQ(renderer.stats().triangles, 2u);
    ToolsUtil::drawRect(tern::Rect(10, 10, 50, 20), 1, 0, 0, 1);
    // The count runs on from the filled rectangle's 2, so the outline adds 8, which fits two
    // triangles for each of its four sides.
    EXPECT_EQ(renderer.stats().triangles, 10u);
    // The renderer is a local that dies with this body, while the Director lives until TearDown,
    // so the pointer is taken back first.
    tern::Director::getInstance()->setRenderer(nullptr);
}

TEST(ToolsUtilClockTest, CurTimeIsWallClockMillisecondsWrappedTo32Bits) {
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    const double now = ToolsUtil::getCurTime();
    const uint32_t expected = static_cast<uint32_t>(static_cast<uint64_t>(wall));
    // Compared in wrapping arithmetic, so a wrap between the two readings does not matter.
    EXPECT_LT(static_cast<uint32_t>(static_cast<uint32_t>(now) - expected), 1000u);
    // A double holds each 32-bit integer exactly, so the round trip changes the value only if it
    // carries a fraction.
    EXPECT_EQ(now, static_cast<double>(static_cast<uint32_t>(now)));
}

}  // namespace
