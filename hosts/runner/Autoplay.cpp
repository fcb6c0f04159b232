#include "hosts/runner/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "data/GameConfig.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/actors/Player.h"
#include "hosts/runner/FrameInput.h"
#include "hosts/runner/HostReport.h"
#include "tools/mapgen/HeroMotion.h"

namespace {

using mapgen::HeroSim;
using mapgen::HeroState;
using mapgen::HeroStateKey;
using mapgen::RunState;

// How far ahead a plan looks, and how much of a verified plan must be left before looking again.
constexpr int kHorizon = 90;
constexpr int kReplanMargin = 40;
// A plan may end in the air if the hero still stood on something this late in it: the next plan,
// made before then, decides the jump from there.
constexpr int kLateGround = 65;
// A plan that ends in the air is also safe if, without another press, the hero lands within this
// many frames (over a wide gap at the end of the horizon).
constexpr int kSettleFrames = 60;
// Presses are tried every other frame for the first two, every few frames when a third is needed.
constexpr int kLatestFirstPress = 60;
constexpr int kPressGap = 2;
constexpr int kMinSecondDelay = 4;
constexpr int kMaxSecondDelay = 44;
constexpr int kCoarseGap = 4;
constexpr int kLatestCoarseFirst = 32;
constexpr int kMaxCoarseDelay = 40;
// A plan that ends this far behind the hero's usual place on screen is not a safe one.
constexpr float kMaxSafeLag = 150;
// The model may stop short of the end of the streamed world, where the next chunk is not known yet.
constexpr float kKnownEndMargin = 60;
constexpr float kPredictionTolerance = 0.5f;

GameLayer* runningGame() {
    if (!tern::Director::hasInstance()) return nullptr;
    auto* scene = dynamic_cast<GameScene*>(tern::Director::getInstance()->getRunningScene());
    if (!scene || scene->getIsGuide()) return nullptr;
    GameLayer* game = scene->getGameLayer();
    return game && game->getParent() && game->getHero() ? game : nullptr;
}

bool grounded(const HeroState& h) {
    return h.state == RunState::Run || h.state == RunState::RunHand;
}

// The run controller and the model may round the hero's place on screen differently when it is right
// at 210 points, so the catch-up of a frame may come one frame early or late: x may differ by that.
bool sameState(const HeroState& a, const HeroState& b, float slack) {
    return std::fabs(a.x - b.x) < kPredictionTolerance + slack &&
           std::fabs(a.y - b.y) < kPredictionTolerance && a.state == b.state && a.jumpNum == b.jumpNum;
}

// A hero this close to its usual place on screen may or may not get a catch-up step from the run
// controller, depending on how the sum of the layer's and the hero's x rounds. The model takes the
// hero as in place, and a plan must also hold if the controller gives it one more catch-up step.
constexpr float kAmbiguousLag = 0.05f;

bool ambiguous(const HeroState& h) {
    return std::fabs(h.lag) < kAmbiguousLag && h.state != RunState::Blocked &&
           h.state != RunState::RunHandBlocked;
}

}  // namespace

void Autoplay::enable(HostReport& figures) {
    if (enabled_) return;
    enabled_ = true;
    figures.addContributor([this](nlohmann::json& line) { report(line); });
}

long Autoplay::getDeaths(const std::string& cause) const {
    auto it = deaths_.find(cause);
    return it == deaths_.end() ? 0 : it->second;
}

void Autoplay::beforeFrame() {
    GameLayer* game = runningGame();
    if (!game || game->getIsPause()) return;
    Player* hero = game->getHero();
    if (hero->getIsDead()) return;
    ++frame_;
    refreshTerrain(game);
    // Nothing to decide while the hero sprints or the scenery changes: jumps are ignored then.
    int scenery = game->getSceneryState();
    if (hero->getSpecialEffect(Player::Sprint).active || scenery == 1 || scenery == 3) {
        planFrame_ = -1;
        return;
    }
    HeroState now = observe(game, hero);
    catchUpSlack_ = hero->getXSpeed() * GameLayer::kCatchUpShare;
    if (!followsPrediction(now)) plan(now, hero->getXSpeed());
    long offset = frame_ - planFrame_;
    for (int press : plan_.jumps) {
        if (press != offset) continue;
        pressJump();
        ++jumps_;
    }
}

void Autoplay::afterFrame() {
    GameLayer* game = runningGame();
    if (!game) return;
    Player* hero = game->getHero();
    countChunks(game, hero);
    checkLoss(game, hero);
}

// The terrain is read again only when the run controller's rectangles change.
void Autoplay::refreshTerrain(GameLayer* game) {
    tern::Array* objects = game->getCollObjs();
    if (!objects) return;
    size_t count = objects->count();
    const void* first = count ? objects->objectAtIndex(0) : nullptr;
    const void* last = count ? objects->objectAtIndex(count - 1) : nullptr;
    if (game->getTerrain()) knownEndX_ = game->getTerrain()->getRearPosX();
    if (count == rectCount_ && first == firstRect_ && last == lastRect_) return;
    rectCount_ = count;
    firstRect_ = first;
    lastRect_ = last;
    rects_.clear();
    for (size_t i = 0; i < count; ++i) {
        auto* r = objects->at<tern::Dictionary>(i);
        if (!r) break;
        rects_.push_back(mapgen::SolidRect{r->floatValue("x"), r->floatValue("y"), r->floatValue("width"),
                                           r->floatValue("height")});
    }
    planFrame_ = -1;
}

