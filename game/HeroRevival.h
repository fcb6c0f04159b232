#pragma once
// The hero's death and revival within a run: a death pauses the world and offers the one revival a
// run allows; a second death ends the run. A revival brings the hero back with its skill reset.

#include <string>

class GameLayer;

class HeroRevival {
public:
    explicit HeroRevival(GameLayer& layer) : layer_(layer) {}

    void onHeroDead();
    void revive();
    int getReviveTimes() const { return reviveTimes_; }
    void setReviveTimes(int times) { reviveTimes_ = times; }

    // The 500-metre band of a distance in points, as sent with the "dead_pos" event: "1500-2000".
    static std::string deadPosBand(double heroX);

private:
    GameLayer& layer_;
    int reviveTimes_ = 0;
};
