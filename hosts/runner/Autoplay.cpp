#include "hosts/runner/Autoplay.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <set>
#include <tuple>

#include "data/GameUtils.h"
#include "data/UserDataManager.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/MenuItem.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/ItemBase.h"
#include "game/ObstacleBase.h"
#include "game/actors/Boss.h"
#include "game/actors/BulletBase.h"
#include "game/actors/EnemyBase.h"
#include "game/actors/HeroDamage.h"
#include "game/actors/Player.h"
#include "game/model/AttackModel.h"
#include "game/model/PickupModel.h"
#include "hosts/runner/FrameInput.h"
#include "hosts/runner/HostReport.h"
#include "platform/InventoryService.h"
#include "ui/run/HudLayer.h"
#include "ui/run/PauseLayer.h"
#include "ui/run/ScoreLayer.h"
#include "ui/screens/PurchaseLayer.h"
#include "ui/widgets/MsgBox.h"
#include "ui/widgets/ZoCountDownAnim.h"

namespace {

using heromodel::Frame;
using heromodel::RunState;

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
// A power-up is worth this many coins to a player; detours are tried on a coarse grid of presses.
constexpr int kPowerUpWorth = 10;
constexpr int kPickupPressGap = 6;
constexpr int kPickupSecondGap = 10;
// A detour is searched for only when the chosen plan leaves at least this much behind.
constexpr int kMinDetourGain = 3;
constexpr float kPickupLookAhead = 1200;
// The model may stop short of the end of the streamed world, where the next chunk is not known yet.
constexpr float kKnownEndMargin = 60;
constexpr float kPredictionTolerance = 0.5f;
constexpr float kFramesPerSecond = 60;
// The boss's sweep is feared from its blow until its movement has surely ended.
constexpr int kSweepFrames = 30;
// A person takes a moment before pressing start on the hub.
constexpr float kScreenWidth = 800;
// How far above or below the boss's head a dart thrown at the hero's height still meets it.
constexpr float kDartMargin = 10;
// The sword is ready again once its cooldown has run out; the last frame is counted whole.
const int kSwingFrames = static_cast<int>(std::ceil(attackmodel::kCooldown / heromodel::kFrame)) + 1;

GameLayer* runningGame() {
    if (!tern::Director::hasInstance()) return nullptr;
    auto* scene = dynamic_cast<GameScene*>(tern::Director::getInstance()->getRunningScene());
    if (!scene) return nullptr;
    GameLayer* game = scene->getGameLayer();
    return game && game->getParent() && game->getHero() ? game : nullptr;
}

tern::Rect placed(const tern::Rect& box, const tern::Point& at) {
    return tern::Rect(at.x + box.getMinX(), at.y + box.getMinY(), box.size.width, box.size.height);
}

long totalDeaths() {
    long total = 0;
    for (long deaths : HeroDamage::getProcessTally().deaths) total += deaths;
    return total;
}

// The boss of the run while it fights; null when none is there or it is leaving.
const Boss* fightingBoss(const GameLayer* game) {
    const tern::Array* enemies = game->getEnemyArr();
    for (size_t i = 0; i < enemies->count(); ++i) {
        const auto* boss = dynamic_cast<const Boss*>(enemies->objectAtIndex(i));
        if (boss && !boss->getIsDead() && !boss->getIsEscape()) return boss;
    }
    return nullptr;
}

bool sameState(const Frame& a, const Frame& b) {
    return std::fabs(a.body.x - b.body.x) < kPredictionTolerance &&
           std::fabs(a.body.y - b.body.y) < kPredictionTolerance && a.body.state == b.body.state &&
           a.body.jumpNum == b.body.jumpNum;
}

}  // namespace

void Autoplay::enable(HostReport& figures) {
    if (enabled_) return;
    enabled_ = true;
    deathsSeen_ = totalDeaths();
    figures.addContributor([this](nlohmann::json& line) { report(line); });
}

void Autoplay::beforeFrame() {
    if (playScreens()) return;
    GameLayer* game = runningGame();
    guideHud_ = game && game->getGameScene()->getIsGuide() ? game->getHudLayer() : nullptr;
    if (!game) return;
    if (game->getIsPause()) {
        if (guideHud_) guide_.followPrompt(*guideHud_);
        return;
    }
    Player* hero = game->getHero();
    if (hero->getIsDead()) return;
    ++frame_;
    followOrigin(game);
    refreshTerrain(game);
    // Nothing to decide while the hero sprints or the scenery changes: jumps are ignored then.
    int scenery = game->getSceneryState();
    if (hero->getSpecialEffect(Player::Sprint).active || scenery == 1 || scenery == 3) {
        planFrame_ = -1;
        return;
    }
    // While a lesson of the tutorial keeps the jump locked there is no jump to plan.
    if (guideHud_ && !GuideAutoplay::isOpen(*guideHud_, guidemodel::Button::Jump)) {
        planFrame_ = -1;
    } else {
        planAndJump(game, hero);
    }
    fight(game, hero);
    shootBoss(game, hero);
    useSkill(game);
}

