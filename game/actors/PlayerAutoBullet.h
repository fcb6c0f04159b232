#pragma once
// A shot of the hero's automatic attack: a glowing ball flying to the right like a dart, steered up or
// down towards its target's height by whoever fires it.

#include "game/actors/HeroBullet.h"

class PlayerAutoBullet : public HeroBullet {
public:
    static constexpr float kBaseSpeed = 1000;
    static constexpr int kFrameCount = 6;

    static PlayerAutoBullet* nodeWithTheGame(GameLayer* layer);
    bool initWithTheGame(GameLayer* layer) override;

    // Moves the shot by dy, evenly over that many seconds, while it flies on at its own speed.
    void steerBy(float dy, float seconds);
    void describe(tern::NodeDescription& description) const override;

protected:
    attackmodel::KillMeans killMeans() const override { return attackmodel::KillMeans::Auto; }
};
