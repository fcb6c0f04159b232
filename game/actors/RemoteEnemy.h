#pragma once
// A ranged enemy: it fires one shot when the hero comes within its reach, and fires again only when the
// whole number of reach lengths between it and the hero changes after that attack.

#include "game/actors/EnemyBase.h"

class RemoteEnemy : public EnemyBase {
public:
    // The count before the hero was ever seen in front.
    static constexpr int kUnseen = 999;

    // Null when the row or its armature is missing.
    static RemoteEnemy* nodeWithTheGame(GameLayer* layer, const _EnemyParam* row);
    bool initWithTheGame(GameLayer* layer, const _EnemyParam* row) override;

    void doAttack() override;
    bool isEnterAttRange() override;
    bool isAttWithPlayer() override { return false; }
    void updateCD(float dt) override;
    bool isCDOver() override;

    virtual float getXDistToPlayer() const { return xDistToPlayer; }
    virtual void setXDistToPlayer(float distance) { xDistToPlayer = distance; }
    virtual int getOldTimes() const { return oldTimes; }
    virtual void setOldTimes(int times) { oldTimes = times; }
    virtual int getCurTimes() const { return curTimes; }
    virtual void setCurTimes(int times) { curTimes = times; }

    void describe(tern::NodeDescription& description) const override;

private:
    float xDistToPlayer = 0;
    int oldTimes = kUnseen;
    int curTimes = kUnseen;
};
