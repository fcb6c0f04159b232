#pragma once
// What the hero's projectiles share (darts and automatic-attack shots): they live in the run's list of
// the hero's projectiles, and an enemy they strike is the hero's general hit, scored as a general kill
// unless it is the boss, whose health only projectiles lower.

#include "game/actors/BulletBase.h"
#include "game/model/AttackModel.h"

class HeroBullet : public BulletBase {
public:
    void doHitRole(RoleBase* role) override;

protected:
    // How a kill by this projectile is counted.
    virtual attackmodel::KillMeans killMeans() const = 0;
    tern::Array* getOwnList() const override;
};
