#include "game/model/AttackModel.h"

#include <algorithm>
#include <cmath>

namespace attackmodel {

namespace {

constexpr int kBossKill = 1;
constexpr int kDoubleScoreBonus = 5;
constexpr int kTripleScoreBonus = 107;

}  // namespace

// A hero standing exactly on an end of the window lands a general hit.
bool inPerfectWindow(float distance, const tern::Rect& perfect) {
    return std::fabs(perfect.getMaxX()) < distance && distance < std::fabs(perfect.getMinX());
}

Hit hitOf(const tern::Rect& sword, const tern::Rect& body, float heroX, float enemyX,
          const tern::Rect& perfect) {
    if (!sword.intersectsRect(body)) return kNoHit;
    return inPerfectWindow(std::fabs(heroX - enemyX), perfect) ? kPerfectHit : kGeneralHit;
}

KillRule killRule(int kind, int perfect) {
    if (kind == kBossKill) return {5000, Combo::Keep};
    if (perfect == 0) return {100, Combo::Reset};
    if (perfect == 1) return {400, Combo::Add};
    return {0, Combo::Keep};
}

int scoreMultiplier(int randomBonusId) {
    if (randomBonusId == kDoubleScoreBonus) return 2;
    if (randomBonusId == kTripleScoreBonus) return 3;
    return 1;
}

int clampDarts(int darts) {
    return std::clamp(darts, 0, kMaxDarts);
}

// Enemies behind the hero are in reach too: nothing the sprint passes survives it.
bool inSprintReach(float heroX, float enemyX) {
    return enemyX < heroX + kSprintReach;
}

bool inAutoReach(float heroX, float enemyX) {
    float ahead = enemyX - heroX;
    return ahead > 0 && ahead < kAutoReach;
}

bool isMissed(float heroX, float enemyX) {
    return enemyX < heroX - kMissBehind;
}

}  // namespace attackmodel