void Autoplay::planAndJump(GameLayer* game, Player* hero) {
    tuning_ = hero->getMotion().getTuning();
    Frame now = observe(game, hero);
    long signature = hazardSignature(game);
    if (signature != hazardSignature_) planFrame_ = -1;
    hazardSignature_ = signature;
    // A person committed to a press makes it before thinking again.
    if (!person_.isPending() && !followsPrediction(now)) {
        earliestPress_ = person_.earliestPress(frame_);
        gatherHazards(game, hero);
        findTargets(game, hero);
        findPickups(game, hero);
        plan(now, hero->getXSpeed());
    }
    if (person_.isEnabled()) {
        pressAsPerson(game, hero);
        return;
    }
    long offset = frame_ - planFrame_;
    for (int press : plan_.jumps) {
        if (press != offset) continue;
        pressHalf(guidemodel::Button::Jump);
        ++jumps_;
    }
}

void Autoplay::playAsPerson(int reach, uint32_t seed) {
    person_.enable(reach, seed);
}

int Autoplay::minSecondDelay() const {
    return person_.isEnabled() ? personmodel::kMinPressGap : kMinSecondDelay;
}

void Autoplay::pressAsPerson(const GameLayer* game, const Player* hero) {
    person_.see(frame_, kScreenWidth - game->getPositionX());
    while (!person_.isPending() && planFrame_ >= 0 && planPress_ < plan_.jumps.size()) {
        long at = planFrame_ + plan_.jumps[planPress_++];
        if (at >= frame_) person_.schedule(at);
    }
    if (!person_.pressNow(frame_, threatAhead(hero))) return;
    pressHalf(guidemodel::Button::Jump);
    ++jumps_;
}

// The nearest edge of the terrain, obstacle, enemy or shot ahead of the hero's front: what the next
// press answers.
float Autoplay::threatAhead(const Player* hero) const {
    float front = hero->getPositionX() + heromodel::kBoxWidth / 2;
    float nearest = INFINITY;
    auto consider = [&](float x) {
        if (x > front) nearest = std::min(nearest, x);
    };
    for (const tern::Rect& r : rects_) {
        consider(r.getMinX());
        consider(r.getMaxX());
    }
    for (const Hazard& h : hazards_) consider(h.box.getMinX());
    return std::isfinite(nearest) ? nearest : front;
}

// Full mana offers the automatic attack on the skill button; a player takes it at once.
void Autoplay::useSkill(const GameLayer* game) {
    HudLayer* hud = game->getHudLayer();
    tern::MenuItemSprite* button = hud ? hud->getBtnSkill() : nullptr;
    if (!button || !button->isEnabled() || !button->isVisible()) return;
    tern::Point centre(button->getContentSize().width / 2, button->getContentSize().height / 2);
    FrameInput::tap(button->convertToWorldSpace(centre));
    ++skills_;
}

// The sword goes where the run would send it: the latest enemy in reach, the boss aside. The autoplay
// waits for that enemy to be inside its perfect window, the stretch its bar marks, and swings then; an
// enemy the hero has come too near for a perfect hit still gets a plain one rather than none.
void Autoplay::fight(GameLayer* game, const Player* hero) {
    if (hero->getAttCD() != 0 || hero->getSpecialEffect(Player::Sprint).active) return;
    tern::Array* enemies = game->getEnemyArr();
    tern::Rect sword = placed(hero->getRoleAttBox(), hero->getPosition());
    auto enemyAt = [enemies](size_t i) { return dynamic_cast<EnemyBase*>(enemies->objectAtIndex(i)); };
    attackmodel::Swing swing = attackmodel::latestInReach(enemies->count(), [&](size_t i) {
        EnemyBase* enemy = enemyAt(i);
        if (!enemy || enemy->getEnemyId() == EnemyBase::kBossId) return attackmodel::kNoHit;
        return targetOf(*enemy).hitBy(sword, hero->getPositionX());
    });
    if (swing.index < 0) return;
    bool tooNear = targetOf(*enemyAt(swing.index)).tooNear(hero->getPositionX());
    if (swing.hit == attackmodel::kPerfectHit || tooNear) {
        pressHalf(guidemodel::Button::Attack);
        ++swings_;
    }
}

void Autoplay::afterFrame() {
    GameLayer* game = runningGame();
    if (game) {
        followOrigin(game);
        ++runFrame_;
    }
    noteDeath();
    hub_.afterFrame();
    if (!game) {
        // No run is on stage (only the hub pushes scenes): the next run's layer may take the freed
        // address of this one's, so it is known as new by having had none in between.
        originGame_ = nullptr;
        return;
    }
    countChunks(game, game->getHero());
}

