/*
 * Turns enemy table rows and the hero's boxes into the distances that decide a fight. ownRange
 * picks the enemy's range, reachOf adds half body widths to get two centre distances, and the
 * perfect window and the bar both derive from that pair.
 */
#include "game/model/EnemyModel.h"

#include "game/model/ParamTables.h"

using tern::Rect;

// The enemy table lives with the enemy rules so that the level validator reads the rows the game plays.
const _EnemyParam g_EnemyInfo[kEnemyCount] = {
    {0, 1, 50, Rect(-20, -50, 40, 100), Rect(-100, -50, 100, 100), Rect(-150, -50, 150, 100), "wuren"},
    {1, 1, 50, Rect(-20, -50, 40, 100), Rect(-800, -50, 800, 100), Rect(-800, -50, 800, 100), "muren"},
    {2, 1, 50, Rect(-20, -50, 40, 100), Rect(-100, -50, 100, 100), Rect(-150, -50, 150, 100), "yanren"},
    {3, 1, 50, Rect(-20, -50, 40, 100), Rect(-800, -50, 800, 100), Rect(-800, -50, 800, 100), "osku"},
    {4, 15, 50, Rect(0, 0, 0, 0), Rect(-720, -5, 720, 108), Rect(0, 0, 0, 0), "boss"},
};

namespace enemymodel {

const _EnemyParam* row(int id) {
    return id >= 0 && id < kEnemyCount ? &g_EnemyInfo[id] : nullptr;
}

bool isMelee(int rowId) {
    return rowId == 0 || rowId == 2;
}

// A type is not a row id: type 4 yields row 2, although the boss's row is also 4.
std::vector<int> rowsForType(int type) {
    if (type == 0 || type == 2) return {0, 2};
    if (type == 1 || type == 3) return {1, 3};
    if (type == kCloudType) return {kCloudRow};
    return {};
}

// A ranged row's attack box is 800 wide; used here, it would put the enemy's reach beyond the
// sword's and the bar would not show.
float ownRange(const _EnemyParam& r, bool melee) {
    return melee ? r.attBox.size.width : r.hitBox.size.width;
}

Reach reachOf(const Rect& enemyBody, float range, const Rect& heroSword, const Rect& heroBody) {
    return {enemyBody.size.width * 0.5f + heroSword.size.width, range + heroBody.size.width * 0.5f};
}

// With a sword 200 wide and bodies 40 wide, row 0 has reaches 220 and 120, so x0 = (220 - 120 -
// 50) / 2 - 220 = -195 and the window ends at -145.
Rect perfectWindow(const Reach& reach, float perfectWidth, float attackHeight) {
    float x0 = (reach.sword - reach.own - perfectWidth) * 0.5f - reach.sword;
    return Rect(x0, -attackHeight / 2, perfectWidth, attackHeight);
}

Rect perfectWindowOf(const _EnemyParam& r, const Rect& heroSword, const Rect& heroBody) {
    return perfectWindow(reachOf(r.hitBox, ownRange(r, isMelee(r.id)), heroSword, heroBody), r.perfectWidth,
                         r.attBox.size.height);
}

bool barShown(float distance, const Reach& reach) {
    return distance > reach.own && distance < reach.sword;
}

// The share of the bar's width left to the right of the hero's point on it.
int barPercent(float distance, const Reach& reach) {
    // Needs unequal reaches, which barShown's strict bounds guarantee. Reaches 220 and 120 at
    // distance 170 give 50.
    return static_cast<int>(100 * (distance - reach.own) / (reach.sword - reach.own));
}

bool triggers(float heroX, float enemyX, const Rect& heroBody, const Rect& rangeBox) {
    return heroX < enemyX && heroBody.intersectsRect(rangeBox);
}

// Truncates: at width 800, distance 799 gives 0 and 800 gives 1.
int reachLengths(float distance, float attackWidth) {
    return attackWidth > 0 ? static_cast<int>(distance / attackWidth) : 0;
}

}  // namespace enemymodel
