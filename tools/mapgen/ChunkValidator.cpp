/*
 * Checks the chunks by playing them. A frame-by-frame search of jump presses over the hero's
 * movement model looks for a way from the left seam to the right one, past the hazards and with
 * each foe beaten by a perfect hit. The crossing it finds can then be replayed with its presses
 * shifted, which measures how far a person's timing may be off. The cheap checks of bounds, types
 * and seams come first, and the crossing is searched only if they find nothing. The tutorial gets
 * its own search over all its chunks laid end to end, with its markers opening and closing the
 * buttons. Failures are collected as texts in a list of problems.
 */
#include "tools/mapgen/ChunkValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>

#include "game/model/AttackModel.h"
#include "game/model/EnemyModel.h"
#include "game/model/GuideModel.h"
#include "game/model/PersonModel.h"
#include "tools/mapgen/ObjectChecks.h"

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
// A swing is allowed again once its cooldown has run out; the last frame is counted whole.
const int kSwingFrames = static_cast<int>(std::ceil(attackmodel::kCooldown / heromodel::kFrame)) + 1;
// A crossing counts from 10 points before the right edge, so the hero is judged while this chunk's
// own ground is still under him.
constexpr float kGoalX = kChunkWidth - 10.0f;

std::string where(const Chunk& chunk) {
    return chunk.fileName() + ": ";
}

// Only for these kinds does the last digit of a terrain type have to be a style from 1 to 4; for
// kinds 3 and 4 it may be anything.
bool drawsByStyle(int kind) {
    return kind == 1 || kind == 2 || kind == 5;
}

// Being far enough right is not enough: a hero in the air, or running on a slab at another height,
// has not crossed yet, because the next chunk is entered at the seam height.
bool onSeamAtGoal(const Frame& h) {
    return h.body.x >= kGoalX && h.body.state == RunState::Run && std::fabs(h.body.feet() - kSeamTop) < 1.0f;
}

// Both ends are inclusive, so ground that begins exactly at 0 or ends exactly at the chunk's width
// covers that edge.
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