void Autoplay::followOrigin(const GameLayer* game) {
    double origin = game->getOriginX();
    if (game != originGame_) {
        originGame_ = game;
        originX_ = origin;
        runChunks_ = 0;
        runFrame_ = 0;
        person_.reset(frame_);
        // The last run's chunks still ahead of where its hero fell are not this run's to pass.
        chunkEnds_.clear();
        lastRearX_ = 0;
        return;
    }
    if (origin == originX_) return;
    auto dx = static_cast<float>(origin - originX_);
    originX_ = origin;
    for (Frame& f : predicted_) {
        f.body.x -= dx;
        f.layerX += dx;
    }
    for (float& end : chunkEnds_) end -= dx;
    lastRearX_ -= dx;
    knownEndX_ -= dx;
    person_.shift(dx);
    // The same rectangles now hold other numbers.
    rectCount_ = 0;
}

// The terrain is read again only when the run controller's rectangles change.
void Autoplay::refreshTerrain(GameLayer* game) {
    const CollisionList& list = game->getCollisionList();
    const tern::Array* objects = list.getObjects();
    size_t count = list.count();
    const void* first = count ? objects->objectAtIndex(0) : nullptr;
    const void* last = count ? objects->objectAtIndex(count - 1) : nullptr;
    if (game->getTerrain()) knownEndX_ = game->getTerrain()->getRearPosX();
    if (count == rectCount_ && first == firstRect_ && last == lastRect_) return;
    rectCount_ = count;
    firstRect_ = first;
    lastRect_ = last;
    rects_ = list.rects();
    planFrame_ = -1;
}

Frame Autoplay::observe(const GameLayer* game, const Player* hero) const {
    Frame h;
    h.body.x = hero->getPositionX();
    h.body.y = hero->getPositionY();
    h.body.ySpeed = hero->getYSpeed();
    h.body.jumpNum = hero->getJumpNum();
    h.body.state = static_cast<RunState>(hero->getRunState());
    h.layerX = game->getPositionX();
    return h;
}

// A plan stands while the hero moves as it predicted and enough of it is left.
bool Autoplay::followsPrediction(const Frame& now) const {
    if (planFrame_ < 0) return false;
    long k = frame_ - planFrame_;
    long remaining = static_cast<long>(predicted_.size()) - k;
    if (k < 1 || remaining < kReplanMargin) return false;
    return sameState(now, predicted_[static_cast<size_t>(k - 1)]);
}

Autoplay::Outcome Autoplay::simulate(const Frame& start, const Plan& plan, float runStep) const {
    Outcome out;
    simulate(start, plan, runStep, out);
    return out;
}

// Plays a plan forward from the planning frame into `out`, whose storage is reused. `shared` is the
// outcome of the same plan without its last press: the model is deterministic, so up to that press
// both play alike and only the frames from it on are played again. Where the shorter plan stopped
// before that press, both plans end the same way.
void Autoplay::simulate(const Frame& start, const Plan& plan, float runStep, Outcome& out,
                        const Outcome* shared) const {
    int from = shared ? plan.jumps.back() : 0;
    if (shared && static_cast<size_t>(from) >= shared->path.size()) {
        out = *shared;
        return;
    }
    out.path.clear();
    out.path.reserve(kHorizon);
    Frame h = start;
    int lastGrounded = -1;
    if (from > 0) {
        out.path.assign(shared->path.begin(), shared->path.begin() + from);
        h = out.path.back();
        for (int f = 0; f < from; ++f)
            if (out.path[static_cast<size_t>(f)].body.grounded()) lastGrounded = f;
    }
    out.survived = from;
    auto next = static_cast<size_t>(std::lower_bound(plan.jumps.begin(), plan.jumps.end(), from) -
                                    plan.jumps.begin());
    bool pastKnown = false;
    for (int f = from; f < kHorizon; ++f) {
        for (; next < plan.jumps.size() && plan.jumps[next] == f; ++next) heromodel::jump(h, tuning_);
        heromodel::step(h, rects_, tuning_, runStep);
        out.path.push_back(h);
        out.survived = f + 1;
        if (hurts(h, f)) h.lost = true;
        if (h.lost) break;
        if (h.body.grounded()) lastGrounded = f;
        if (h.body.x > knownEndX_ - kKnownEndMargin) {
            pastKnown = true;
            break;
        }
    }
    out.progress = h.body.x - h.lag();
    out.safe = !h.lost && (pastKnown || endsWell(h, lastGrounded, runStep));
}

