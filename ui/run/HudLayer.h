#pragma once
// The run's head-up display and input surface: score, distance, darts and fight value, the jump,
// attack, skill and pause buttons, the mana gauge that offers the automatic attack when full, the
// words that announce a skill or a pickup, the tutorial's pointing finger and instruction text, and the
// way out of a run when the hero has died. Touches on the two halves of the screen jump and attack.

#include <string>

#include "engine/armature/ArmatureReceivers.h"
#include "engine/scene/Layer.h"
#include "game/model/GuideModel.h"
#include "ui/run/HudInfoBar.h"
#include "ui/run/HudScreens.h"
#include "ui/run/HudSprintOffer.h"
#include "ui/widgets/ZoButton.h"
#include "ui/widgets/ZoHealthBar.h"
#include "ui/widgets/ZoScaleBar.h"

namespace tern {
class Armature;
class LabelBMFont;
class MenuItem;
class MenuItemSprite;
class ProgressTimer;
class Sprite;
}  // namespace tern
class GameScene;
class ZoHealthBar;

class HudLayer : public tern::Layer, public tern::ArmatureMovementReceiver {
public:
    static constexpr int kHudTag = 2;
    // Word kinds of showWordAni: the skill's fire word, then the magnet, shield, sprint and
    // invincibility pickups.
    enum WordKind { kWordSkill = 0, kWordMagnet = 1, kWordShield = 2, kWordSprint = 3, kWordInvincible = 4 };
    // Points of running that fill the distance-to-boss bar.
    static constexpr float kDistProgLength = 25600;

    static HudLayer* nodeWithTheGame(GameScene* scene);
    using tern::Layer::init;
    virtual bool init(GameScene* scene);

    void updateDist(double points);
    void updateFight(int fight);
    void updateScore(int score);
    void updateDartCount(int darts);
    // The mana gauge's fill, in percent.
    void updateMP(int percent);
    // Full mana: the gauge grows, pulses and offers the automatic attack.
    void showMpBarAnim();
    // Mana used up: the gauge shrinks back to rest and the offer ends.
    void hideMpBarAnim();
    void showWordAni(int kind);
    void showDistProg();
    void hideDistProg();
    void addDistProg(float dx);
    bool isDistProgVisible() const { return distProgVisible_; }
    // The bar's fill, in whole percent.
    int getDistProgPercent() const;
    ZoHealthBar* getDistProg() const { return infoBar.getDistProg(); }
    tern::LabelBMFont* getDistLabel() const { return distLabel; }

    // The health row shows hp hearts filled.
    void updateHP(int hp);
    int getShownHP() const;
    // Role-skill states: the skill cools down, has been spent, or is ready.
    enum RoleSkillState { kSkillCooling = 0, kSkillSpent = 1, kSkillReady = 2 };
    int getRoleSkillState() const { return roleSkillState; }
    int getRoleSkillCD() const { return roleSkillCD; }
    // The seconds left shown on the role-skill icon while it cools down; null before the first cooldown.
    const tern::LabelBMFont* getRoleSkillCDLabel() const { return roleSkillCDLabel; }
    // -1 marks the skill spent; otherwise it cools down for that many seconds, counting them down on
    // the icon, and when ready the hero uses it again.
    void showRoleSkillCD(int seconds);
    void resetRoleSkill();
    virtual void pauseRoleSkill();
    virtual void resumeRoleSkill();
    void setJumpBtnDisplay(int state);
    int getJumpBtnDisplay() const { return jumpBtnDisplay; }

    ZoButton* getBtnJump() const { return btnJump; }
    ZoButton* getBtnAttack() const { return btnAttack; }
    ZoButton* getBtnSkill() const { return btnSkill; }
    ZoButton* getBtnPause() const { return btnPause; }
    // The button a tutorial lesson opens, and whether each of them can be pressed, read and set as one.
    tern::MenuItemSprite* getGuideButton(guidemodel::Button button) const;
    guidemodel::Locks getGuideLocks() const;
    void setGuideLocks(const guidemodel::Locks& locks);
    tern::Node* getSkillNode() const { return skillNode; }
    // The boss's health; hidden until a boss comes near.
    ZoHealthBar* getBossHPBar() const { return bossHPBar; }
    tern::Sprite* getGuideFinger() const { return guideFinger; }
    tern::Sprite* getGuideText() const { return guideText; }