// The distance is the one at which the run reaches that speed level, and the result is the way
// covered in one frame, not in one second.
float ChunkValidator::stepAtLevel(int level) {
    return heromodel::runStep(kTuning, level * heromodel::kSpeedUpDistance, false, Scenery::Normal,
                              heromodel::kFrame);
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

// The feet stand exactly on the seam: y plus the box bottom gives kSeamTop. The layer is shifted
// so that its x and the hero's x add up to the hero's fixed place on the screen. The searches and
// the replays all begin here, which is what lets found press frames be played again.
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

// What a fight has come to on the way: the foes beaten (a bit each) and the frames until the next swing.
struct Fight {
    // Bit i stands for foes[i], so the order of the foe list must stay the same through a search
    // or a replay. With foes 0 and 2 beaten the value is 5.
    uint32_t beaten = 0;
    // Zero means that a swing is possible on this frame.
    int cooldown = 0;
};

// One hero state in the search tree. The parent is an index and not a pointer, because the node
// list grows during the search and may move in memory.
struct SearchNode {
    Frame hero;
    Fight fight;
    int parent;
    int pressFrame;  // -1 when the step had no jump press
    int swingFrame;  // -1 when the step had no swing
};

// Walks from the final node back to the root, node 0, which holds no press. Inserting at the front
// turns the backward walk into ascending frames.
Crossing pressesTo(const std::vector<SearchNode>& nodes, int n) {
    Crossing out;
    for (; n > 0; n = nodes[n].parent) {
        if (nodes[n].pressFrame >= 0) out.jumps.insert(out.jumps.begin(), nodes[n].pressFrame);
        if (nodes[n].swingFrame >= 0) out.swings.insert(out.swings.begin(), nodes[n].swingFrame);
    }
    return out;
}

bool beaten(const Fight& fight, size_t foe) {
    return (fight.beaten >> foe & 1u) != 0;
}

// Boxes are given relative to their owner's position; this moves one to where the owner stands.
tern::Rect placed(const tern::Rect& box, float x, float y) {
    return tern::Rect(x + box.getMinX(), y + box.getMinY(), box.size.width, box.size.height);
}

// The foe a swing now would strike, as the run picks it: the latest one in reach; -1 for none.
int swingTarget(const Frame& h, const std::vector<Foe>& foes, const Fight& fight, attackmodel::Hit& hit) {
    tern::Rect sword = placed(attackmodel::kSwordBox, h.body.x, h.body.y);
    attackmodel::Swing swing = attackmodel::latestInReach(foes.size(), [&](size_t i) {
        // A beaten foe must not draw the sword again, or it could hide one that still stands.
        if (beaten(fight, i)) return attackmodel::kNoHit;
        const Foe& f = foes[i];
        return attackmodel::hitOf(sword, placed(f.body, f.x, f.y), h.body.x, f.x, f.perfect);
    });
    hit = swing.hit;
    return swing.index;
}

// The sword swings whenever it would land a perfect hit: waiting could only let the foe out of the
// window. Returns whether it swung.
bool fightStep(const Frame& h, const std::vector<Foe>& foes, Fight& fight) {
    bool swung = false;
    if (fight.cooldown == 0) {
        attackmodel::Hit hit = attackmodel::kNoHit;
        int target = swingTarget(h, foes, fight, hit);
        // A lesser hit is passed up and costs no cooldown, so the sword is still ready when the
        // foe comes into its perfect window.
        if (target >= 0 && hit == attackmodel::kPerfectHit) {
            fight.beaten |= 1u << target;
            fight.cooldown = kSwingFrames;
            swung = true;
        }
    }
    // This also runs on the frame of the swing itself. With kSwingFrames at 4, a swing on frame 10
    // leaves 3, frames 11 to 13 are blocked, and frame 14 may swing again.
    if (fight.cooldown > 0) --fight.cooldown;
    return swung;
}

bool touchesAny(const Frame& h, const heromodel::Rects& hazards) {
    if (hazards.empty()) return false;
    tern::Rect body = heromodel::hitBox(h.body);
    for (const tern::Rect& r : hazards)
        if (body.intersectsRect(r)) return true;
    return false;
}

// A foe still standing when the hero is nearer than its window can no longer be beaten perfectly.
bool foeLeftStanding(const Frame& h, const std::vector<Foe>& foes, const Fight& fight) {
    // A foe already behind the hero gives a negative distance and so counts as well. If the
    // window's far edge lies at 80, a foe at 500 is missed once the hero reaches 420 without
    // having beaten it.
    for (size_t i = 0; i < foes.size(); ++i)
        if (!beaten(fight, i) && foes[i].x - h.body.x <= std::fabs(foes[i].perfect.getMaxX())) return true;
    return false;
}

}  // namespace

// No value means that there is no crossing; an empty list means that the hero gets across without
// pressing at all.
std::optional<std::vector<int>> ChunkValidator::crossingPresses(const heromodel::Rects& rects,
                                                                float runStep) {
    std::optional<Crossing> crossing = crossingWithFoes(rects, {}, runStep);
    if (!crossing) return std::nullopt;
    return crossing->jumps;
}