// The plans of one press every `firstGap` frames, each followed by those that add a second press
// every `secondGap` frames, in that order until `visit` takes one (returns true). A plan of two presses
// plays on from its one-press plan's path.
template <typename Visit>
bool Autoplay::tryPressPairs(const Frame& now, float runStep, int firstGap, int secondGap,
                             Visit visit) const {
    Plan one;
    Plan two;
    Outcome oneOutcome;
    Outcome twoOutcome;
    for (int a = earliestPress_; a <= kLatestFirstPress; a += firstGap) {
        one.jumps.assign({a});
        simulate(now, one, runStep, oneOutcome);
        if (visit(one, oneOutcome)) return true;
        for (int b = a + minSecondDelay(); b <= a + kMaxSecondDelay; b += secondGap) {
            two.jumps.assign({a, b});
            simulate(now, two, runStep, twoOutcome, &oneOutcome);
            if (visit(two, twoOutcome)) return true;
        }
    }
    return false;
}

// The end of a plan is safe when the hero stood on something late in it, or is in the air and lands
// without another press, not too far behind its place on screen.
bool Autoplay::endsWell(Frame h, int lastGrounded, float runStep) const {
    if (h.lag() >= kMaxSafeLag) return false;
    if (lastGrounded >= kLateGround) return true;
    for (int f = 0; f < kSettleFrames && !h.lost; ++f) {
        heromodel::step(h, rects_, tuning_, runStep);
        if (h.body.grounded()) return h.lag() < kMaxSafeLag;
    }
    return false;
}

bool Autoplay::better(const Outcome& a, const Outcome& b) const {
    if (a.safe != b.safe) return a.safe;
    if (a.survived != b.survived) return a.survived > b.survived;
    return a.progress > b.progress;
}

// No press if that is safe; else the earliest first press, with a second and then a third if needed.
// When nothing is safe the plan that keeps the hero longest and furthest is taken.
void Autoplay::plan(const Frame& now, float runStep) {
    ++searches_;
    Plan best;
    Outcome bestOutcome = simulate(now, best, runStep);
    auto consider = [&](const Plan& p, const Outcome& o) {
        if (better(o, bestOutcome)) {
            best = p;
            bestOutcome = o;
        }
        return bestOutcome.safe;
    };
    // A person jumps only when the run asks for it, and then at the middle of the frames that work.
    if (person_.isEnabled() && (bestOutcome.safe || planAsPerson(now, runStep, best, bestOutcome))) {
        commit(best, std::move(bestOutcome));
        return;
    }
    bool found = bestOutcome.safe || tryPressPairs(now, runStep, kPressGap, kPressGap, consider);
    Plan one;
    Plan two;
    Plan three;
    Outcome oneOutcome;
    Outcome twoOutcome;
    Outcome threeOutcome;
    for (int a = earliestPress_; !found && a <= kLatestCoarseFirst + earliestPress_; a += kCoarseGap) {
        one.jumps.assign({a});
        simulate(now, one, runStep, oneOutcome);
        for (int b = a + minSecondDelay(); !found && b <= a + kMaxCoarseDelay; b += kCoarseGap) {
            two.jumps.assign({a, b});
            simulate(now, two, runStep, twoOutcome, &oneOutcome);
            for (int c = b + minSecondDelay(); !found && c <= b + kMaxCoarseDelay; c += kCoarseGap) {
                three.jumps.assign({a, b, c});
                simulate(now, three, runStep, threeOutcome, &twoOutcome);
                found = consider(three, threeOutcome);
            }
        }
    }
    if (!found) {
        ++fullSearches_;
        Plan searched;
        if (searchAllPresses(now, runStep, searched)) consider(searched, simulate(now, searched, runStep));
    }
    if (bestOutcome.safe) aimAtTargets(now, runStep, best, bestOutcome);
    if (bestOutcome.safe) aimAtPickups(now, runStep, best, bestOutcome);
    commit(best, std::move(bestOutcome));
}

namespace {

// The middle of the longest stretch of consecutive frames for which `safe` holds; -1 when none does.
template <typename Safe>
int middleOfLongestRun(int from, int to, Safe safe) {
    int bestStart = -1, bestLength = 0, start = -1;
    for (int f = from; f <= to + 1; ++f) {
        bool ok = f <= to && safe(f);
        if (ok && start < 0) start = f;
        if (ok || start < 0) continue;
        if (f - start > bestLength) {
            bestLength = f - start;
            bestStart = start;
        }
        start = -1;
    }
    return bestStart < 0 ? -1 : bestStart + (bestLength - 1) / 2;
}

}  // namespace