    virtual void showFingerAnim(int target);
    virtual void hideFingerAnim();
    virtual void showGuideTextInfo(int n);
    virtual void hideGuideText();
    void showTips(int kind);

    // The way on after a death: the revive offer the first time, the result screen otherwise.
    virtual void popReliveDialog();
    // The revive was bought: the hero comes back after a countdown.
    void menuOnReliveConfirm() { screens.menuOnReliveConfirm(); }
    virtual void menuOnReliveCancel();
    virtual void popGuideFinishDialog();
    // The pause menu's continue: the run resumes after a countdown.
    void startResumeCountDown() { screens.startResumeCountDown(); }
    void menuOnPause(tern::Ref* sender);
    void keyBackClicked() override { screens.keyBackClicked(); }
    bool isSprintOffered() const { return sprintOffer.isShown(); }
    tern::MenuItem* getBtnSprint() const { return btnSprint; }

    void menuOnJump(tern::Ref* sender);
    void menuOnAttackNormal(tern::Ref* sender);
    // Starts the automatic attack: the gauge drains over the skill's time.
    void menuOnSkill(tern::Ref* sender);

    tern::LabelBMFont* getScoreLabel() const { return scoreLabel; }
    tern::LabelBMFont* getDartLabel() const { return dartLabel; }
    tern::ProgressTimer* getMpTimer() const { return mpTimer; }
    tern::Sprite* getMpFrame() const { return mpFrame; }
    tern::Sprite* getSkillLight() const { return skillLight; }
    tern::Sprite* getTouchSkillText() const { return touchSkillText; }
    tern::Armature* getFireWord() const { return fireWord; }
    tern::Armature* getItemWord() const { return itemWord; }

    // The words hide again once they have played.
    void onMovementEvent(tern::Armature* armature, tern::MovementEventType type,
                         const std::string& movementID) override;

    bool onTouchBegan(tern::Touch* touch) override;
    void onTouchEnded(tern::Touch* touch) override;
    void onTouchCancelled(tern::Touch* touch) override { onTouchEnded(touch); }

    void describe(tern::NodeDescription& description) const override;

private:
    void buildInfoBar();
    void buildMenuBar();
    void buildSkillNode();
    void buildHealthRow();
    void buildRoleSkillIcon();
    void updateRoleSkillCD();
    void skillCDEndCallback();
    void buildWords();
    void buildBossBar();
    bool isGuide() const;
    ZoButton* makeButton(const std::string& frame, void (HudLayer::*handler)(tern::Ref*));
    tern::LabelBMFont* addLabel(const std::string& font, const tern::Point& position);

    GameScene* gameScene = nullptr;
    bool jumpLeft = true;
    ZoButton* btnJump = nullptr;
    ZoButton* btnAttack = nullptr;
    ZoButton* btnSkill = nullptr;
    ZoButton* btnPause = nullptr;
    tern::MenuItem* btnSprint = nullptr;
    tern::LabelBMFont* scoreLabel = nullptr;
    tern::LabelBMFont* distLabel = nullptr;
    tern::LabelBMFont* fightLabel = nullptr;
    tern::LabelBMFont* dartLabel = nullptr;
    float distTotal = 0;
    bool distProgVisible_ = false;
    tern::Node* skillNode = nullptr;
    tern::ProgressTimer* mpTimer = nullptr;
    tern::Sprite* mpFrame = nullptr;
    tern::Sprite* skillLight = nullptr;
    tern::Sprite* touchSkillText = nullptr;
    tern::Armature* fireWord = nullptr;
    tern::Armature* itemWord = nullptr;
    tern::RefPtr<ZoScaleBar> hpBar;
    ZoHealthBar* bossHPBar = nullptr;
    tern::Sprite* roleSkillIcon = nullptr;
    tern::ProgressTimer* roleSkillCDTimer = nullptr;
    tern::LabelBMFont* roleSkillCDLabel = nullptr;
    int roleSkillCD = 0;
    int roleSkillState = kSkillReady;
    tern::Sprite* guideFinger = nullptr;
    tern::Sprite* guideText = nullptr;
    int jumpBtnDisplay = 0;
    HudInfoBar infoBar;
    HudScreens screens{*this};
    HudSprintOffer sprintOffer;
};