HeroState Autoplay::observe(const GameLayer* game, const Player* hero) const {
    HeroState h;
    h.x = hero->getPositionX();
    h.y = hero->getPositionY();
    h.ySpeed = hero->getYSpeed();
    h.jumpNum = hero->getJumpNum();
    h.state = static_cast<RunState>(hero->getRunState());
    h.lag = GameLayer::kHeroScreenX - (game->getPositionX() + h.x);
    return h;
}

// A plan stands while the hero moves as it predicted and enough of it is left.
bool Autoplay::followsPrediction(const HeroState& now) const {
    if (planFrame_ < 0) return false;
    long k = frame_ - planFrame_;
    long remaining = static_cast<long>(predicted_.size()) - k;
    if (k < 1 || remaining < kReplanMargin) return false;
    return sameState(now, predicted_[static_cast<size_t>(k - 1)], catchUpSlack_);
}

Autoplay::Outcome Autoplay::simulate(const HeroState& start, const Plan& plan, float runStep,
                                     int slipFrame) const {
    HeroSim sim(rects_);
    HeroState h = start;
    Outcome out;
    size_t next = 0;
    bool pastKnown = false;
    int lastGrounded = -1;
    for (int f = 0; f < kHorizon; ++f) {
        if (f == slipFrame) {
            h.x += catchUpSlack_;
            h.lag -= catchUpSlack_;
        } else if (std::fabs(h.lag) < kAmbiguousLag) {
            h.lag = -kAmbiguousLag;
        }
        for (; next < plan.jumps.size() && plan.jumps[next] == f; ++next) HeroSim::jump(h);
        sim.step(h, runStep);
        out.path.push_back(h);
        out.survived = f + 1;
        if (h.lost) break;
        if (grounded(h)) lastGrounded = f;
        if (h.x > knownEndX_ - kKnownEndMargin) {
            pastKnown = true;
            break;
        }
    }
    out.progress = h.x - h.lag;
    out.safe = !h.lost && (pastKnown || endsWell(h, lastGrounded, runStep));
    return out;
}

// The end of a plan is safe when the hero stood on something late in it, or is in the air and lands
// without another press, not too far behind its place on screen.
bool Autoplay::endsWell(HeroState h, int lastGrounded, float runStep) const {
    if (h.lag >= kMaxSafeLag) return false;
    if (lastGrounded >= kLateGround) return true;
    HeroSim sim(rects_);
    for (int f = 0; f < kSettleFrames && !h.lost; ++f) {
        sim.step(h, runStep);
        if (grounded(h)) return h.lag < kMaxSafeLag;
    }
    return false;
}

// A plan is kept only if it also holds when the hero gets one more catch-up step wherever the model
// has it come back to its place on screen.
bool Autoplay::holdsWithSlack(const HeroState& now, const Outcome& base, const Plan& plan,
                              float runStep) const {
    bool wasAmbiguous = false;
    for (size_t f = 0; f < base.path.size(); ++f) {
        const HeroState& before = f == 0 ? now : base.path[f - 1];
        bool isAmbiguous = ambiguous(before);
        if (isAmbiguous && !wasAmbiguous && !simulate(now, plan, runStep, static_cast<int>(f)).safe)
            return false;
        wasAmbiguous = isAmbiguous;
    }
    return true;
}

bool Autoplay::better(const Outcome& a, const Outcome& b) const {
    if (a.safe != b.safe) return a.safe;
    if (a.survived != b.survived) return a.survived > b.survived;
    return a.progress > b.progress;
}

// No press if that is safe; else the earliest first press, with a second and then a third if needed.
// When nothing is safe the plan that keeps the hero longest and furthest is taken.
void Autoplay::plan(const HeroState& now, float runStep) {
    ++searches_;
    Plan best;
    Outcome bestOutcome = simulate(now, best, runStep);
    if (bestOutcome.safe) bestOutcome.safe = holdsWithSlack(now, bestOutcome, best, runStep);
    auto consider = [&](const Plan& p) {
        Outcome o = simulate(now, p, runStep);
        if (o.safe) o.safe = holdsWithSlack(now, o, p, runStep);
        if (better(o, bestOutcome)) {
            best = p;
            bestOutcome = std::move(o);
        }
        return bestOutcome.safe;
    };
    bool found = bestOutcome.safe;
    for (int a = 0; !found && a <= kLatestFirstPress; a += kPressGap) {
        found = consider(Plan{{a}});
        for (int b = a + kMinSecondDelay; !found && b <= a + kMaxSecondDelay; b += kPressGap)
            found = consider(Plan{{a, b}});
    }
    for (int a = 0; !found && a <= kLatestCoarseFirst; a += kCoarseGap)
        for (int b = a + kMinSecondDelay; !found && b <= a + kMaxCoarseDelay; b += kCoarseGap)
            for (int c = b + kMinSecondDelay; !found && c <= b + kMaxCoarseDelay; c += kCoarseGap)
                found = consider(Plan{{a, b, c}});
    if (!found) {
        ++fullSearches_;
        Plan searched;
        if (searchAllPresses(now, runStep, searched)) consider(searched);
    }
    commit(best, std::move(bestOutcome));
}

