#pragma once
// What the run's world tells the run's screen, and the little it reads back: the distance, score and
// dart counts, the distance-to-boss bar and the tips, the boss's health bar, the hero's skill state,
// the words that announce a pickup, the tutorial's markers (finger, text, button locks) and the way on
// after a death or at the tutorial's end. The run's HUD implements it; the world knows the HUD only
// through it, so it can be stepped with any screen, or none.

#include "game/model/GuideModel.h"

namespace tern {
class MenuItemSprite;
class Node;
}  // namespace tern
class ZoButton;
class ZoHealthBar;

class RunView {
public:
    // Role-skill states: the skill cools down, has been spent, or is ready.
    enum RoleSkillState { kSkillCooling = 0, kSkillSpent = 1, kSkillReady = 2 };

    virtual ~RunView() = default;

    virtual void updateDist(double points) = 0;
    virtual void updateScore(int score) = 0;
    virtual void updateDartCount(int darts) = 0;
    virtual void updateFight(int fight) = 0;
    // The health row shows hp hearts filled.
    virtual void updateHP(int hp) = 0;
    // The mana gauge's fill, in percent; full, it offers the automatic attack, used up, it rests.
    virtual void updateMP(int percent) = 0;
    virtual void showMpBarAnim() = 0;
    virtual void hideMpBarAnim() = 0;
    virtual void setJumpBtnDisplay(int state) = 0;
    virtual void showWordAni(int kind) = 0;
    virtual void showDistProg() = 0;
    virtual void hideDistProg() = 0;
    virtual void addDistProg(float dx) = 0;
    virtual void showTips(int kind) = 0;
    // The boss's health; hidden until a boss comes near.
    virtual ZoHealthBar* getBossHPBar() const = 0;
    // Where a pickup flies to on the screen: the skill gauge.
    virtual tern::Node* getSkillNode() const = 0;

    virtual int getRoleSkillState() const = 0;
    // -1 marks the skill spent; otherwise it cools down for that many seconds.
    virtual void showRoleSkillCD(int seconds) = 0;
    virtual void resetRoleSkill() = 0;
    virtual void pauseRoleSkill() = 0;
    virtual void resumeRoleSkill() = 0;

    virtual ZoButton* getBtnPause() const = 0;
    virtual tern::MenuItemSprite* getGuideButton(guidemodel::Button button) const = 0;
    virtual guidemodel::Locks getGuideLocks() const = 0;
    virtual void setGuideLocks(const guidemodel::Locks& locks) = 0;
    virtual void showFingerAnim(int target) = 0;
    virtual void hideFingerAnim() = 0;
    virtual void showGuideTextInfo(int n) = 0;
    virtual void hideGuideText() = 0;

    // The way on after a death: the revive offer the first time, the result screen otherwise.
    virtual void popReliveDialog() = 0;
    virtual void menuOnReliveCancel() = 0;
    virtual void popGuideFinishDialog() = 0;
};
