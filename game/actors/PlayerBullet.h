#pragma once
// The hero's dart: a spinning blade thrown to the right, faster than the hero runs, that strikes the
// latest enemy of the run it touches.

#include "game/actors/HeroBullet.h"

class PlayerBullet : public HeroBullet {
public:
    // Points per second on top of the hero's own step when thrown.
    static constexpr float kBaseSpeed = 1000;

    static PlayerBullet* nodeWithTheGame(GameLayer* layer);
    bool initWithTheGame(GameLayer* layer) override;
    void describe(tern::NodeDescription& description) const override;

protected:
    attackmodel::KillMeans killMeans() const override { return attackmodel::KillMeans::Dart; }
};
