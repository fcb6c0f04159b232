#pragma once
// A shot of a ranged enemy or of the boss, flying left at the hero. The hero's projectiles and sword can
// destroy it, which breaks it with a burst and a sound.

#include "game/actors/BulletBase.h"

class EnemyBullet : public BulletBase {
public:
    static constexpr float kSpeed = 300;

    // Only the enemies that shoot have a shot: ids 1 and 3 and the boss (4); null for any other id.
    static EnemyBullet* nodeWithTheGame(GameLayer* layer, int enemyId);
    using BulletBase::initWithTheGame;
    virtual bool initWithTheGame(GameLayer* layer, int id);

    void doHitBullet(BulletBase* other) override;

    int getEnemyId() const { return enemyId; }
    void setEnemyId(int id) { enemyId = id; }

    void describe(tern::NodeDescription& description) const override;

protected:
    tern::Array* getOwnList() const override;

private:
    tern::Sprite* createPicture() const;
    void showBreak();

    int enemyId = 0;
};