// Every jump press pattern, a press possible every other frame, with states that behave alike merged;
// the sword swings by itself at each chance of a perfect hit.
std::optional<Crossing> ChunkValidator::crossingWithFoes(const heromodel::Rects& rects,
                                                         const std::vector<Foe>& foes, float runStep,
                                                         const heromodel::Rects& hazards) {
    using Key = std::tuple<heromodel::FrameKey, uint32_t, int>;
    // The root has no parent and no presses. The frontier holds the indices of all states alive at
    // the current frame, so the search goes on frame by frame and the first crossing found is one
    // of the earliest.
    std::vector<SearchNode> nodes{{crossingStart(), {}, -1, -1, -1}};
    std::vector<int> frontier{0};
    // One bit for each foe: 3 foes give 7, none gives 0. Shifting a 32-bit value by 32 is
    // undefined, hence the separate case.
    uint32_t everyFoe = foes.size() >= 32 ? ~0u : (1u << foes.size()) - 1;
    // Two and a half times the frames a straight run needs. The limit ends the search for a hero
    // who is held up somewhere but not lost.
    int maxFrames = static_cast<int>(kChunkWidth / runStep * 2.5f);
    for (int frame = 0; frame < maxFrames && !frontier.empty(); ++frame) {
        // States are compared only within one frame, so the set starts empty each time.
        std::set<Key> seen;
        std::vector<int> next;
        for (int index : frontier) {
            for (bool press : {false, true}) {
                // This has to be a copy: the other choice starts from the same state, and
                // push_back below may move the nodes.
                Frame h = nodes[index].hero;
                if (press && (frame % kJumpEveryFrames != 0 || h.body.jumpNum >= heromodel::kMaxJumps))
                    continue;
                Fight fight = nodes[index].fight;
                // The swing is judged where the hero stands before he moves, then comes the jump,
                // then the step. playOn keeps the same order; if the two differed, found presses
                // would no longer replay to the same result.
                bool swung = fightStep(h, foes, fight);
                if (press) heromodel::jump(h, kTuning);
                heromodel::step(h, rects, kTuning, runStep);
                if (h.lost || foeLeftStanding(h, foes, fight) || touchesAny(h, hazards)) continue;
                // The fight is part of the key because the same position with another foe beaten,
                // or with a longer cooldown, can end differently. Of two equal states from one
                // parent the one without a press stays, since it is tried first.
                if (!seen.insert({heromodel::keyOf(h), fight.beaten, fight.cooldown}).second) continue;
                nodes.push_back({h, fight, index, press ? frame : -1, swung ? frame : -1});
                int n = static_cast<int>(nodes.size()) - 1;
                // A hero at the goal with a foe unbeaten is not accepted.
                if (onSeamAtGoal(h) && fight.beaten == everyFoe) return pressesTo(nodes, n);
                next.push_back(n);
            }
        }
        frontier.swap(next);
    }
    return std::nullopt;
}

namespace {

// A crossing played with fixed presses, frame by frame: where the hero is, how the fight stands, the
// frame it has come to and the next press.
struct Play {
    // Plain values throughout, so a copy is a full snapshot from which play can go on
    // independently.
    Frame hero = ChunkValidator::crossingStart();
    Fight fight;
    // The next frame to play, not the last one played.
    int frame = 0;
    // Index into the list of jumps; it stays 0 while a stretch is played with an empty list, so a
    // copy can go on with a real list from its first press.
    size_t next = 0;
};
// Going means that the frames ran out before anything was decided; whoever plays to the very end
// must not take it for a crossing.
enum class PlayEnd { Going, Lost, Crossed };

// Plays on up to frame `until` (not included).
PlayEnd playOn(Play& p, const heromodel::Rects& rects, const std::vector<Foe>& foes, float runStep,
               const heromodel::Rects& hazards, const std::vector<int>& jumps, int until) {
    uint32_t everyFoe = foes.size() >= 32 ? ~0u : (1u << foes.size()) - 1;
    // The frame counter lives in the play, so a second call with a later `until` picks up where
    // the first one stopped.
    for (; p.frame < until; ++p.frame) {
        fightStep(p.hero, foes, p.fight);
        // Presses due at or before this frame are taken, so the list must be in ascending order.
        for (; p.next < jumps.size() && jumps[p.next] <= p.frame; ++p.next) heromodel::jump(p.hero, kTuning);
        heromodel::step(p.hero, rects, kTuning, runStep);
        if (p.hero.lost || foeLeftStanding(p.hero, foes, p.fight) || touchesAny(p.hero, hazards))
            return PlayEnd::Lost;
        // Reaching the goal ends the play either way: a foe still unbeaten there makes it a loss.
        if (onSeamAtGoal(p.hero)) return p.fight.beaten == everyFoe ? PlayEnd::Crossed : PlayEnd::Lost;
    }
    return PlayEnd::Going;
}

// The same limit as in crossingWithFoes, so a replay gets as many frames as the search had. Change
// the two together.
int crossingFrames(float runStep) {
    return static_cast<int>(kChunkWidth / runStep * 2.5f);
}

}  // namespace

bool ChunkValidator::plays(const heromodel::Rects& rects, const std::vector<Foe>& foes, float runStep,
                           const heromodel::Rects& hazards, const std::vector<int>& jumps) {
    Play p;
    return playOn(p, rects, foes, runStep, hazards, jumps, crossingFrames(runStep)) == PlayEnd::Crossed;
}

