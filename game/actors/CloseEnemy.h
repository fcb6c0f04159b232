#pragma once
// A melee enemy: it swings when the hero walks into the zone in front of it, and its swing reaches the
// hero only between the two key frames of the swing that open and close it.

#include "game/actors/EnemyBase.h"

class CloseEnemy : public EnemyBase {
public:
    static constexpr const char* kSwingStart = "atk-start";
    static constexpr const char* kSwingEnd = "atk-end";

    // Null when the row or its armature is missing.
    static CloseEnemy* nodeWithTheGame(GameLayer* layer, const _EnemyParam* row);
    bool initWithTheGame(GameLayer* layer, const _EnemyParam* row) override;

    void doAttack() override;
    void onFrameEvent(tern::Bone* bone, const std::string& eventName) override;
    bool isAttWithPlayer() override;

    bool getIsAttActive() const { return isAttActive; }

    void describe(tern::NodeDescription& description) const override;

private:
    bool isAttActive = false;
};
