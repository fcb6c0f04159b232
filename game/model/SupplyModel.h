#pragma once
// What a boss fight asks of the hero's supply, as plain values: the boss's health, the hero's fight
// value, how many dart hits bring a boss down and how many darts a run of pickups hands out. The run's
// balance table reads the same rules; the level validator uses them to prove the arena chunks carry
// enough.

namespace supplymodel {

// A boss comes at the end of every cycle of this many chunks.
constexpr int kBossCycle = 29;
// The boss flees once it has travelled this far from where it entered.
constexpr float kBossEscapeDistance = 9630;

// Health of the n-th boss of a run (n from 1): 20000 grown by 1.3 n times, truncated at every step.
int bossHP(int n);
// The fight value of a hero of a level, the damage of each of its darts.
int roleFight(int level);
// Dart hits of that fight value that kill a boss of that health.
int hitsToKill(int health, int fight);

}  // namespace supplymodel