namespace {

// The presses as a person makes them: each off by its offset, none before the start, none within the
// press gap of the one before.
std::vector<int> pressedAt(const std::vector<int>& planned, const std::vector<int>& offsets) {
    std::vector<int> out;
    // Stands for "no press yet", so far back that the minimum gap cannot delay the first press.
    int last = -1000000;
    for (size_t i = 0; i < planned.size(); ++i) {
        // The gap is measured from the previous press as it was really made, not as planned, so
        // one late press can push the next one back. There must be an offset for each planned
        // press.
        int at = std::max(0, personmodel::pressFrame(planned[i], offsets[i], -1000000, last));
        out.push_back(at);
        last = at;
    }
    return out;
}

// The most frames a press is moved to either side when its middle is looked for.
constexpr int kCentreSearch = 16;

}  // namespace

// Moves each press to the middle of the span in which the crossing still works, from the first
// press to the last. A search result may sit at the very edge of that span, where the smallest
// slip would fail. Later presses move along and keep their spacing. If the given presses play, so
// do the returned ones, because each shift chosen lies among those tried.
std::vector<int> ChunkValidator::centred(const heromodel::Rects& rects, const std::vector<Foe>& foes,
                                         float runStep, const heromodel::Rects& hazards,
                                         std::vector<int> jumps) {
    auto shifted = [&](size_t from, int by) {
        std::vector<int> out = jumps;
        for (size_t i = from; i < out.size(); ++i) out[i] += by;
        return out;
    };
    auto playsShifted = [&](size_t from, int by) {
        std::vector<int> moved = shifted(from, by);
        // Only the first moved press needs checking: those after it move by the same amount and
        // keep their distances.
        if (moved[from] < 0 || (from > 0 && moved[from] - moved[from - 1] < personmodel::kMinPressGap))
            return false;
        return plays(rects, foes, runStep, hazards, moved);
    };
    for (size_t i = 0; i < jumps.size(); ++i) {
        int lo = 0, hi = 0;
        while (lo > -kCentreSearch && playsShifted(i, lo - 1)) --lo;
        while (hi < kCentreSearch && playsShifted(i, hi + 1)) ++hi;
        // With lo at -4 and hi at 10 the press moves 3 frames later. The division rounds toward
        // zero, so -5 and 2 give -1.
        jumps = shifted(i, (lo + hi) / 2);
    }
    return jumps;
}

