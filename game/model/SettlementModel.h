#pragma once
// How a run's end turns into its figures, as plain rules over plain values: the distance in metres,
// the score with the hero's and the random bonus's score bonus, and the gold. The result screen settles
// every run by these; the ranking server bounds the scores it is sent by the same rules.

namespace settlementmodel {

// 60 points of world are a metre, and each metre run is worth 10 points of score.
constexpr double kPointsPerMetre = 60;
constexpr int kScorePerMetre = 10;
// A run pays one gold for each 200 points of its base.
constexpr int kBasePerGold = 200;

// The score and gold bonuses of the random bonus drawn for the run, in percent.
int randomScoreBonus(int randomId);
int randomGoldBonus(int randomId);
// The best score bonus any random bonus gives.
int bestRandomScoreBonus();

// Whole metres of a run that ended at absolute x.
int distanceOf(double heroX);
// The run's base: its distance and what the hero scored.
int baseOf(int distance, int totalScore);
// A value raised by a bonus in percent (truncated).
int withBonus(int value, int bonusPercent);

}  // namespace settlementmodel