// A person aims each press at the middle of the frames at which it works: the first press at the
// middle of the longest stretch of first presses that some plan of one or two presses makes safe, the
// second at the middle of the stretch of second presses that keep it safe.
bool Autoplay::planAsPerson(const Frame& now, float runStep, Plan& best, Outcome& bestOutcome) const {
    Outcome one;
    Outcome two;
    Plan plan;
    auto secondFor = [&](int a) {
        plan.jumps.assign({a});
        simulate(now, plan, runStep, one);
        if (one.safe) return -2;
        return middleOfLongestRun(a + minSecondDelay(), a + kMaxSecondDelay, [&](int b) {
            plan.jumps.assign({a, b});
            simulate(now, plan, runStep, two, &one);
            return two.safe;
        });
    };
    int a = middleOfLongestRun(earliestPress_, kLatestFirstPress, [&](int f) { return secondFor(f) != -1; });
    if (a < 0) return false;
    int b = secondFor(a);
    best.jumps.assign({a});
    if (b >= 0) best.jumps.push_back(b);
    bestOutcome = simulate(now, best, runStep);
    return bestOutcome.safe;
}

Autoplay::Target Autoplay::targetOf(const EnemyBase& enemy) {
    return {&enemy, enemy.getPositionX(), placed(enemy.getRoleHitBox(), enemy.getPosition()),
            enemy.getPerfectRect()};
}

attackmodel::Hit Autoplay::Target::hitBy(const tern::Rect& sword, float heroX) const {
    return attackmodel::hitOf(sword, body, heroX, x, perfect);
}

// No perfect hit is left once the hero is nearer than the window's near end.
bool Autoplay::Target::tooNear(float heroX) const {
    return x - heroX <= std::fabs(perfect.getMaxX());
}

float Autoplay::Target::windowNearEnd() const {
    return x - std::fabs(perfect.getMaxX());
}

// The enemies ahead that a plan may bring into their perfect windows: alive, not the boss, not yet
// too near for a perfect hit, and not given up on.
void Autoplay::findTargets(const GameLayer* game, const Player* hero) {
    targets_.clear();
    std::vector<const void*> stillThere;
    tern::Array* enemies = game->getEnemyArr();
    for (size_t i = 0; i < enemies->count(); ++i) {
        auto* enemy = dynamic_cast<const EnemyBase*>(enemies->objectAtIndex(i));
        if (!enemy) break;
        bool givenUp = std::find(givenUp_.begin(), givenUp_.end(), enemy) != givenUp_.end();
        if (givenUp) stillThere.push_back(enemy);
        Target target = targetOf(*enemy);
        if (givenUp || enemy->getEnemyId() == EnemyBase::kBossId || target.tooNear(hero->getPositionX()))
            continue;
        targets_.push_back(target);
    }
    givenUp_.swap(stillThere);
    swordBox_ = hero->getRoleAttBox();
    cooldownFrames_ = static_cast<int>(std::ceil(hero->getAttCD() / heromodel::kFrame));
}

// The targets a path gives a perfect hit, swinging as the autoplay does: at the first chance, as long
// as the sword is ready, at the enemy the run would pick. A bit per target.
uint32_t Autoplay::perfectChances(const Frame& now, const std::vector<Frame>& path) const {
    uint32_t struck = 0;
    int cooldown = cooldownFrames_;
    for (size_t f = 0; f <= path.size(); ++f) {
        const Frame& h = f == 0 ? now : path[f - 1];
        if (cooldown > 0) {
            --cooldown;
            continue;
        }
        tern::Rect sword = placed(swordBox_, tern::Point(h.body.x, h.body.y));
        attackmodel::Swing swing = attackmodel::latestInReach(targets_.size(), [&](size_t i) {
            return struck >> i & 1u ? attackmodel::kNoHit : targets_[i].hitBy(sword, h.body.x);
        });
        if (swing.hit == attackmodel::kPerfectHit) {
            struck |= 1u << swing.index;
            cooldown = kSwingFrames;
        }
    }
    return struck;
}

// Among the safe plans of one or two presses, the one that brings the most targets within reach of this
// plan into their windows; a target no safe plan brings there is given up on, so that it is not searched
// for again. Targets beyond the plan's reach wait for a later plan.
void Autoplay::aimAtTargets(const Frame& now, float runStep, Plan& best, Outcome& bestOutcome) {
    float reached = bestOutcome.path.empty() ? now.body.x : bestOutcome.path.back().body.x;
    uint32_t wanted = 0;
    for (size_t i = 0; i < targets_.size() && i < 32; ++i)
        if (targets_[i].windowNearEnd() < reached) wanted |= 1u << i;
    uint32_t struck = perfectChances(now, bestOutcome.path) & wanted;
    if (struck == wanted) return;
    ++aims_;
    auto consider = [&](const Plan& p, const Outcome& o) {
        if (!o.safe) return false;
        uint32_t c = perfectChances(now, o.path) & wanted;
        if (std::bitset<32>(c).count() > std::bitset<32>(struck).count()) {
            struck = c;
            best = p;
            bestOutcome = o;
        }
        return struck == wanted;
    };
    tryPressPairs(now, runStep, kPressGap, kPressGap, consider);
    for (size_t i = 0; i < targets_.size() && i < 32; ++i)
        if ((wanted & ~struck) >> i & 1u) givenUp_.push_back(targets_[i].enemy);
}

