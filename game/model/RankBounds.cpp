/*
 * Turns the game's tables and rules into ceilings per second, then scales them by the time played.
 * The helpers each pick one extreme, such as the narrowest enemy or the dearest price, and
 * scorePerSecond combines its extremes as if they all held at once. The two hero checks stand
 * apart and rest on the role table alone.
 */
#include "game/model/RankBounds.h"

#include <algorithm>

#include "game/model/AttackModel.h"
#include "game/model/HeroModel.h"
#include "game/model/ParamTables.h"
#include "game/model/PickupModel.h"
#include "game/model/SettlementModel.h"
#include "game/model/SupplyModel.h"

namespace rankbounds {

namespace {

// The boss has no body of its own in the table; every other enemy has one.
double narrowestEnemy() {
    // Zero means no width found yet, so rows without a width are skipped instead of becoming the
    // minimum. The smaller the result, the more enemies scorePerSecond fits into a second.
    double narrowest = 0;
    for (const _EnemyParam& enemy : g_EnemyInfo) {
        const double width = enemy.hitBox.size.width;
        if (width > 0 && (narrowest == 0 || width < narrowest)) narrowest = width;
    }
    return narrowest;
}

int bestMultiplier() {
    int best = 1;
    for (int id = 0; id < kRandomItemCount; ++id) best = std::max(best, attackmodel::scoreMultiplier(id));
    for (int i = 0; i < kRandomSeniorItemCount; ++i)
        best = std::max(best, attackmodel::scoreMultiplier(kRandomSeniorFirstId + i));
    return best;
}

int bestEnemyKill() {
    return std::max(attackmodel::killRule(0, 0).base, attackmodel::killRule(0, 1).base);
}

int bestPickup() {
    int best = paramtables::badgeScore(0);
    for (int type = 0; type < 100; ++type)
        if (pickupmodel::isCoin(type)) best = std::max(best, paramtables::goldScore(type));
    return best;
}

// Each hero is read only at its maximum level, so the bound relies on roleScoreAdd not falling as
// levels rise. The hero's and the random percentage are added, not compounded.
int bestScoreBonus() {
    int best = 0;
    for (const _RoleInfo& role : g_roleInfo) best = std::max(best, paramtables::roleScoreAdd(role.maxLv));
    return best + settlementmodel::bestRandomScoreBonus();
}

// Level 0 is priced too, although isLevelOf starts at 1. Hero prices count only when their
// currency is diamonds; skill prices are taken without that check.
int dearestDiamondPrice() {
    int dearest = 0;
    for (const _RoleInfo& role : g_roleInfo)
        for (int lv = 0; lv <= role.maxLv; ++lv)
            if (paramtables::roleCurrency(role.id, lv) == paramtables::kDiamondCurrency)
                dearest = std::max(dearest, paramtables::rolePrice(role.id, lv));
    for (int lv = 0; lv < paramtables::kMaxSkillLevel; ++lv)
        dearest = std::max(dearest, paramtables::skillPrice(lv));
    return dearest;
}

}  // namespace

bool isHero(int roleid) {
    return paramtables::roleRow(roleid) != nullptr;
}

bool isLevelOf(int roleid, int level) {
    const _RoleInfo* role = paramtables::roleRow(roleid);
    // The null test comes first, so an unknown hero gives false before maxLv is read.
    return role && level >= 1 && level <= role->maxLv;
}

double topSpeed() {
    const heromodel::Tuning tuning;
    const double farthest = heromodel::kSpeedUpDistance * heromodel::kMaxSpeedLevel;
    double fastest = 0;
    for (auto scenery : {heromodel::Scenery::Normal, heromodel::Scenery::Entering, heromodel::Scenery::Reward,
                         heromodel::Scenery::Leaving})
        for (bool sprinting : {false, true})
            fastest = std::max(
                fastest, static_cast<double>(heromodel::runStep(tuning, farthest, sprinting, scenery, 1.0f)));
    return fastest;
}

namespace {

// The score a second of play can settle at most: every term grows with the distance run.
double scorePerSecond() {
    const double points = topSpeed();
    // At 600 points a second this would be 10 metres, worth 100 score.
    const double distance = points / settlementmodel::kPointsPerMetre * settlementmodel::kScorePerMetre;
    const double kills = points / narrowestEnemy() * bestEnemyKill();
    const double bosses =
        points / (supplymodel::kBossCycle * heromodel::kChunkWidth) * attackmodel::killRule(1, 0).base;
    const double pickups = points / heromodel::kChunkWidth * pickupmodel::kGroundPool * bestPickup();
    // The multiplier raises kills and bosses only; the percentage below raises the whole sum, so a
    // bonus of 50 turns 1000 into 1500.
    const double base = distance + (kills + bosses) * bestMultiplier() + pickups;
    return base * (1 + bestScoreBonus() / 100.0);
}

}  // namespace

// The tables are constant, so the rates are worked out once; the server asks for every report.
double maxScore(double seconds) {
    static const double perSecond = scorePerSecond();
    // Negative time counts as zero, which keeps the bound from going below zero.
    return perSecond * std::max(seconds, 0.0);
}

double maxDiamondsSpent(double seconds) {
    // The cast makes the multiplication run in double, not in int.
    static const double perSecond = static_cast<double>(heromodel::kFramesPerSecond) * dearestDiamondPrice();
    return perSecond * std::max(seconds, 0.0);
}

}  // namespace rankbounds
