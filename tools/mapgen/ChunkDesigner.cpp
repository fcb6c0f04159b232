#include "tools/mapgen/ChunkDesigner.h"

#include <algorithm>
#include <string>

#include "game/model/PickupModel.h"
#include "tools/mapgen/ChunkValidator.h"
#include "tools/mapgen/LevelReport.h"
#include "tools/mapgen/ObjectChecks.h"
#include "tools/mapgen/Parallel.h"

namespace mapgen {

namespace {

constexpr float kLowestTop = 64.0f;
constexpr float kHighestTop = 208.0f;
constexpr float kSlabThickness = 40.0f;
// A slab this far above the ground is met head-first by a single jump: the hero clings to it.
constexpr float kCeilingClearance = 160.0f;
constexpr float kItemSize = 30.0f;
constexpr int kMaxAttempts = 48;
// Tries that a person cannot survive are followed by tries of the same chunk made gentler, a step for
// every this many tries; the cycle's difficulty stays where it is for the tries before.
constexpr int kTriesPerEasing = 16;
constexpr float kEasing[] = {1.0f, 0.6f, 0.3f};
// Enemies: their rectangles, the height of a cloud above the ground, the shortest ground they stand on
// and how near its ends, how far before an enemy the ground is kept clear for the run-up, and where in a
// chunk the first may stand.
constexpr float kEnemyWidth = 60;
constexpr float kEnemyHeight = 90;
constexpr float kCloudRise = 150;
constexpr float kEnemyGround = 192;
constexpr float kEnemyMargin = 40;
constexpr float kEnemyApproach = 240;
constexpr float kFirstEnemyX = 400;
constexpr int kEnemiesPerSegment = 2;

int styleFor(bool leftOpen, bool rightOpen) {
    // Open sides run on into the next chunk, so they get no end piece.
    if (leftOpen && rightOpen) return 4;
    if (leftOpen) return 3;
    if (rightOpen) return 2;
    return 1;
}

}  // namespace

ChunkDesigner::ChunkDesigner(int set, int index, int attempt)
    : difficulty_(difficultyOf(set, index) * kEasing[std::min(attempt / kTriesPerEasing, 2)]),
      state_(0x9e3779b9u ^ static_cast<uint32_t>(set * 7919 + index * 104729 + attempt * 15485863)) {
    chunk_.set = set;
    chunk_.index = index;
    chunk_.role = roleOf(set, index);
    for (int i = 0; i < 4; ++i) next();
}

float ChunkDesigner::difficultyOf(int set, int index) {
    if (set == 0) return 0;
    float cycle = static_cast<float>((index - 1) / kBossCycle);
    float along = static_cast<float>(cyclePlace(index)) / kBossCycle;
    return std::min(1.0f, cycle * 0.18f + along * 0.28f);
}

uint32_t ChunkDesigner::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

int ChunkDesigner::pick(int lo, int hi) {
    return hi <= lo ? lo : lo + static_cast<int>(next() % (hi - lo + 1));
}

void ChunkDesigner::layGround() {
    bool boss = chunk_.role == ChunkRole::BossFight;
    bool reward = chunk_.role == ChunkRole::Reward;
    int cycle = chunk_.set == 0 ? 0 : (chunk_.index - 1) / kBossCycle;
    int d = static_cast<int>(difficulty_ * 100);
    auto kindForSegment = [&] { return cycle >= 2 && chance(0.4f) ? 5 : 1; };
    // The run's first chunk is one unbroken floor: a new player gets a few seconds to take it in.
    if (opening()) {
        segments_.push_back({0, kChunkWidth, kSeamTop, 1});
        return;
    }
    // Some boss arenas are one unbroken floor across the whole chunk; the first boss is always met on one,
    // so that a new player learns the fight before the fight over gaps.
    if (boss && (cycle == 0 || chance(0.35f))) {
        segments_.push_back({0, kChunkWidth, kSeamTop, kindForSegment()});
        return;
    }
    float x = 0, top = kSeamTop;
    float length = grid(boss ? 480 : 240, boss ? 640 : 480);
    while (true) {
        segments_.push_back({x, x + length, top, kindForSegment()});
        x += length;
        bool ceiling = !boss && !reward && chunk_.set == 1 && difficulty_ >= 0.3f && chance(0.3f);
        float gap = ceiling ? grid(288, 352) : grid(64, boss ? 96 : reward ? 192 : 96 + 160 * d / 100);
        float rise = ceiling || boss ? 0 : grid(-64, 32 + 64 * d / 100);
        float nextLength = grid(boss ? 400 : 192, boss ? 640 : 448);
        if (x + gap + nextLength + 240 > kChunkWidth) {
            gaps_.push_back({x, x + gap, false});
            segments_.push_back({x + gap, kChunkWidth, kSeamTop, kindForSegment()});
            return;
        }
        gaps_.push_back({x, x + gap, ceiling});
        x += gap;
        top = std::clamp(top + rise, kLowestTop, kHighestTop);
        length = nextLength;
    }
}

void ChunkDesigner::emitGround() {
    auto& collision = chunk_.add("collision");
    for (const Segment& s : segments_) {
        int style = styleFor(s.x0 <= 0, s.x1 >= kChunkWidth);
        collision.push_back({s.x0, 0, s.x1 - s.x0, s.top, s.kind * 10 + style, ""});
    }
}

void ChunkDesigner::addSafetyFloors() {
    auto& floors = chunk_.add("collision1");
    for (size_t i = 0; i < gaps_.size(); ++i) {
        float lower = std::min(segments_[i].top, segments_[i + 1].top);
        floors.push_back({gaps_[i].x0, 0, gaps_[i].x1 - gaps_[i].x0, lower - 16, 11, ""});
    }
}

void ChunkDesigner::addCeilings() {
    for (size_t i = 0; i < gaps_.size(); ++i) {
        if (!gaps_[i].ceiling) continue;
        float top = segments_[i].top;
        float x0 = gaps_[i].x0 - 96, x1 = gaps_[i].x1 + 64;
        int style = chance(0.5f) ? 4 : 1;
        chunk_.add("collision")
            .push_back({x0, top + kCeilingClearance, x1 - x0, kSlabThickness, 20 + style, ""});
        occupy(x0, x1);
        for (float x = x0 + 40; x < x1 - 20; x += 48) item(x, top + kCeilingClearance - 60, 12);
    }
}

void ChunkDesigner::addSlabs() {
    float share = chunk_.role == ChunkRole::Reward ? 0.8f : 0.35f;
    for (const Segment& s : segments_) {
        float x;
        if (s.x1 - s.x0 < 400 || !chance(share) || !freeSpot(s, 240, x)) continue;
        float width = grid(160, 240);
        float bottom = s.top + kCeilingClearance + grid(0, 16);
        if (bottom + kSlabThickness > kChunkHeight - 80) continue;
        chunk_.add("collision").push_back({x, bottom, width, kSlabThickness, 21, ""});
        occupy(x, x + width);
        for (float cx = x + 24; cx < x + width - 8; cx += 40) item(cx, bottom + kSlabThickness + 30, 13);
    }
}

void ChunkDesigner::addCrates() {
    if (chunk_.role == ChunkRole::Reward || chunk_.role == ChunkRole::BossFight || opening()) return;
    for (const Segment& s : segments_) {
        float x;
        if (s.x1 - s.x0 < 320 || !chance(0.25f + difficulty_ * 0.4f) || !freeSpot(s, 80, x)) continue;
        float width = chance(0.5f) ? 40 : 80;
        int kind = difficulty_ > 0.4f && chance(0.5f) ? 3 : 4;
        chunk_.add("collision").push_back({x, s.top, width, 40, kind * 10 + 1, ""});
        occupy(x - 60, x + width + 60);
    }
}

void ChunkDesigner::item(float cx, float cy, int type) {
    chunk_.add("items").push_back({cx - kItemSize / 2, cy - kItemSize / 2, kItemSize, kItemSize, type, ""});
}

void ChunkDesigner::addCoins() {
    bool reward = chunk_.role == ChunkRole::Reward;
    for (const Segment& s : segments_) {
        float spacing = reward ? 40 : 64;
        int value = reward ? 14 : 11 + static_cast<int>(difficulty_ * 2);
        for (float cx = s.x0 + 40; cx < s.x1 - 30; cx += spacing) item(cx, s.top + 40, value);
    }
    // An arc over each plain gap shows where to jump.
    for (size_t g = 0; g < gaps_.size(); ++g) {
        if (gaps_[g].ceiling) continue;
        float mid = (gaps_[g].x0 + gaps_[g].x1) / 2;
        float base = std::max(segments_[g].top, segments_[g + 1].top);
        for (int i = -1; i <= 1; ++i) item(mid + i * 40.0f, base + 120 - std::abs(i) * 20.0f, 15);
    }
}

void ChunkDesigner::addPickups() {
    const Segment& s = segments_.back();
    float cy = s.top + 80;
    switch (chunk_.role) {
        case ChunkRole::BossFight:
            addArenaSupply();
            break;
        case ChunkRole::Reward:
            item(s.x0 + 160, cy + 40, 21 + pick(0, 5));
            item(s.x0 + 320, cy + 40, 21 + pick(0, 5));
            break;
        default:
            if (chance(0.3f)) item(s.x0 + 100, cy, 31);
            if (chance(0.15f)) item(s.x0 + 200, cy, 32 + pick(0, 3));
            if (chance(0.2f)) item(s.x0 + 300, cy, 21 + pick(0, 5));
            if (chance(0.15f)) item(s.x0 + 140, cy + 40, 4);
            if (chance(0.25f)) item(s.x0 + 180, cy + 40, 5);
            break;
    }
}

// Only darts and the automatic attack hurt the boss: the arena chunks of a cycle share out the dart
// bundles a new hero needs against that cycle's boss, spread over the segments so that the hero can
// throw between them (it carries only so many), and each adds a mana stone.
void ChunkDesigner::addArenaSupply() {
    constexpr int kArenas = kLastArenaPlace - kFirstArenaPlace + 1;
    constexpr int kPerArena = kArenas * pickupmodel::kDartsPerPack;
    int cycle = (chunk_.index - 1) / kBossCycle;
    int packs = (bossHitsOfCycle(cycle) + kPerArena - 1) / kPerArena;
    int placed = 0;
    for (float offset = 120; placed < packs && offset < kChunkWidth; offset += 200) {
        for (const Segment& s : segments_) {
            if (placed == packs) break;
            if (s.x0 + offset > s.x1 - 60) continue;
            item(s.x0 + offset, s.top + 80, pickupmodel::kDarts);
            ++placed;
        }
    }
    item(segments_.front().x1 - 120, segments_.front().top + 80, pickupmodel::kManaStone);
    // A heart in the first arena chunk of every cycle, and in each of the first cycle's, where a new
    // player meets the boss for the first time.
    if (cyclePlace(chunk_.index) == kFirstArenaPlace || cycle == 0)
        item(segments_.back().x0 + 240, segments_.back().top + 80, pickupmodel::kHeart);
}

bool ChunkDesigner::freeSpot(const Segment& s, float width, float& x, float margin, float from) {
    for (int tries = 0; tries < 6; ++tries) {
        float lo = std::max(s.x0 + margin, from), hi = s.x1 - margin - width;
        if (hi < lo) return false;
        x = grid(static_cast<int>(lo), static_cast<int>(hi));
        x = std::max(x, lo);
        bool clear = std::none_of(used_.begin(), used_.end(),
                                  [&](const auto& u) { return x < u.second && x + width > u.first; });
        if (clear) return true;
    }
    return false;
}

// Most plain chunks hold a fight: a few enemies on stretches of ground long enough to run up to them,
// apart from each other and clear of the chunk's start, where the last chunk's enemies may still stand.
// Whether each can be beaten on the way is the validator's to say.
void ChunkDesigner::addEnemies() {
    if (chunk_.role != ChunkRole::Plain || opening()) return;
    int count = 1 + static_cast<int>(difficulty_ * 3);
    for (const Segment& s : segments_) {
        float x;
        for (int onSegment = 0; onSegment < kEnemiesPerSegment && count > 0; ++onSegment) {
            if (s.x1 - s.x0 < kEnemyGround || !freeSpot(s, kEnemyWidth, x, kEnemyMargin, kFirstEnemyX)) break;
            bool sky = difficulty_ > 0.5f && chance(0.3f);
            float y = sky ? s.top + kCloudRise : s.top;
            chunk_.add("enemy").push_back({x, y, kEnemyWidth, kEnemyHeight, sky ? 4 : pick(0, 3), ""});
            occupy(x - kEnemyApproach, x + kEnemyWidth + kEnemyApproach / 2);
            --count;
        }
    }
}

void ChunkDesigner::addObstacles() {
    if (chunk_.role != ChunkRole::Plain || difficulty_ < 0.05f || opening()) return;
    for (const Segment& s : segments_) {
        float x;
        if (!chance(0.2f + difficulty_ * 0.6f) || s.x1 - s.x0 < 320 || !freeSpot(s, 40, x)) continue;
        int type = difficulty_ > 0.3f && chance(0.4f) ? 0 : pick(1, 2);
        // Lightning hangs from the top of its rectangle, high enough to strike only a jumping hero.
        float height = type == 0 ? 230 : 60;
        chunk_.add("obstacle").push_back({x, s.top, 40, height, type, ""});
        occupy(x - 80, x + 120);
    }
}

void ChunkDesigner::addSetting() {
    // A few chunks of the later cycles are covered in mist.
    if (chunk_.set == 1 && chunk_.index > kBossCycle && chunk_.role == ChunkRole::Plain &&
        chunk_.index % 7 == 3)
        chunk_.add("setting").push_back({0, 0, 32, 32, 1, "mist"});
}

namespace {

// One chunk of the tutorial: its ground (every piece at the seam height, the gaps between them), a
// ceiling to cling to, crates, enemies, and its markers (step 1, button lock 2, end 3) by centre x.
struct TutorialPlan {
    std::vector<std::pair<float, float>> ground;  // x0, x1
    std::vector<std::pair<float, float>> ceilings;
    std::vector<float> crates;
    std::vector<float> enemies;
    std::vector<std::pair<float, int>> markers;
};

// The lessons, each where its marker's text says: a tap over a crate and one jump over a gap (chunk 1);
// a gap too wide for one jump but wide open to a second tap, a gap under a ceiling that the single jump
// clings to, and letting go past it (chunk 2); running on (chunk 3); a rest with every button locked
// (chunk 4); two enemies to hit (chunk 5); the skill against two more (chunk 6); the boss (chunk 7,
// brought by the run); a locked run-out to the end (chunks 8 and 9). Every press but the second tap is
// the one a lesson asks for while the world waits, so a new player needs no timing but that one; where
// a lesson locks the jump, the ground is unbroken up to the next lesson.
const TutorialPlan kTutorialPlans[kTutorialChunks] = {
    {{{0, 1048}, {1144, 1600}}, {}, {600}, {}, {{80, 2}, {520, 1}, {1000, 1}}},
    {{{0, 440}, {620, 1120}, {1300, 1600}}, {{940, 1420}}, {}, {}, {{340, 1}, {1000, 1}, {1360, 1}}},
    {{{0, 1600}}, {}, {}, {}, {{300, 1}}},
    {{{0, 1600}}, {}, {}, {}, {{80, 2}}},
    {{{0, 1600}}, {}, {}, {560, 1160}, {{300, 1}, {900, 1}}},
    {{{0, 1600}}, {}, {}, {600, 1000}, {{300, 1}}},
    {{{0, 1600}}, {}, {}, {}, {{300, 1}}},
    {{{0, 1600}}, {}, {}, {}, {{80, 2}}},
    {{{0, 1600}}, {}, {}, {}, {{760, 3}}},
};
constexpr float kMarkerRise = 60;
constexpr float kCrateWidth = 40;
constexpr float kCrateHeight = 40;

}  // namespace

// The tutorial's chunks are drawn, not drawn by lot: each teaches what its markers say.
void ChunkDesigner::layTutorialGround() {
    const TutorialPlan& plan = kTutorialPlans[chunk_.index - 1];
    for (const auto& [x0, x1] : plan.ground) {
        if (!segments_.empty()) gaps_.push_back({segments_.back().x1, x0, false});
        segments_.push_back({x0, x1, kSeamTop, 1});
    }
}

void ChunkDesigner::addTutorialLessons() {
    const TutorialPlan& plan = kTutorialPlans[chunk_.index - 1];
    for (const auto& [x0, x1] : plan.ceilings) {
        chunk_.add("collision")
            .push_back({x0, kSeamTop + kCeilingClearance, x1 - x0, kSlabThickness, 21, ""});
        occupy(x0, x1);
    }
    for (float x : plan.crates) {
        chunk_.add("collision").push_back({x, kSeamTop, kCrateWidth, kCrateHeight, 41, ""});
        occupy(x - 60, x + kCrateWidth + 60);
    }
    for (float x : plan.enemies)
        chunk_.add("enemy").push_back({x, kSeamTop, kEnemyWidth, kEnemyHeight, 0, ""});
    auto& guide = chunk_.add("guide");
    for (const auto& [cx, type] : plan.markers)
        guide.push_back({cx - 20, kSeamTop + kMarkerRise - 20, 40, 40, type, ""});
}

Chunk ChunkDesigner::design() {
    if (chunk_.set == 0) return designTutorial();
    layGround();
    emitGround();
    addSafetyFloors();
    addCeilings();
    addSlabs();
    addCrates();
    addCoins();
    addPickups();
    addObstacles();
    addEnemies();
    addSetting();
    return chunk_;
}

Chunk ChunkDesigner::designTutorial() {
    layTutorialGround();
    emitGround();
    addSafetyFloors();
    addTutorialLessons();
    addCoins();
    return chunk_;
}

namespace {

struct Designed {
    Chunk chunk;
    std::vector<std::string> problems;
};

// The first try the validator accepts, or the last try with its problems.
Designed designChunk(int set, int index) {
    Designed out;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        out.chunk = ChunkDesigner(set, index, attempt).design();
        out.problems = ChunkValidator::check(out.chunk);
        if (out.problems.empty() && survivesPerson(out.chunk)) break;
    }
    return out;
}

}  // namespace

DesignedSet designAllChunks() {
    std::vector<std::pair<int, int>> wanted;
    for (int i = 1; i <= kTutorialChunks; ++i) wanted.emplace_back(0, i);
    for (int i = 1; i <= kNormalChunks; ++i) wanted.emplace_back(1, i);
    // Chunks are independent, so they are designed on all cores.
    std::vector<Designed> results(wanted.size());
    parallelFor(wanted.size(),
                [&](size_t job) { results[job] = designChunk(wanted[job].first, wanted[job].second); });
    DesignedSet out;
    for (Designed& d : results) {
        out.problems.insert(out.problems.end(), d.problems.begin(), d.problems.end());
        out.chunks.push_back(std::move(d.chunk));
    }
    auto setProblems = ChunkValidator::checkSet(out.chunks);
    out.problems.insert(out.problems.end(), setProblems.begin(), setProblems.end());
    return out;
}

}  // namespace mapgen