// The items ahead a player would go for: power-ups that would take effect (a second magnet while the
// magnet pulls does nothing) above all, then coins, mana stones, darts and hearts. What a detour must
// not run into is the plan's hazards (gatherHazards).
void Autoplay::findPickups(const GameLayer* game, const Player* hero) {
    pickups_.clear();
    pickupmodel::Holding holding;
    holding.sprinting = hero->getSpecialEffect(Player::Sprint).active != 0;
    holding.magnet = hero->getSpecialEffect(Player::Magnet).active != 0;
    holding.shield = hero->getIsProtect();
    tern::Array* items = game->getGameItems();
    for (size_t i = 0; i < items->count(); ++i) {
        auto* item = dynamic_cast<const ItemBase*>(items->objectAtIndex(i));
        if (!item) break;
        int type = item->getItemType();
        float ahead = item->getPositionX() - hero->getPositionX();
        if (item->getIsEat() || ahead < 0 || ahead > kPickupLookAhead) continue;
        if (pickupmodel::isWasted(type, holding)) continue;
        int worth = pickupmodel::isPowerUp(type) ? kPowerUpWorth : 1;
        pickups_.push_back({placed(item->getItemHitBox(), item->getPosition()), worth});
    }
}

// What a safe path collects, each item once (simulate has refused every path that meets a hazard).
// An item counts when any frame's hit box meets it, so each item is tested against the frames only
// when it lies within the rectangle that holds all of them. The first 64 items ahead are counted, as
// many as a detour has ever been weighed by.
int Autoplay::pickupWorth(const std::vector<Frame>& path) const {
    std::array<tern::Rect, kHorizon> boxes;
    size_t frames = std::min(path.size(), boxes.size());
    if (frames == 0) return 0;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (size_t f = 0; f < frames; ++f) {
        boxes[f] = heromodel::hitBox(path[f].body);
        minX = std::min(minX, boxes[f].getMinX());
        minY = std::min(minY, boxes[f].getMinY());
        maxX = std::max(maxX, boxes[f].getMaxX());
        maxY = std::max(maxY, boxes[f].getMaxY());
    }
    int worth = 0;
    for (size_t i = 0; i < pickups_.size() && i < 64; ++i) {
        const tern::Rect& item = pickups_[i].box;
        if (item.getMaxX() < minX || item.getMinX() > maxX || item.getMaxY() < minY || item.getMinY() > maxY)
            continue;
        for (size_t f = 0; f < frames; ++f) {
            if (!boxes[f].intersectsRect(item)) continue;
            worth += pickups_[i].worth;
            break;
        }
    }
    return worth;
}

// Among the safe plans of one or two presses that strike as many enemies perfectly as the chosen one,
// the one that collects the most of what lies within this plan's reach; the search stops once a plan
// takes all of it.
void Autoplay::aimAtPickups(const Frame& now, float runStep, Plan& best, Outcome& bestOutcome) {
    float reach = now.body.x + runStep * kHorizon;
    int within = 0;
    for (const Pickup& p : pickups_)
        if (p.box.getMinX() < reach) within += p.worth;
    int worth = pickupWorth(bestOutcome.path);
    if (within - worth < kMinDetourGain) return;
    int strikes = __builtin_popcount(perfectChances(now, bestOutcome.path));
    bool changed = false;
    auto consider = [&](const Plan& p, const Outcome& o) {
        if (!o.safe) return worth >= within;
        int w = pickupWorth(o.path);
        if (w <= worth || __builtin_popcount(perfectChances(now, o.path)) < strikes) return worth >= within;
        worth = w;
        best = p;
        bestOutcome = o;
        changed = true;
        return worth >= within;
    };
    tryPressPairs(now, runStep, kPickupPressGap, kPickupSecondGap, consider);
    if (changed) ++detours_;
}

namespace {

struct SearchNode {
    Frame hero;
    int parent;
    int pressFrame;  // -1 when the step had no press
    int lastGrounded;
};

}  // namespace

