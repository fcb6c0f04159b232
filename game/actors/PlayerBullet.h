#pragma once
// The hero's dart: a spinning blade thrown to the right, faster than the hero runs, that strikes the
// latest enemy of the run it touches.

#include "game/actors/BulletBase.h"

class PlayerBullet : public BulletBase {
public:
    // Points per second on top of the hero's own step when thrown.
    static constexpr float kBaseSpeed = 1000;

    static PlayerBullet* nodeWithTheGame(GameLayer* layer);
    bool initWithTheGame(GameLayer* layer) override;
    void describe(tern::NodeDescription& description) const override;

protected:
    tern::Array* getOwnList() const override;
};
