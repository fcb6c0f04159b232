#pragma once
// The hero's attack as plain rules over plain values: where the sword reaches, whether a swing lands and
// whether it lands in the enemy's perfect window, what a kill scores and does to the combo, the reach
// of the sprint and of the automatic attack, and when an enemy counts as missed. The run's Player runs
// exactly these rules; the level validator and the autoplay use them to foresee a fight.

#include <cstddef>

#include "engine/base/Geometry.h"

namespace attackmodel {

// The sword reaches 200 points ahead of the hero's origin, 45 below it to 55 above it.
inline const tern::Rect kSwordBox(0, -45, 200, 100);
// Seconds between two swings.
constexpr float kCooldown = 0.3f;
constexpr int kMaxDarts = 10;
// While sprinting everything closer ahead than this dies.
constexpr float kSprintReach = 400;
// The automatic attack fires every 0.4 s at the latest enemy less than 550 points ahead, aiming 90 points
// above the boss's position (its head).
constexpr float kAutoPeriod = 0.4f;
constexpr float kAutoReach = 550;
constexpr float kBossAimRise = 90;
// An enemy the hero has passed by more than this is missed, and the combo is lost.
constexpr float kMissBehind = 50;

enum Hit { kNoHit = 0, kGeneralHit = 1, kPerfectHit = 2 };

// Whether the distance between hero and enemy lies strictly inside the perfect window. The window is
// relative to the enemy and lies left of it, so both of its ends are negative.
bool inPerfectWindow(float distance, const tern::Rect& perfect);
// A swing's result: no hit unless the sword (in world coordinates) meets the enemy's body; then perfect
// inside the window, general otherwise.
Hit hitOf(const tern::Rect& sword, const tern::Rect& body, float heroX, float enemyX,
          const tern::Rect& perfect);

// The enemy a swing goes to: the latest listed one in reach. `hitAt(i)` is what the sword would do to
// enemy i (kNoHit for one it passes over, as the boss); the walk goes from the last enemy to the first
// and stops at the first it hits. Index -1 when nobody is in reach.
struct Swing {
    int index = -1;
    Hit hit = kNoHit;
};
template <class HitAt>
Swing latestInReach(size_t count, HitAt&& hitAt) {
    for (size_t i = count; i-- > 0;) {
        Hit hit = hitAt(i);
        if (hit != kNoHit) return Swing{static_cast<int>(i), hit};
    }
    return Swing{};
}

// What a kill does to the combo.
enum class Combo { Keep, Reset, Add };
struct KillRule {
    int base = 0;
    Combo combo = Combo::Keep;
};
// Kind 1 is the boss's death; any other kind is an enemy's, perfect (1) or not (0).
KillRule killRule(int kind, int perfect);
// The random bonuses 5 and 107 double and triple kill scores.
int scoreMultiplier(int randomBonusId);

int clampDarts(int darts);
bool inSprintReach(float heroX, float enemyX);
bool inAutoReach(float heroX, float enemyX);
bool isMissed(float heroX, float enemyX);

// How an enemy was killed, for the run's tally.
enum class KillMeans { Sword = 0, Dart = 1, Sprint = 2, Auto = 3 };
constexpr int kKillMeansCount = 4;

}  // namespace attackmodel
