#pragma once
// A shot of the hero's automatic attack: a glowing ball flying to the right like a dart, steered up or
// down towards its target by whoever fires it.

#include "game/actors/BulletBase.h"

class PlayerAutoBullet : public BulletBase {
public:
    static constexpr float kBaseSpeed = 1000;
    static constexpr int kFrameCount = 6;

    static PlayerAutoBullet* nodeWithTheGame(GameLayer* layer);
    bool initWithTheGame(GameLayer* layer) override;
    void describe(tern::NodeDescription& description) const override;

protected:
    tern::Array* getOwnList() const override;
};