// A crossing that survives a reach survives every smaller one (all its combinations are among the
// larger reach's), so the widest reach is searched by halves.
int ChunkValidator::jitterReach(const heromodel::Rects& rects, const std::vector<Foe>& foes, float runStep,
                                const heromodel::Rects& hazards, const std::vector<int>& jumps, int cap) {
    // Reach 0 is not played; it is the answer when no larger reach survives.
    int lo = 0, hi = cap;
    while (lo < hi) {
        // Rounded up, because with lo 0 and hi 1 rounding down would give 0 again and the loop
        // would not end. With a cap of 6 and a true reach of 4 it tries 3, 5 and 4.
        int mid = (lo + hi + 1) / 2;
        if (survives(rects, foes, runStep, hazards, jumps, mid)) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

// Every pattern plays alike up to the earliest press any of them makes: that stretch is played once.
bool ChunkValidator::survives(const heromodel::Rects& rects, const std::vector<Foe>& foes, float runStep,
                              const heromodel::Rects& hazards, const std::vector<int>& jumps, int reach) {
    int frames = crossingFrames(runStep);
    Play shared;
    // No offset can bring the first press earlier than this. With the first press at 40 and a
    // reach of 6, frames 0 to 33 are shared.
    int split = jumps.empty() ? frames : std::max(0, jumps.front() - reach);
    PlayEnd end = playOn(shared, rects, foes, runStep, hazards, {}, split);
    // Decided before any press could differ, so the result holds for all patterns.
    if (end != PlayEnd::Going) return end == PlayEnd::Crossed;
    for (const std::vector<int>& offsets :
         personmodel::offsetPatterns(static_cast<int>(jumps.size()), reach)) {
        // Each pattern needs its own copy; playing on in the shared one would spoil the start for
        // the next pattern.
        Play p = shared;
        if (playOn(p, rects, foes, runStep, hazards, pressedAt(jumps, offsets), frames) != PlayEnd::Crossed)
            return false;
    }
    return true;
}

namespace {

// Every way of crossing the chunk a person must survive, each aimed as a person aims it: with and
// without its safety floors, whichever rows its enemies turn out to be. False when some way has no
// crossing at all; `visit` returns false to stop.
template <typename Visit>
bool forEachAimedCrossing(const Chunk& chunk, float runStep, Visit visit) {
    heromodel::Rects ground = solidsOf(chunk.group("collision"));
    // The first ground is without safety floors. The second, with the floors added, exists only if
    // the chunk has some, since floors can also get in the way.
    std::vector<heromodel::Rects> grounds{ground};
    if (!chunk.group("collision1").empty()) {
        for (const tern::Rect& r : solidsOf(chunk.group("collision1"))) ground.push_back(r);
        grounds.push_back(ground);
    }
    heromodel::Rects hazards = hazardsOf(chunk);
    for (const heromodel::Rects& rects : grounds) {
        for (const std::vector<Foe>& foes : ChunkValidator::foeSetsOf(chunk)) {
            // Searched anew for each ground and set of foes, because different windows can call
            // for different presses.
            std::optional<Crossing> crossing =
                ChunkValidator::crossingWithFoes(rects, foes, runStep, hazards);
            if (!crossing) return false;
            std::vector<int> aimed = ChunkValidator::centred(rects, foes, runStep, hazards, crossing->jumps);
            // True here says only that no way lacked a crossing so far. What made the visitor stop
            // it has to remember itself.
            if (!visit(rects, foes, hazards, aimed)) return true;
        }
    }
    return true;
}

}  // namespace

// Both results are needed: `crossed` is false if some way has no crossing, while `all` turns false
// when an aimed crossing fails, which stops the walk but leaves `crossed` true.
bool ChunkValidator::personSurvives(const Chunk& chunk, float runStep, int reach) {
    bool all = true;
    bool crossed = forEachAimedCrossing(
        chunk, runStep,
        [&](const auto& rects, const auto& foes, const auto& hazards, const std::vector<int>& aimed) {
            all = survives(rects, foes, runStep, hazards, aimed, reach);
            return all;
        });
    return crossed && all;
}

int ChunkValidator::personReach(const Chunk& chunk, float runStep, int cap) {
    int least = cap;
    bool crossed = forEachAimedCrossing(
        chunk, runStep,
        [&](const auto& rects, const auto& foes, const auto& hazards, const std::vector<int>& aimed) {
            // The smallest reach so far is the cap for the next search, so the result is the
            // minimum and later ways cost less. After 8 and then 3, the next way is searched only
            // up to 3. At 0 it cannot fall further, and the walk stops.
            least = jitterReach(rects, foes, runStep, hazards, aimed, least);
            return least > 0;
        });
    return crossed ? least : 0;
}

namespace {

// The distinct foes an enemy object may become; none for a type that makes no enemy.
std::vector<Foe> foesFor(const MapObject& o) {
    std::vector<Foe> out;
    const tern::Rect heroBody = heromodel::hitBox(heromodel::Body());
    for (int id : enemymodel::rowsForType(o.type)) {
        const _EnemyParam* row = enemymodel::row(id);
        if (!row) continue;
        // A foe stands at the centre of its object, while its boxes stay relative to that point.
        Foe foe{o.x + o.width / 2, o.y + o.height / 2, row->hitBox,
                enemymodel::perfectWindowOf(*row, attackmodel::kSwordBox, heroBody)};
        // Rows that lead to equal foes are kept once, as each extra choice multiplies the sets to
        // be searched.
        if (std::find(out.begin(), out.end(), foe) == out.end()) out.push_back(foe);
    }
    return out;
}

}  // namespace

// Builds all combinations, one choice per enemy object: two enemies with 2 and 3 choices give 6
// sets. The number is a product, so each further enemy with several choices makes every check that
// walks the sets slower.
std::vector<std::vector<Foe>> ChunkValidator::foeSetsOf(const Chunk& chunk) {
    // Starts with one empty set and not with none, so a chunk without enemies is still searched
    // once.
    std::vector<std::vector<Foe>> sets{{}};
    for (const MapObject& o : chunk.group("enemy")) {
        std::vector<Foe> choices = foesFor(o);
        std::vector<std::vector<Foe>> grown;
        for (const std::vector<Foe>& set : sets) {
            for (const Foe& foe : choices) {
                grown.push_back(set);
                grown.back().push_back(foe);
            }
        }
        // An object that makes no enemy leaves the sets as they are; swapping in the empty list
        // would drop all combinations.
        if (!grown.empty()) sets.swap(grown);
    }
    return sets;
}

void ChunkValidator::checkBounds(const Chunk& chunk, std::vector<std::string>& problems) {
    for (const auto& [name, objects] : chunk.groups) {
        for (const MapObject& o : objects) {
            // Touching the chunk's edge is allowed, a width or height of zero is not.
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
            // The tens are the kind and the ones the style: 23 is kind 2 in style 3. So 30 passes,
            // as kind 3 has no style to check, while 20 does not.
            int kind = o.type / 10, style = o.type % 10;
            bool ok = kind >= 1 && kind <= 5 && (!drawsByStyle(kind) || (style >= 1 && style <= 4));
            if (!ok)
                problems.push_back(where(chunk) + "terrain type " + std::to_string(o.type) + " in \"" +
                                   group + "\" is not a kind 1-5 with a drawing style");
        }
    }
    for (const MapObject& o : chunk.group("enemy"))
        if (enemymodel::rowsForType(o.type).empty())
            problems.push_back(where(chunk) + "enemy type " + std::to_string(o.type) + " makes no enemy");
}

void ChunkValidator::checkSeams(const Chunk& chunk, std::vector<std::string>& problems) {
    for (float edge : {0.0f, kChunkWidth}) {
        bool found = false;
        // Safety floors do not count here, because the chunk must join its neighbours without them
        // too.
        for (const MapObject& r : chunk.group("collision")) found = found || coversSeam(r, edge);
        if (!found)
            problems.push_back(where(chunk) + "no ground at the seam height " +
                               std::to_string(int(kSeamTop)) + " at the " + (edge == 0 ? "left" : "right") +
                               " edge");
    }
}

// A crossing that beats every enemy is a crossing too, so the plain crossing is searched only to tell
// why a chunk fails.
void ChunkValidator::checkCrossing(const Chunk& chunk, std::vector<std::string>& problems) {
    heromodel::Rects ground = solidsOf(chunk.group("collision"));
    heromodel::Rects protectedGround = ground;
    for (const tern::Rect& r : solidsOf(chunk.group("collision1"))) protectedGround.push_back(r);
    bool floors = !chunk.group("collision1").empty();
    std::vector<std::vector<Foe>> foeSets = foeSetsOf(chunk);
    heromodel::Rects hazards = hazardsOf(chunk);
    // Each set of foes needs its own crossing; one that fails is enough to fail the ground.
    auto fought = [&](const heromodel::Rects& rects, float step) {
        for (const std::vector<Foe>& foes : foeSets)
            if (!crossingWithFoes(rects, foes, step, hazards)) return false;
        return true;
    };
    auto clear = [&](const heromodel::Rects& rects, float step) {
        return crossingWithFoes(rects, {}, step, hazards).has_value();
    };
    for (float step : runStepsFor(chunk.role)) {
        char speed[32];
        // Turns the way per frame back into a speed per second for the message.
        std::snprintf(speed, sizeof speed, "%.0f", step / heromodel::kFrame);
        std::string at = std::string(speed) + " points per second";
        if (fought(ground, step) && (!floors || fought(protectedGround, step))) continue;
        // The questions go from the mildest demand to the strictest: bare ground, ground with
        // floors, then hazards. Each message is right only because the earlier ones were ruled
        // out, so the order matters; what remains at the end can only be the foes.
        if (!canCross(ground, step)) {
            problems.push_back(where(chunk) + "the hero cannot cross it at " + at);
        } else if (floors && !canCross(protectedGround, step)) {
            problems.push_back(where(chunk) + "the safety floors make it impassable at " + at);
        } else if (!clear(ground, step) || (floors && !clear(protectedGround, step))) {
            problems.push_back(where(chunk) + "the hero cannot cross it without touching an obstacle at " +
                               at);
        } else {
            problems.push_back(where(chunk) +
                               "an enemy cannot be beaten with a perfect hit on the way across at " + at);
        }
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
    // The search puts the hero on the seam at the left and wants him on it at the right, so with
    // broken seams or objects its verdict would only repeat those problems.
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
            // An end marker in any other chunk adds 100, so the sum is 1 only for a single marker
            // in the last chunk. One right and one wrong marker give 101.
            if (o.type == 3) ends += c.index == kTutorialChunks ? 1 : 100;
        }
    }
    if (!tutorial) return;
    if (steps != 10) problems.push_back("tutorial: " + std::to_string(steps) + " step markers instead of 10");
    if (ends != 1) problems.push_back("tutorial: there must be one end marker, in its last chunk");
}

namespace {

// The tutorial's markers of one kind by absolute x, in the order the run lists them.
struct TutorialMarkers {
    std::vector<float> steps, locks, ends;
};

// Expects the chunks in order of their index. Within a chunk the markers keep their stored order
// and are not sorted, which is what lets checkTutorialPlay notice a wrong order.
TutorialMarkers markersOf(const std::vector<const Chunk*>& tutorial) {
    TutorialMarkers out;
    for (const Chunk* c : tutorial) {
        // Indices start at 1, so chunk 3 begins two chunk widths to the right.
        float x0 = static_cast<float>(c->index - 1) * kChunkWidth;
        for (const MapObject& o : c->group("guide")) {
            float x = x0 + o.x + o.width / 2;
            if (o.type == 1) out.steps.push_back(x);
            if (o.type == 2) out.locks.push_back(x);
            if (o.type == 3) out.ends.push_back(x);
        }
    }
    return out;
}

// The pointers lead into the given list, which must outlive them and must not change meanwhile.
std::vector<const Chunk*> tutorialInOrder(const std::vector<Chunk>& chunks) {
    std::vector<const Chunk*> out;
    for (const Chunk& c : chunks)
        if (c.set == 0) out.push_back(&c);
    std::sort(out.begin(), out.end(), [](const Chunk* a, const Chunk* b) { return a->index < b->index; });
    return out;
}

struct GuideNode {
    Frame hero;
    // Index of the next marker to pass, and so also the number of lessons already passed.
    size_t nextStep;
    size_t nextLock;
    guidemodel::Locks locks;
    int parent;
    int pressFrame;
};

// What the run does when the hero has moved: the first step marker passed stops the world until the
// player presses the lesson's button (a jump lesson's press jumps, or lets go of a ceiling), then the
// first lock marker passed closes every button. True when the end marker has been passed.
bool passMarkers(GuideNode& n, const TutorialMarkers& markers) {
    float x = n.hero.body.x;
    // At most one step marker and one lock marker are taken per frame; a second one already passed
    // waits for the next call.
    if (n.nextStep < markers.steps.size() && markers.steps[n.nextStep] <= x) {
        int index = static_cast<int>(n.nextStep++);
        n.locks.openStep(index);
        n.locks.closeAfterStep(index);
        if (guidemodel::stepAt(index) && guidemodel::stepAt(index)->button == guidemodel::Button::Jump)
            heromodel::jump(n.hero, kTuning);
    }
    // Comes after the step marker, so when both are passed on one frame the lock has the last
    // word.
    if (n.nextLock < markers.locks.size() && markers.locks[n.nextLock] <= x) {
        n.locks.forbid();
        ++n.nextLock;
    }
    return !markers.ends.empty() && markers.ends.front() <= x;
}

}  // namespace

// The same kind of search as crossingWithFoes, but over one long ground and without foes or
// hazards. A press is possible only while the lessons allow jumping. Even without success the
// result tells how far any branch came, which the error message uses.
ChunkValidator::TutorialPlay ChunkValidator::playTutorial(const std::vector<Chunk>& chunks) {
    std::vector<const Chunk*> tutorial = tutorialInOrder(chunks);
    TutorialMarkers markers = markersOf(tutorial);
    heromodel::Rects rects;
    for (const Chunk* c : tutorial) {
        for (tern::Rect r : solidsOf(c->group("collision"))) {
            r.origin.x += static_cast<float>(c->index - 1) * kChunkWidth;
            rects.push_back(r);
        }
    }
    TutorialPlay play;
    float runStep = runStepsFor(ChunkRole::Tutorial).front();
    int maxFrames = static_cast<int>(kChunkWidth * static_cast<float>(tutorial.size()) / runStep * 2.5f);
    std::vector<GuideNode> nodes{{crossingStart(), 0, 0, {}, -1, -1}};
    std::vector<int> frontier{0};
    using Key = std::tuple<heromodel::FrameKey, size_t, size_t, bool>;
    for (int frame = 0; frame < maxFrames && !frontier.empty(); ++frame) {
        std::set<Key> seen;
        std::vector<int> next;
        for (int index : frontier) {
            for (bool press : {false, true}) {
                GuideNode n = nodes[index];
                // The lock is the one left by the markers passed up to the previous frame.
                if (press && (!n.locks.jump || frame % kJumpEveryFrames != 0 ||
                              n.hero.body.jumpNum >= heromodel::kMaxJumps))
                    continue;
                if (press) heromodel::jump(n.hero, kTuning);
                heromodel::step(n.hero, rects, kTuning, runStep);
                if (n.hero.lost) continue;
                size_t lessons = n.nextStep;
                bool ended = passMarkers(n, markers);
                // The markers passed and the jump lock belong to the key, since at the same
                // position they decide which presses are still to come.
                if (!seen.insert({heromodel::keyOf(n.hero), n.nextStep, n.nextLock, n.locks.jump}).second)
                    continue;
                n.parent = index;
                // A lesson's press is made after this frame's step, which is the same as pressing
                // just before the next one. So a lesson passed on frame 50 is noted as 51.
                n.pressFrame = press ? frame : n.nextStep != lessons ? frame + 1 : -1;
                nodes.push_back(n);
                int added = static_cast<int>(nodes.size()) - 1;
                // The two maxima are taken separately and may come from different branches.
                play.furthestX = std::max(play.furthestX, n.hero.body.x);
                play.lessonsPassed = std::max(play.lessonsPassed, static_cast<int>(n.nextStep));
                if (ended) {
                    play.reachesEnd = true;
                    for (int k = added; k > 0; k = nodes[k].parent)
                        if (nodes[k].pressFrame >= 0)
                            play.jumps.insert(play.jumps.begin(), nodes[k].pressFrame);
                    return play;
                }
                next.push_back(added);
            }
        }
        frontier.swap(next);
    }
    return play;
}

// The tutorial must be played to its end the way its lessons let a player play it, and its end must
// come before its last chunk does: after it the run adds nothing.
void ChunkValidator::checkTutorialPlay(const std::vector<Chunk>& chunks, std::vector<std::string>& problems) {
    std::vector<const Chunk*> tutorial = tutorialInOrder(chunks);
    if (tutorial.empty()) return;
    TutorialMarkers markers = markersOf(tutorial);
    // Markers out of order are reported, but the tutorial is still played, so both problems can
    // show up in one run.
    if (!std::is_sorted(markers.steps.begin(), markers.steps.end()) ||
        !std::is_sorted(markers.locks.begin(), markers.locks.end()))
        problems.push_back("tutorial: its markers are not in the order the hero meets them");
    TutorialPlay play = playTutorial(chunks);
    if (play.reachesEnd) return;
    char at[32];
    std::snprintf(at, sizeof at, "%.0f", play.furthestX);
    problems.push_back(
        "tutorial: played as its lessons allow, the hero gets no further than x = " + std::string(at) +
        " after " + std::to_string(play.lessonsPassed) + " lessons and never reaches the end marker");
}

std::vector<std::string> ChunkValidator::checkSet(const std::vector<Chunk>& chunks) {
    std::vector<std::string> problems;
    std::set<int> kinds, styles;
    for (const Chunk& c : chunks) {
        for (const MapObject& o : c.group("collision")) {
            kinds.insert(o.type / 10);
            // The last digit counts only for kinds drawn by style: a type 34 does not prove that
            // style 4 is used.
            if (drawsByStyle(o.type / 10)) styles.insert(o.type % 10);
        }
    }
    for (int kind = 1; kind <= 5; ++kind)
        if (!kinds.count(kind)) problems.push_back("no chunk uses terrain kind " + std::to_string(kind));
    for (int style = 1; style <= 4; ++style)
        if (!styles.count(style)) problems.push_back("no chunk uses terrain style " + std::to_string(style));
    checkTutorialMarkers(chunks, problems);
    checkTutorialPlay(chunks, problems);
    checkGroundItemBound(chunks, problems);
    checkBossSupply(chunks, problems);
    return problems;
}

}  // namespace mapgen
