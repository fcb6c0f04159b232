#pragma once
// An enemy's rules as plain values: which row of the enemy table a map object becomes, how far the
// enemy's own reach goes, the distance window in which the hero's sword lands a perfect hit, the bar that
// shows the hero closing in on it, and when the hero sets its attack off. The run's enemies run exactly
// these rules; the level validator and the autoplay use them to foresee a fight.

#include <vector>

#include "engine/base/Geometry.h"
#include "game/model/ParamRecords.h"

namespace enemymodel {

constexpr int kBossRow = 4;
// Map objects of type 4 are a melee enemy of this row standing on a cloud.
constexpr int kCloudType = 4;
constexpr int kCloudRow = 2;

// The row of the enemy table with this id; null for none.
const _EnemyParam* row(int id);
// Rows 0 and 2 swing a weapon; rows 1 and 3 shoot.
bool isMelee(int rowId);
// The rows a map object of this type may become (each with equal chance); empty for a type that makes
// no enemy.
std::vector<int> rowsForType(int type);

// The centre distances, hero left of the enemy, at which the hero's sword starts to reach the enemy and
// at which the enemy's own reach ends.
struct Reach {
    float sword = 0;
    float own = 0;
};
// A melee enemy reaches as far as its swing, a ranged one (whose shot does its reaching) only its body.
float ownRange(const _EnemyParam& row, bool melee);
Reach reachOf(const tern::Rect& enemyBody, float ownRange, const tern::Rect& heroSword,
              const tern::Rect& heroBody);
// The perfect window, relative to the enemy (its x range is negative: it lies left of the enemy): the
// row's perfect width, centred between the two reaches, so that a perfect hit is a well-timed one and
// never one taken from inside the enemy's reach.
tern::Rect perfectWindow(const Reach& reach, float perfectWidth, float attackHeight);
// The window of a row against a hero with these boxes.
tern::Rect perfectWindowOf(const _EnemyParam& row, const tern::Rect& heroSword, const tern::Rect& heroBody);

// The bar shows while the hero is between the two reaches; it is full at the sword's reach and empty at
// the enemy's own.
bool barShown(float distance, const Reach& reach);
int barPercent(float distance, const Reach& reach);

// Only a hero still in front of the enemy sets it off, whatever the boxes (in world coordinates) say.
bool triggers(float heroX, float enemyX, const tern::Rect& heroBody, const tern::Rect& rangeBox);
// A ranged enemy counts the hero's distance in whole reach lengths; it fires when that count is 0.
int reachLengths(float distance, float attackWidth);

}  // namespace enemymodel
