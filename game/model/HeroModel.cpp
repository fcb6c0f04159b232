/*
 * Advances a hero frame by frame over a list of terrain rectangles. step applies gravity, lets the
 * move of the current run state probe the terrain and shift the body, enters the state that move
 * asks for, then scrolls and tests for loss. The moves and press only return the next state; enter
 * is what writes it and sets the speed and jump count, so a returned state must be handed on to
 * it. All state lives in the caller's Body and Frame.
 */
#include "game/model/HeroModel.h"

#include <algorithm>
#include <cmath>

namespace heromodel {

namespace {

// Taken off each push so that the hero still touches what it was pushed out of. Without it the
// next ground or ceiling probe could miss and the hero would start to fall.
constexpr float kResolveInset = 0.1f;

bool inside(const tern::Rect& r, float x, float y) {
    return x >= r.getMinX() && x <= r.getMaxX() && y >= r.getMinY() && y <= r.getMaxY();
}

}  // namespace

int speedLevel(double distance) {
    double level = distance / kSpeedUpDistance;
    // The limit is tested before the cast, so a huge distance cannot overflow the int. At 45000
    // points the level is 1, not 1.5.
    return level > kMaxSpeedLevel ? kMaxSpeedLevel : static_cast<int>(level);
}

float runStep(const Tuning& tuning, double distance, bool sprinting, Scenery scenery, float dt) {
    switch (scenery) {
        case Scenery::Entering:
        case Scenery::Leaving:
            return tuning.enterRewardSpeed * dt;
        case Scenery::Reward:
            return tuning.inRewardSpeed * dt;
        case Scenery::Normal:
            break;
    }
    float level = static_cast<float>(speedLevel(distance));
    // Level 3 multiplies the run step by 1.3; a sprint ignores the level.
    float base = sprinting ? tuning.sprintStep : tuning.runStep * (level * 0.1f + 1);
    // These steps are per frame, so dt is converted to frames here, while the reward speeds above
    // are per second and take dt directly.
    return base * (dt / kFrame);
}

tern::Rect hitBox(const Body& body) {
    return tern::Rect(body.x + kBoxLeft, body.y + kBoxBottom, kBoxWidth, kBoxHeight);
}

void fall(Body& body, const Tuning& tuning, float dt) {
    if (!body.airborne()) return;
    // Speed and step are measured along the direction of travel, so gravity is negative while
    // rising and positive while falling; moveUp adds yStep and moveDown subtracts it. With the
    // default tuning, a jump's first frame turns speed 800 into about 755.6 and yields a step of
    // about 12.96.
    float a = body.state == RunState::JumpDown ? tuning.gravity : -tuning.gravity;
    float t = std::min(dt, kMaxGravityStep);
    float dv = a * t;
    body.yStep = dv * t * 0.5f + body.ySpeed * t;
    body.ySpeed += dv;
}

namespace {

// The head's middle; either foot; the back's middle; the chest or the knees. A probe with one point
// repeats it, so that every probe tests two.
struct ProbePoints {
    float x0, y0, x1, y1;
};

ProbePoints probePoints(const Body& body, Probe side) {
    tern::Rect h = hitBox(body);
    switch (side) {
        case Probe::Top:
            return {h.getMidX(), h.getMaxY(), h.getMidX(), h.getMaxY()};
        case Probe::Bottom:
            // Either foot is enough, so the hero keeps its ground until both points have passed an
            // edge.
            return {h.getMidX() + kFeetProbeSpread, h.getMinY(), h.getMidX() - kFeetProbeSpread, h.getMinY()};
        case Probe::Left:
            return {h.getMinX(), h.getMidY(), h.getMinX(), h.getMidY()};
        case Probe::Right:
            return {h.getMaxX(), h.getMidY() + kFrontProbeSpread, h.getMaxX(),
                    h.getMidY() - kFrontProbeSpread};
    }
    return {};
}

bool touchedBy(const ProbePoints& p, const tern::Rect& r) {
    return inside(r, p.x0, p.y0) || inside(r, p.x1, p.y1);
}

}  // namespace

bool touches(const Body& body, Probe side, const tern::Rect& r) {
    return touchedBy(probePoints(body, side), r);
}

void resolve(Body& body, Probe side, const tern::Rect& r) {
    tern::Rect h = hitBox(body);
    float w = std::min(h.getMaxX(), r.getMaxX()) - std::max(h.getMinX(), r.getMinX()) - kResolveInset;
    // The overlap of the two boxes is the distance to push. Feet at 95 in a block whose top is at
    // 100 overlap by 5, so Bottom lifts the hero 4.9 and the feet end at 99.9.
    float hh = std::min(h.getMaxY(), r.getMaxY()) - std::max(h.getMinY(), r.getMinY()) - kResolveInset;
    switch (side) {
        case Probe::Top:
            body.y -= hh;
            break;
        case Probe::Bottom:
            body.y += hh;
            break;
        case Probe::Left:
            body.x += w;
            break;
        case Probe::Right:
            body.x -= w;
            break;
    }
}

// The probe points are placed once: the rectangles are many and the hero does not move until one hits.
bool probe(Body& body, Probe side, const Rects& rects) {
    ProbePoints points = probePoints(body, side);
    for (const tern::Rect& r : rects) {
        if (!touchedBy(points, r)) continue;
        resolve(body, side, r);
        return true;
    }
    return false;
}

std::optional<RunState> moveOnGround(Body& body, const Rects& rects, float xStep) {
    // The front is probed first, so a wall wins over missing ground. The step comes after both
    // probes, and an overlap it causes is found on the next update.
    if (probe(body, Probe::Right, rects)) return RunState::Blocked;
    if (!probe(body, Probe::Bottom, rects)) return RunState::JumpDown;
    body.x += xStep;
    return std::nullopt;
}

std::optional<RunState> moveOnCeiling(Body& body, const Rects& rects, float xStep) {
    if (probe(body, Probe::Right, rects)) return RunState::RunHandBlocked;
    if (!probe(body, Probe::Top, rects)) return RunState::JumpDown;
    body.x += xStep;
    return std::nullopt;
}

std::optional<RunState> moveUp(Body& body, const Rects& rects, float xStep) {
    body.x += xStep;
    body.y += body.yStep;
    // Tested before the speed, so a hero that meets a ceiling at the top of its jump clings to it
    // instead of falling.
    if (probe(body, Probe::Top, rects)) return RunState::RunHand;
    if (body.ySpeed <= 0) return RunState::JumpDown;
    return std::nullopt;
}

// A falling hero against a wall drops straight down.
std::optional<RunState> moveDown(Body& body, const Rects& rects, float xStep) {
    // Checks the place the previous update left the hero in; on landing, this update's step is not
    // applied.
    if (probe(body, Probe::Bottom, rects)) return RunState::Run;
    float dx = probe(body, Probe::Right, rects) ? 0 : xStep;
    body.x += dx;
    body.y -= body.yStep;
    return std::nullopt;
}

// A hero held by a wall stays where it is until it jumps.
std::optional<RunState> move(Body& body, const Rects& rects, float xStep) {
    switch (body.state) {
        case RunState::Run:
            return moveOnGround(body, rects, xStep);
        case RunState::RunHand:
            return moveOnCeiling(body, rects, xStep);
        case RunState::JumpUp:
            return moveUp(body, rects, xStep);
        case RunState::JumpDown:
            return moveDown(body, rects, xStep);
        default:
            return std::nullopt;
    }
}

// A press on a ceiling lets go of it and does not count as a jump.
std::optional<RunState> press(Body& body) {
    if (body.jumpNum >= kMaxJumps) return std::nullopt;
    if (body.state == RunState::RunHand || body.state == RunState::RunHandBlocked) return RunState::JumpDown;
    // Counted here and cleared by enter on Run or RunHand. A hero that runs off an edge therefore
    // still has two jumps in the air.
    body.jumpNum += 1;
    return RunState::JumpUp;
}

void enter(Body& body, RunState state, const Tuning& tuning) {
    body.state = state;
    switch (state) {
        case RunState::Run:
        case RunState::RunHand:
            body.jumpNum = 0;
            body.ySpeed = 0;
            break;
        case RunState::JumpUp:
            // Replaces the current speed, so a second jump rises at full strength even out of a
            // fall.
            body.ySpeed = tuning.jumpSpeed;
            break;
        case RunState::JumpDown:
            body.ySpeed = 0;
            break;
        default:
            break;
    }
}

// A hero held by a wall is carried left by the scroll.
void scroll(Body& body, float& layerX, float xStep) {
    float heroX = body.x;
    layerX -= xStep;
    // The hero's own move has already matched the scroll, so this extra share is pure gain on
    // screen: a step of 6 brings it 2 points nearer its place.
    if (!body.blocked() && layerX + heroX < kHeroScreenX) body.x = heroX + xStep * kCatchUpShare;
}

bool leftBehind(const Body& body, float layerX) {
    // The box spans x - 20 to x + 20, so this holds once its right edge has left the screen.
    return layerX + body.x + kBoxWidth / 2 < 0;
}

bool fellOut(const Body& body) {
    return body.y + kBoxHeight / 2 < 0;
}

void step(Frame& frame, const Rects& rects, const Tuning& tuning, float xStep) {
    if (frame.lost) return;
    // Gravity goes first because the move uses the yStep it computes. The new state is entered
    // before the scroll, so a hero blocked in this frame gets no catch-up.
    fall(frame.body, tuning, kFrame);
    if (std::optional<RunState> next = move(frame.body, rects, xStep)) enter(frame.body, *next, tuning);
    scroll(frame.body, frame.layerX, xStep);
    frame.lost = leftBehind(frame.body, frame.layerX) || fellOut(frame.body);
}

void jump(Frame& frame, const Tuning& tuning) {
    if (std::optional<RunState> next = press(frame.body)) enter(frame.body, *next, tuning);
}

FrameKey keyOf(const Frame& frame) {
    const Body& b = frame.body;
    // Floor keeps the cells equally wide across zero, where a plain cast would merge the two
    // beside it: an x of -1 gives -1 and an x of 1 gives 0.
    return {static_cast<int>(std::floor(b.x / 2)),
            static_cast<int>(std::floor(b.y / 2)),
            static_cast<int>(std::floor(b.ySpeed / 25)),
            b.jumpNum,
            static_cast<int>(b.state),
            static_cast<int>(std::floor(frame.lag() / 8))};
}

}  // namespace heromodel