// The last resort when no plan of up to three presses is safe: every press pattern, a press possible
// every other frame, with states that behave alike merged, until one reaches the end of the horizon
// safely.
bool Autoplay::searchAllPresses(const Frame& now, float runStep, Plan& out) const {
    std::vector<SearchNode> nodes{{now, -1, -1, -1}};
    std::vector<int> frontier{0};
    for (int f = 0; f < kHorizon && !frontier.empty(); ++f) {
        std::set<heromodel::FrameKey> seen;
        std::vector<int> next;
        for (int index : frontier) {
            for (bool press : {false, true}) {
                if (press && (f % kPressGap != 0 || f < earliestPress_ ||
                              nodes[index].hero.body.jumpNum >= heromodel::kMaxJumps))
                    continue;
                Frame h = nodes[index].hero;
                if (press) heromodel::jump(h, tuning_);
                heromodel::step(h, rects_, tuning_, runStep);
                if (h.lost || hurts(h, f) || !seen.insert(heromodel::keyOf(h)).second) continue;
                int grounded = h.body.grounded() ? f : nodes[index].lastGrounded;
                nodes.push_back({h, index, press ? f : -1, grounded});
                bool done = h.body.x > knownEndX_ - kKnownEndMargin ||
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
    planPress_ = 0;
}

// A finger on the half of the screen that jumps or on the one that attacks, or on the tutorial's button.
void Autoplay::pressHalf(guidemodel::Button button) const {
    if (guideHud_) {
        GuideAutoplay::press(*guideHud_, button);
        return;
    }
    FrameInput::tap(FrameInput::halfCentre(button == guidemodel::Button::Jump));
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
        ++runChunks_;
    }
}

// A death of the game's own ends the run (or the revive hero comes back by itself); the first one is
// noted with the chunk it happened in.
void Autoplay::noteDeath() {
    long total = totalDeaths();
    if (total == deathsSeen_) return;
    deathsSeen_ = total;
    if (firstLossChunk_ < 0) {
        firstLossChunk_ = runChunks_ + 1;
        firstLossFrame_ = runFrame_;
    }
    planFrame_ = -1;
}

// What can hurt the hero over the next plan: the obstacles, the enemy shots in flight and the boss's
// sweep once it is coming (or may come, at the end of its recovery). The hero is safe from all of them
// while it is invincible.
void Autoplay::gatherHazards(const GameLayer* game, const Player* hero) {
    hazards_.clear();
    const Player::TimedEffect& invincible = hero->getSpecialEffect(Player::Invincible);
    safeFrames_ = invincible.active ? static_cast<int>(invincible.remaining * kFramesPerSecond) : 0;
    const tern::Array* obstacles = game->getObstacles();
    for (size_t i = 0; i < obstacles->count(); ++i)
        if (const auto* obstacle = dynamic_cast<const ObstacleBase*>(obstacles->objectAtIndex(i)))
            hazards_.push_back({placed(obstacle->getObstacleBox(), obstacle->getPosition()), 0, 0, kHorizon});
    const tern::Array* enemies = game->getEnemyArr();
    for (size_t i = 0; i < enemies->count(); ++i) {
        const auto* enemy = dynamic_cast<const EnemyBase*>(enemies->objectAtIndex(i));
        if (enemy && enemy->getEnemyId() != EnemyBase::kBossId)
            hazards_.push_back({placed(enemy->getRoleHitBox(), enemy->getPosition()), 0, 0, kHorizon, true});
    }
    const tern::Array* shots = game->getEnemyBullets();
    for (size_t i = 0; i < shots->count(); ++i) {
        const auto* shot = dynamic_cast<const BulletBase*>(shots->objectAtIndex(i));
        if (!shot) continue;
        float vx = shot->getDirection().x * shot->getBulletSpeed() / kFramesPerSecond;
        hazards_.push_back({placed(shot->getBulletBox(), shot->getPosition()), vx, 0, kHorizon});
    }
    const Boss* boss = fightingBoss(game);
    if (!boss) return;
    // A boss recovering attacks again when its recovery ends, and that attack may be a sweep.
    float untilBlow = 0;
    if (boss->getRoleAttState() == EnemyBase::kCooling) {
        untilBlow = boss->getAttCD() + Boss::kSweepReady;
    } else if (boss->getRoleAttState() == EnemyBase::kAttacking && boss->getAttType() == Boss::kSweep) {
        untilBlow = boss->getAttReady();
    } else {
        return;
    }
    int from = static_cast<int>(untilBlow * kFramesPerSecond);
    bool leading = boss->getPositionX() - hero->getPositionX() <= Boss::kLead + 1;
    hazards_.push_back({placed(boss->getRoleAttBox(), boss->getPosition()), leading ? hero->getXSpeed() : 0,
                        from, from + kSweepFrames});
}

// Changes when a shot is fired or leaves, an obstacle comes or goes, or the boss starts an attack.
long Autoplay::hazardSignature(const GameLayer* game) const {
    long signature = static_cast<long>(game->getEnemyArr()->count()) * 100000 +
                     static_cast<long>(game->getEnemyBullets()->count()) * 1000 +
                     static_cast<long>(game->getObstacles()->count()) * 10;
    if (const Boss* boss = fightingBoss(game))
        signature += boss->getRoleAttState() * 3 + boss->getAttType() + 1;
    return signature;
}

bool Autoplay::hurts(const Frame& h, int frame) const {
    if (frame < safeFrames_) return false;
    tern::Rect body = heromodel::hitBox(h.body);
    for (const Hazard& hazard : hazards_) {
        if (frame < hazard.from || frame > hazard.to || (hazard.airOnly && h.body.grounded())) continue;
        tern::Rect box = hazard.box;
        box.origin.x += hazard.vx * static_cast<float>(frame);
        if (GameUtils::boxesIntersect(body, box)) return true;
    }
    return false;
}

// Only projectiles hurt the boss: darts thrown by a swing at nobody (the automatic attack is taken as
// soon as full mana offers it, see useSkill).
void Autoplay::shootBoss(GameLayer* game, const Player* hero) {
    const Boss* boss = fightingBoss(game);
    if (!boss || boss->getPositionX() + game->getPositionX() > kScreenWidth) return;
    if (hero->getDartCount() <= 0 || hero->getAttCD() != 0 || hero->getSpecialEffect(Player::Sprint).active)
        return;
    // A dart flies straight ahead from the hero: it is thrown only while it would meet the boss's head.
    tern::Rect head = placed(boss->getRoleHitBox(), boss->getPosition());
    if (hero->getPositionY() < head.getMinY() - kDartMargin ||
        hero->getPositionY() > head.getMaxY() + kDartMargin)
        return;
    pressHalf(guidemodel::Button::Attack);
    ++shots_;
}

void Autoplay::report(nlohmann::json& line) const {
    nlohmann::json figures = {{"chunks_passed", chunksPassed_},
                              {"jumps", jumps_},
                              {"plans", searches_},
                              {"full_searches", fullSearches_},
                              {"swings", swings_},
                              {"aims", aims_},
                              {"skills", skills_},
                              {"boss_shots", shots_},
                              {"detours", detours_}};
    figures["first_loss_chunk"] =
        firstLossChunk_ < 0 ? nlohmann::json(nullptr) : nlohmann::json(firstLossChunk_);
    figures["first_loss_frame"] =
        firstLossFrame_ < 0 ? nlohmann::json(nullptr) : nlohmann::json(firstLossFrame_);
    figures["person_jitter"] = person_.getReach();
    figures["screen_taps"] = screenTaps_;
    figures["hub_taps"] = hub_.getTaps();
    figures["lessons"] = guide_.getLessons();
    line["autoplay"] = figures;
    // The autoplay is what counts the chunks passed, over every run it plays.
    if (line.contains("session")) line["session"]["chunks_passed"] = chunksPassed_;
}

namespace {

// A player looks at a new window for a moment before touching it.
constexpr int kScreenPause = 20;
const tern::Point kReviveBuy(420, 132);
const tern::Point kReviveBack(251, 132);
const tern::Point kResultContinue(400, 55);
const tern::Point kPauseContinue(400, 265);
const tern::Point kMessageConfirm(400, 140);

}  // namespace

// Windows are looked at from the top: a countdown or a purchase under way is waited out. The hub's
// start button is startFromHub's.
Autoplay::ScreenAct Autoplay::screenAct(tern::Point& at) const {
    if (ZoCountDownAnim::getCurCountDownAnim()) return ScreenAct::Wait;
    if (PurchaseLayer* offer = PurchaseLayer::getCurPurchaseLayer()) {
        if (offer->isPurchasing() || !offer->getParent()) return ScreenAct::Wait;
        bool affordable = UserDataManager::sharedUserDataManager()->getDiamondCount() >=
                          InventoryService::getInstance()->getItemPrice(offer->getGoodItemId());
        at = buysRevive_ && affordable ? kReviveBuy : kReviveBack;
        return ScreenAct::Tap;
    }
    if (ScoreLayer* result = ScoreLayer::getCurScoreLayer()) {
        at = kResultContinue;
        return result->isFinished() ? ScreenAct::Tap : ScreenAct::Wait;
    }
    if (MsgBox::getCurMsgBox()) {
        at = kMessageConfirm;
        return ScreenAct::Tap;
    }
    if (PauseLayer::getCurPauseLayer()) {
        at = kPauseContinue;
        return ScreenAct::Tap;
    }
    return ScreenAct::None;
}

bool Autoplay::playScreens() {
    tern::Point at;
    ScreenAct act = screenAct(at);
    if (act == ScreenAct::None) {
        screenWait_ = kScreenPause;
        return false;
    }
    if (act == ScreenAct::Wait || --screenWait_ > 0) return true;
    FrameInput::tap(at);
    ++screenTaps_;
    screenWait_ = kScreenPause;
    return true;
}
