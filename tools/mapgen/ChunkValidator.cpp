#include "tools/mapgen/ChunkValidator.h"

#include <cmath>
#include <set>
#include <tuple>

namespace mapgen {

namespace {

using heromodel::Frame;
using heromodel::RunState;
using heromodel::Scenery;

// The balance table's speeds, as the game reads them.
const heromodel::Tuning kTuning;

// Jumps are tried every other frame: a player who can tap on any frame can do at least as well.
constexpr int kJumpEveryFrames = 2;
constexpr float kStartX = 30.0f;
constexpr float kGoalX = kChunkWidth - 10.0f;

std::string where(const Chunk& chunk) {
    return chunk.fileName() + ": ";
}

bool drawsByStyle(int kind) {
    return kind == 1 || kind == 2 || kind == 5;
}

bool onSeamAtGoal(const Frame& h) {
    return h.body.x >= kGoalX && h.body.state == RunState::Run && std::fabs(h.body.feet() - kSeamTop) < 1.0f;
}

float stepAtLevel(int level) {
    return heromodel::runStep(kTuning, level * heromodel::kSpeedUpDistance, false, Scenery::Normal,
                              heromodel::kFrame);
}

bool coversSeam(const MapObject& r, float edgeX) {
    return r.x <= edgeX && r.right() >= edgeX && std::fabs(r.top() - kSeamTop) < 0.01f;
}

}  // namespace

heromodel::Rects solidsOf(const std::vector<MapObject>& objects) {
    heromodel::Rects out;
    out.reserve(objects.size());
    for (const MapObject& o : objects) out.emplace_back(o.x, o.y, o.width, o.height);
    return out;
}

std::vector<float> ChunkValidator::runStepsFor(ChunkRole role) {
    switch (role) {
        case ChunkRole::Tutorial:
            return {stepAtLevel(0)};
        case ChunkRole::Reward:
            return {heromodel::runStep(kTuning, 0, false, Scenery::Reward, heromodel::kFrame)};
        default:
            // Chunk data repeats every 145 chunks, so any chunk may be met at any speed of the run.
            return {stepAtLevel(0), stepAtLevel(heromodel::kMaxSpeedLevel / 2),
                    stepAtLevel(heromodel::kMaxSpeedLevel)};
    }
}

heromodel::Frame ChunkValidator::crossingStart() {
    Frame start;
    start.body.x = kStartX;
    start.body.y = kSeamTop - heromodel::kBoxBottom;
    start.body.state = RunState::Run;
    start.layerX = heromodel::kHeroScreenX - kStartX;
    return start;
}

bool ChunkValidator::canCross(const heromodel::Rects& rects, float runStep) {
    return crossingPresses(rects, runStep).has_value();
}

namespace {

struct SearchNode {
    Frame hero;
    int parent;
    int pressFrame;  // -1 when the step had no press
};

std::vector<int> pressesTo(const std::vector<SearchNode>& nodes, int n) {
    std::vector<int> presses;
    for (; n > 0; n = nodes[n].parent)
        if (nodes[n].pressFrame >= 0) presses.insert(presses.begin(), nodes[n].pressFrame);
    return presses;
}

}  // namespace

// Every press pattern, a press possible every other frame, with states that behave alike merged.
std::optional<std::vector<int>> ChunkValidator::crossingPresses(const heromodel::Rects& rects,
                                                                float runStep) {
    std::vector<SearchNode> nodes{{crossingStart(), -1, -1}};
    std::vector<int> frontier{0};
    int maxFrames = static_cast<int>(kChunkWidth / runStep * 2.5f);
    for (int frame = 0; frame < maxFrames && !frontier.empty(); ++frame) {
        std::set<heromodel::FrameKey> seen;
        std::vector<int> next;
        for (int index : frontier) {
            for (bool press : {false, true}) {
                Frame h = nodes[index].hero;
                if (press && (frame % kJumpEveryFrames != 0 || h.body.jumpNum >= heromodel::kMaxJumps))
                    continue;
                if (press) heromodel::jump(h, kTuning);
                heromodel::step(h, rects, kTuning, runStep);
                if (h.lost || !seen.insert(heromodel::keyOf(h)).second) continue;
                nodes.push_back({h, index, press ? frame : -1});
                int n = static_cast<int>(nodes.size()) - 1;
                if (onSeamAtGoal(h)) return pressesTo(nodes, n);
                next.push_back(n);
            }
        }
        frontier.swap(next);
    }
    return std::nullopt;
}

void ChunkValidator::checkBounds(const Chunk& chunk, std::vector<std::string>& problems) {
    for (const auto& [name, objects] : chunk.groups) {
        for (const MapObject& o : objects) {
            bool inside = o.x >= 0 && o.y >= 0 && o.width > 0 && o.height > 0 && o.right() <= kChunkWidth &&
                          o.top() <= kChunkHeight;
            if (!inside)
                problems.push_back(where(chunk) + "an object of \"" + name + "\" at (" + std::to_string(o.x) +
                                   ", " + std::to_string(o.y) + ") lies outside the chunk or is empty");
        }
    }
}

void ChunkValidator::checkTypes(const Chunk& chunk, std::vector<std::string>& problems) {
    for (const char* group : {"collision", "collision1"}) {
        for (const MapObject& o : chunk.group(group)) {
            int kind = o.type / 10, style = o.type % 10;
            bool ok = kind >= 1 && kind <= 5 && (!drawsByStyle(kind) || (style >= 1 && style <= 4));
            if (!ok)
                problems.push_back(where(chunk) + "terrain type " + std::to_string(o.type) + " in \"" +
                                   group + "\" is not a kind 1-5 with a drawing style");
        }
    }
}

void ChunkValidator::checkSeams(const Chunk& chunk, std::vector<std::string>& problems) {
    for (float edge : {0.0f, kChunkWidth}) {
        bool found = false;
        for (const MapObject& r : chunk.group("collision")) found = found || coversSeam(r, edge);
        if (!found)
            problems.push_back(where(chunk) + "no ground at the seam height " +
                               std::to_string(int(kSeamTop)) + " at the " + (edge == 0 ? "left" : "right") +
                               " edge");
    }
}

void ChunkValidator::checkCrossing(const Chunk& chunk, std::vector<std::string>& problems) {
    heromodel::Rects ground = solidsOf(chunk.group("collision"));
    heromodel::Rects protectedGround = ground;
    for (const tern::Rect& r : solidsOf(chunk.group("collision1"))) protectedGround.push_back(r);
    for (float step : runStepsFor(chunk.role)) {
        char speed[32];
        std::snprintf(speed, sizeof speed, "%.0f", step / heromodel::kFrame);
        if (!canCross(ground, step))
            problems.push_back(where(chunk) + "the hero cannot cross it at " + speed + " points per second");
        else if (!chunk.group("collision1").empty() && !canCross(protectedGround, step))
            problems.push_back(where(chunk) + "the safety floors make it impassable at " + speed +
                               " points per second");
    }
}

std::vector<std::string> ChunkValidator::check(const Chunk& chunk) {
    std::vector<std::string> problems;
    if (chunk.groups.count("collision") == 0 || chunk.group("collision").empty()) {
        problems.push_back(where(chunk) + "the \"collision\" group is missing or empty");
        return problems;
    }
    checkBounds(chunk, problems);
    checkTypes(chunk, problems);
    checkSeams(chunk, problems);
    if (problems.empty()) checkCrossing(chunk, problems);
    return problems;
}

void ChunkValidator::checkTutorialMarkers(const std::vector<Chunk>& chunks,
                                          std::vector<std::string>& problems) {
    int steps = 0, ends = 0, lastIndex = 0;
    bool tutorial = false;
    for (const Chunk& c : chunks) {
        if (c.set != 0) continue;
        tutorial = true;
        lastIndex = std::max(lastIndex, c.index);
        for (const MapObject& o : c.group("guide")) {
            steps += o.type == 1;
            if (o.type == 3) ends += c.index == kTutorialChunks ? 1 : 100;
        }
    }
    if (!tutorial) return;
    if (steps != 10) problems.push_back("tutorial: " + std::to_string(steps) + " step markers instead of 10");
    if (ends != 1) problems.push_back("tutorial: there must be one end marker, in its last chunk");
}

std::vector<std::string> ChunkValidator::checkSet(const std::vector<Chunk>& chunks) {
    std::vector<std::string> problems;
    std::set<int> kinds, styles;
    for (const Chunk& c : chunks) {
        for (const MapObject& o : c.group("collision")) {
            kinds.insert(o.type / 10);
            if (drawsByStyle(o.type / 10)) styles.insert(o.type % 10);
        }
    }
    for (int kind = 1; kind <= 5; ++kind)
        if (!kinds.count(kind)) problems.push_back("no chunk uses terrain kind " + std::to_string(kind));
    for (int style = 1; style <= 4; ++style)
        if (!styles.count(style)) problems.push_back("no chunk uses terrain style " + std::to_string(style));
    checkTutorialMarkers(chunks, problems);
    return problems;
}

}  // namespace mapgen
