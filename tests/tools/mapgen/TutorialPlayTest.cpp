// The tutorial played as its lessons let a player play it: the designed chunks take the hero to the end
// marker, and each way of breaking a lesson (ground a locked jump cannot cross, a lesson without what it
// teaches, a missing end) keeps the hero from it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tools/mapgen/ChunkDesigner.h"
#include "tools/mapgen/ChunkValidator.h"

using namespace mapgen;

namespace {

// Wider than the hero runs over without a jump.
constexpr float kGap = 128;

std::vector<Chunk> designedTutorial() {
    std::vector<Chunk> chunks;
    for (int index = 1; index <= kTutorialChunks; ++index)
        chunks.push_back(ChunkDesigner(0, index, 0).design());
    return chunks;
}

std::vector<MapObject>& collisionOf(std::vector<Chunk>& tutorial, int index) {
    return tutorial[index - 1].groups["collision"];
}

// Splits the ground under x of a chunk with a gap of the given width.
void cutGap(std::vector<Chunk>& tutorial, int index, float x, float width) {
    for (MapObject& ground : collisionOf(tutorial, index)) {
        if (ground.y != 0 || ground.x > x || ground.right() < x + width) continue;
        MapObject right = ground;
        right.x = x + width;
        right.width = ground.right() - right.x;
        ground.width = x - ground.x;
        collisionOf(tutorial, index).push_back(right);
        return;
    }
    FAIL() << "no ground to cut at " << x;
}

bool hasProblem(const std::vector<Chunk>& tutorial, const std::string& part) {
    for (const std::string& p : ChunkValidator::checkSet(tutorial))
        if (p.find(part) != std::string::npos) return true;
    return false;
}

TEST(TutorialPlayTest, TheDesignedTutorialIsPlayedToItsEndByItsLessons) {
    std::vector<Chunk> tutorial = designedTutorial();
    for (const Chunk& chunk : tutorial) EXPECT_TRUE(ChunkValidator::check(chunk).empty()) << chunk.fileName();
    ChunkValidator::TutorialPlay play = ChunkValidator::playTutorial(tutorial);
    EXPECT_TRUE(play.reachesEnd);
    EXPECT_EQ(play.lessonsPassed, 10);
    // Five lessons press jump once each; the lesson of two taps needs a second press of its own.
    EXPECT_GE(play.jumps.size(), 6u);
    EXPECT_FALSE(hasProblem(tutorial, "tutorial"));
}

TEST(TutorialPlayTest, ALessonThatCannotBePlayedAsItLocksTheButtonsStopsTheHero) {
    struct Case {
        const char* name;
        std::function<void(std::vector<Chunk>&)> breakIt;
        int lessonsPassed;  // how far the hero still gets
    };
    const std::vector<Case> cases = {
        // After the lesson of one jump over a gap the jump is locked until the next lesson.
        {"a second gap after the single jump", [](auto& t) { cutGap(t, 1, 1400, kGap); }, 2},
        // Two taps clear the wide gap; without the ceiling the next lesson's jump falls short.
        {"the ceiling taken away",
         [](auto& t) {
             auto& ground = collisionOf(t, 2);
             ground.erase(
                 std::remove_if(ground.begin(), ground.end(), [](const MapObject& o) { return o.y > 0; }),
                 ground.end());
         },
         4},
        // The locked rest of chunk 4, and the locked run-out to the end: a crate there cannot be jumped.
        {"a crate where every button is locked",
         [](auto& t) {
             collisionOf(t, 4).push_back({800, kSeamTop, 40, 40, 41, ""});
         },
         6},
        {"a gap in the locked run-out", [](auto& t) { cutGap(t, 8, 800, kGap); }, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Chunk> tutorial = designedTutorial();
        c.breakIt(tutorial);
        ChunkValidator::TutorialPlay play = ChunkValidator::playTutorial(tutorial);
        EXPECT_FALSE(play.reachesEnd);
        EXPECT_EQ(play.lessonsPassed, c.lessonsPassed);
        EXPECT_TRUE(hasProblem(tutorial, "never reaches the end marker"));
    }
}

// Whether the hero, starting at chunk 2's left edge, gets across its first gap with the lesson's jump at
// its marker and maybe a second tap some frames later.
bool crossesWideGap(const Chunk& chunk, int secondTapAfter) {
    const heromodel::Tuning tuning;
    const float step = ChunkValidator::runStepsFor(ChunkRole::Tutorial).front();
    float marker = chunk.group("guide").front().x + 20;
    heromodel::Rects ground = solidsOf(chunk.group("collision"));
    heromodel::Frame hero = ChunkValidator::crossingStart();
    int pressedAt = -1;
    for (int frame = 0; frame < 400 && hero.body.x < 800; ++frame) {
        if (pressedAt < 0 && hero.body.x >= marker) {
            heromodel::jump(hero, tuning);
            pressedAt = frame;
        } else if (secondTapAfter > 0 && pressedAt >= 0 && frame == pressedAt + secondTapAfter) {
            heromodel::jump(hero, tuning);
        }
        heromodel::step(hero, ground, tuning, step);
        if (hero.lost) return false;
    }
    return hero.body.x >= 800;
}

TEST(TutorialPlayTest, TheLessonOfTwoTapsNeedsTheSecondTapAndLeavesTimeForIt) {
    Chunk chunk = ChunkDesigner(0, 2, 0).design();
    EXPECT_FALSE(crossesWideGap(chunk, 0)) << "one jump falls short";
    // A person's second tap may come anywhere from a fifth to more than half a second after the first.
    for (int after : {12, 20, 30})
        EXPECT_TRUE(crossesWideGap(chunk, after)) << "second tap " << after << " frames later";
}

TEST(TutorialPlayTest, TheEndMustLieWithinTheTutorialsChunksAndTheMarkersInOrder) {
    std::vector<Chunk> noEnd = designedTutorial();
    noEnd.back().groups["guide"].clear();
    EXPECT_FALSE(ChunkValidator::playTutorial(noEnd).reachesEnd);
    EXPECT_TRUE(hasProblem(noEnd, "one end marker"));

    std::vector<Chunk> swapped = designedTutorial();
    auto& guide = swapped[0].groups["guide"];
    std::swap(guide[1].x, guide[2].x);
    EXPECT_TRUE(hasProblem(swapped, "not in the order"));
}

}  // namespace
