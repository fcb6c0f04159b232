/*
 * Advances the hero one frame at a time through a small state machine, against a fixed list of
 * solid rectangles. The caller owns the hero's state: a jump only changes its state and vertical
 * speed, and the next step turns that into movement. Within a step, probes both detect contact and
 * push the hero out of the solid, so their order decides the outcome. The distance lost to walls
 * and landings gathers as lag behind the scrolling view, and too much of it loses the hero.
 */
#include "tools/mapgen/HeroSim.h"

#include <algorithm>
#include <cmath>

#include "tools/mapgen/HeroMotion.h"

namespace mapgen {

float HeroState::feet() const {
    return y + kBoxBottom;
}

void HeroSim::jump(HeroState& hero) {
    if (hero.jumpNum >= kMaxJumps) return;
    // Letting go of a ceiling is a drop, not a counted jump, so both jumps remain for the fall.
    if (hero.state == RunState::RunHand || hero.state == RunState::RunHandBlocked) {
        enter(hero, RunState::JumpDown);
        return;
    }
    hero.jumpNum += 1;
    enter(hero, RunState::JumpUp);
}

void HeroSim::enter(HeroState& hero, RunState state) {
    hero.state = state;
    switch (state) {
        case RunState::Run:
        case RunState::RunHand:
            hero.jumpNum = 0;
            hero.ySpeed = 0;
            break;
        case RunState::JumpUp:
            hero.ySpeed = kJumpSpeed;
            break;
        // The jump count is kept here, so a fall after one jump still allows a second.
        case RunState::JumpDown:
            hero.ySpeed = 0;
            break;
        default:
            break;
    }
}

// Moves the hero on a hit. The first solid hit in list order wins and the rest are not looked at.
bool HeroSim::probe(HeroState& hero, Probe direction) const {
    float minX = hero.x + kBoxLeft, maxX = minX + kBoxWidth;
    float minY = hero.y + kBoxBottom, maxY = minY + kBoxHeight;
    float midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;
    for (const SolidRect& r : rects_) {
        bool hit = false;
        switch (direction) {
            case Probe::Top:
                hit = r.contains(midX, maxY);
                break;
            case Probe::Bottom:
                hit = r.contains(midX + kFeetProbeSpread, minY) || r.contains(midX - kFeetProbeSpread, minY);
                break;
            case Probe::Left:
                hit = r.contains(minX, midY);
                break;
            // These points lie 33 and 67 above the feet, so a step 30 high passes below them and
            // the bottom probe lifts the hero onto it.
            case Probe::Right:
                hit =
                    r.contains(maxX, midY + kFrontProbeSpread) || r.contains(maxX, midY - kFrontProbeSpread);
                break;
        }
        if (hit) {
            resolve(hero, direction, r);
            return true;
        }
    }
    return false;
}

void HeroSim::resolve(HeroState& hero, Probe direction, const SolidRect& r) {
    float minX = hero.x + kBoxLeft, minY = hero.y + kBoxBottom;
    // The 0.1 left over keeps the hero touching, so the next frame's probe still finds the
    // surface. Feet at 95 in ground topped at 100 rise by 4.9 to 99.9.
    float w = std::min(minX + kBoxWidth, r.x + r.width) - std::max(minX, r.x) - 0.1f;
    float h = std::min(minY + kBoxHeight, r.y + r.height) - std::max(minY, r.y) - 0.1f;
    switch (direction) {
        case Probe::Top:
            hero.y -= h;
            break;
        case Probe::Bottom:
            hero.y += h;
            break;
        case Probe::Left:
            hero.x += w;
            break;
        case Probe::Right:
            hero.x -= w;
            break;
    }
}

void HeroSim::move(HeroState& hero, float runStep) const {
    switch (hero.state) {
        case RunState::Run:
            if (probe(hero, Probe::Right))
                enter(hero, RunState::Blocked);
            else if (probe(hero, Probe::Bottom))
                hero.x += runStep;
            else
                enter(hero, RunState::JumpDown);
            break;
        case RunState::RunHand:
            if (probe(hero, Probe::Right))
                enter(hero, RunState::RunHandBlocked);
            else if (probe(hero, Probe::Top))
                hero.x += runStep;
            else
                enter(hero, RunState::JumpDown);
            break;
        default:
            break;
    }
}

void HeroSim::step(HeroState& hero, float runStep) const {
    if (hero.lost) return;
    float startX = hero.x;
    float yStep = 0;
    if (hero.state == RunState::JumpUp || hero.state == RunState::JumpDown) {
        float a = hero.state == RunState::JumpDown ? kGravity : -kGravity;
        float dv = a * kFrame;
        // The speed is measured along the current direction, up or down. A jump's first frame
        // rises 13.33 - 0.37 = 12.96 points, and the speed runs out after about 18 frames.
        yStep = dv * kFrame * 0.5f + hero.ySpeed * kFrame;
        hero.ySpeed += dv;
    }
    if (hero.state == RunState::JumpUp) {
        hero.x += runStep;
        hero.y += yStep;
        if (probe(hero, Probe::Top))
            enter(hero, RunState::RunHand);
        else if (hero.ySpeed <= 0)
            enter(hero, RunState::JumpDown);
    } else if (hero.state == RunState::JumpDown) {
        // Tested before moving, so the landing frame has no run step of its own and adds to the
        // lag.
        if (probe(hero, Probe::Bottom)) {
            enter(hero, RunState::Run);
        } else {
            float dx = probe(hero, Probe::Right) ? 0 : runStep;
            hero.x += dx;
            hero.y -= yStep;
        }
    } else {
        move(hero, runStep);
    }
    // The view scrolls by the run step whatever the hero did; a free hero behind its place catches up.
    hero.lag += runStep - (hero.x - startX);
    bool blocked = hero.state == RunState::Blocked || hero.state == RunState::RunHandBlocked;
    // A blocked hero gets no catch-up and stays blocked until a jump.
    if (!blocked && hero.lag > 0) {
        hero.x += runStep * kCatchUpShare;
        hero.lag -= runStep * kCatchUpShare;
    }
    float middleOnScreen = kHeroScreenX - hero.lag;
    // Lost once lag exceeds 230, about 42 blocked frames at the base step, or once y is below -50.
    hero.lost = middleOnScreen + kBoxWidth / 2 < 0 || hero.y + kBoxHeight / 2 < 0;
}

// Nearby states share a key: x of 100 and 101.9 both give 50. Flooring keeps cells equally wide
// below zero, where a plain cast would merge two around it.
HeroStateKey fingerprintOf(const HeroState& h) {
    return {static_cast<int>(std::floor(h.x / 2)),
            static_cast<int>(std::floor(h.y / 2)),
            static_cast<int>(std::floor(h.ySpeed / 25)),
            h.jumpNum,
            static_cast<int>(h.state),
            static_cast<int>(std::floor(h.lag / 8))};
}

}  // namespace mapgen