namespace {

struct SearchNode {
    HeroState hero;
    int parent;
    int pressFrame;  // -1 when the step had no press
    int lastGrounded;
};

}  // namespace

// The last resort when no plan of up to three presses is safe: every press pattern, a press possible
// every other frame, with states that behave alike merged, until one reaches the end of the horizon
// safely.
bool Autoplay::searchAllPresses(const HeroState& now, float runStep, Plan& out) const {
    HeroSim sim(rects_);
    std::vector<SearchNode> nodes{{now, -1, -1, -1}};
    std::vector<int> frontier{0};
    for (int f = 0; f < kHorizon && !frontier.empty(); ++f) {
        std::set<HeroStateKey> seen;
        std::vector<int> next;
        for (int index : frontier) {
            for (bool press : {false, true}) {
                if (press && (f % kPressGap != 0 || nodes[index].hero.jumpNum >= mapgen::kMaxJumps)) continue;
                HeroState h = nodes[index].hero;
                if (press) HeroSim::jump(h);
                if (std::fabs(h.lag) < kAmbiguousLag) h.lag = -kAmbiguousLag;
                sim.step(h, runStep);
                if (h.lost || !seen.insert(fingerprintOf(h)).second) continue;
                int grounded = (h.state == RunState::Run || h.state == RunState::RunHand)
                                   ? f
                                   : nodes[index].lastGrounded;
                nodes.push_back({h, index, press ? f : -1, grounded});
                bool done = h.x > knownEndX_ - kKnownEndMargin ||
                            (f == kHorizon - 1 && endsWell(h, grounded, runStep));
                if (!done) {
                    next.push_back(static_cast<int>(nodes.size()) - 1);
                    continue;
                }
                out.jumps.clear();
                for (int n = static_cast<int>(nodes.size()) - 1; n > 0; n = nodes[n].parent)
                    if (nodes[n].pressFrame >= 0) out.jumps.insert(out.jumps.begin(), nodes[n].pressFrame);
                return true;
            }
        }
        frontier.swap(next);
    }
    return false;
}

void Autoplay::commit(const Plan& plan, Outcome outcome) {
    plan_ = plan;
    predicted_ = std::move(outcome.path);
    planFrame_ = frame_;
}

// A finger on the jump half of the screen, where the run's jump button is.
void Autoplay::pressJump() const {
    tern::Point at(GameConfig::isJumpLeft() ? 200.0f : 600.0f, 240.0f);
    FrameInput::tap(at);
}

// A chunk counts as passed once the hero is beyond its right end.
void Autoplay::countChunks(const GameLayer* game, const Player* hero) {
    TerrainNode* terrain = game->getTerrain();
    if (terrain && terrain->getRearPosX() != lastRearX_) {
        lastRearX_ = terrain->getRearPosX();
        chunkEnds_.push_back(lastRearX_);
    }
    while (!chunkEnds_.empty() && hero->getPositionX() >= chunkEnds_.front()) {
        chunkEnds_.pop_front();
        ++chunksPassed_;
    }
}

// A hero is lost when the middle of its body is below the screen or left of its edge. The autoplay
// then revives it the way a bought revive does (at 210 points on screen, falling from 400, with a
// safety floor), and the run goes on.
void Autoplay::checkLoss(GameLayer* game, Player* hero) {
    if (hero->getIsDead()) return;
    tern::Rect box = hero->getRoleHitBox();
    bool behind = game->getPositionX() + hero->getPositionX() + box.size.width / 2 < 0;
    bool fell = hero->getPositionY() + box.size.height / 2 < 0;
    if (!behind && !fell) return;
    const char* cause = behind ? "behind" : "fall";
    ++deaths_[cause];
    tern::log(tern::LogLevel::Warning, "autoplay: the hero was lost (%s) at x %.1f in chunk %ld, map %d",
              cause, hero->getPositionX(), chunksPassed_ + 1, game->getMapIndex());
    if (firstLossChunk_ < 0) firstLossChunk_ = chunksPassed_ + 1;
    hero->doRelive();
    planFrame_ = -1;
}

void Autoplay::report(nlohmann::json& line) const {
    nlohmann::json figures = {{"chunks_passed", chunksPassed_},
                              {"jumps", jumps_},
                              {"plans", searches_},
                              {"full_searches", fullSearches_}};
    figures["first_loss_chunk"] =
        firstLossChunk_ < 0 ? nlohmann::json(nullptr) : nlohmann::json(firstLossChunk_);
    line["autoplay"] = figures;
    line["deaths"] = deaths_;
}
