#pragma once
// What one player's week can honestly reach, by the game's own rules: which heroes and levels exist,
// the highest score a run of a given length can settle, and the most diamonds the game's purchases can
// spend in a given time. The ranking server refuses reports beyond these; each bound is generous
// (it assumes the densest world and the best bonuses at once), never tighter than honest play.

namespace rankbounds {

bool isHero(int roleid);
// A hero's levels run from 1 to its maximum.
bool isLevelOf(int roleid, int level);

// The fastest the world passes under the hero, in points per second: the sprint, the run at its top
// speed, or the reward map's scenery, whichever is fastest.
double topSpeed();
// The highest score that `seconds` of play can settle: the distance at top speed, every enemy met
// killed perfectly (enemies stand at least a body apart), every boss of the cycle killed, every
// pickup a chunk's item pool can hold taken, all at the best multiplier and score bonus.
double maxScore(double seconds);
// The most diamonds the game's purchases spend in `seconds`: one purchase a frame (one purchase
// dialog at a time), each at the dearest diamond price of the heroes, their levels and the skill.
double maxDiamondsSpent(double seconds);

}  // namespace rankbounds
