/*
 * Builds the run's figures, gauges and buttons as children of one layer and turns presses and
 * touches into calls on the hero. init creates the labels, buttons and mana gauge that later
 * methods use without a null check, so it has to run first; the health row, the words and the
 * role-skill icon may be absent and are tested. A touch on a screen half activates the same button
 * a press would, so both reach the hero through one handler. Dialogs, the top row and the sprint
 * offer are passed on to the members screens, infoBar and sprintOffer.
 */
#include "ui/run/HudLayer.h"

#include <algorithm>
#include <cstdio>

#include "data/GameConfig.h"
#include "data/ParamManager.h"
#include "data/ToolsUtil.h"
#include "data/UserDataManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/input/Touch.h"
#include "engine/sprites/ProgressTimer.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/text/LabelBMFont.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/actors/Player.h"
#include "platform/InventoryService.h"
#include "ui/widgets/ZoButton.h"
#include "ui/widgets/ZoMenuDown.h"

namespace {

constexpr float kButtonY = 80;
constexpr float kLeftButtonX = 80;
constexpr float kRightButtonX = 720;
constexpr float kScreenMiddle = 400;
constexpr float kScreenWidth = 800;
// The full gauge sits 84 points lower than the resting one, at 256 instead of 340, and takes
// kSkillNodeMove seconds to slide there.
const tern::Point kSkillNodeRest(55, 340);
const tern::Point kSkillNodeFull(55, 256);
constexpr float kSkillNodeMove = 0.5f;
constexpr float kGaugeRestScale = 0.7f;
const char* const kSkillGood = "itemid_good_skill_0";
const tern::Point kFingerOffset(-28, 28);
const char* const kNumberFont = "fonts/number2.fnt";
const char* const kWhiteFont = "fonts/arial_white.fnt";
constexpr int kHealthIcons = 6;
const tern::Point kBossBarAt(258, 26);
const tern::Point kRoleSkillAt(135, 340);
constexpr float kRoleSkillScale = 0.8f;
const tern::Color3B kSkillSpentTint(122, 122, 122);
const tern::Color3B kSkillReadyTint(255, 255, 255);

// Roles other than 1 and 2 get null, which leaves them without a role-skill icon.
const char* roleSkillFrame(int roleId) {
    if (roleId == 1) return "btn_skill_protect.png";
    if (roleId == 2) return "btn_skill_revive.png";
    return nullptr;
}

// A missing frame gives an empty sprite instead of null, so callers can place and add the result
// without a check.
tern::Sprite* frameSprite(const std::string& frame) {
    tern::Sprite* sprite = tern::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : tern::Sprite::create();
}

std::string numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof(text), format, n);
    return text;
}

tern::Armature* createWord(const std::string& name, const tern::Point& at, float speed) {
    tern::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "armature/" + name + ".pvr.ccz", "armature/" + name + ".plist", "armature/" + name + ".xml");
    tern::Armature* word = tern::Armature::create(name);
    if (!word) return nullptr;
    word->setAnchorPoint(tern::Point(0, 0));
    word->setPosition(at);
    word->setVisible(false);
    // The scale multiplies the playing speed: at 0.5 a movement lasts twice as long.
    word->getAnimation()->setSpeedScale(speed);
    return word;
}

void setScales(std::initializer_list<tern::Node*> nodes, float scale) {
    for (tern::Node* node : nodes) node->setScale(scale);
}

}  // namespace

HudLayer* HudLayer::nodeWithTheGame(GameScene* scene) {
    return tern::createObject<HudLayer>(scene);
}

bool HudLayer::init(GameScene* scene) {
    if (!tern::Layer::init()) return false;
    // The scene is stored before the build calls below, which read the role, its level and the
    // tutorial flag from it. jumpLeft is likewise read before buildMenuBar places the buttons by
    // it.
    gameScene = scene;
    screens.setScene(scene);
    jumpLeft = GameConfig::isJumpLeft();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setTag(kHudTag);
    buildInfoBar();
    buildMenuBar();
    buildWords();
    buildBossBar();
    return true;
}

// The boss shows its bar when it comes near and sets its health on it.
void HudLayer::buildBossBar() {
    bossHPBar = ZoHealthBar::nodeWithSprite(frameSprite("boss_hp_bg.png"), frameSprite("boss_hp.png"), 100,
                                            nullptr, frameSprite("icon_boss.png"));
    if (!bossHPBar) return;
    bossHPBar->setAnchorPoint(tern::Point(0, 0));
    bossHPBar->setPosition(kBossBarAt);
    bossHPBar->setVisible(false);
    addChild(bossHPBar, 1);
}

tern::LabelBMFont* HudLayer::addLabel(const std::string& font, const tern::Point& position) {
    tern::LabelBMFont* label = tern::LabelBMFont::create("0", font);
    label->setPosition(position);
    // Labels go at z 2, one above the panels and icons at z 1.
    addChild(label, 2);
    return label;
}

void HudLayer::buildInfoBar() {
    // Without a scene the role id falls back to 0.
    infoBar.build(this, gameScene ? gameScene->getRoleId() : 0);
    scoreLabel = addLabel(kNumberFont, tern::Point(315, 450));
    distLabel = addLabel(kNumberFont, tern::Point(496, 450));
    fightLabel = addLabel(kWhiteFont, tern::Point(160, 414));
    tern::Sprite* dartIcon = frameSprite("icon_dart.png");
    dartIcon->setPosition(641, 446);
    addChild(dartIcon, 1);
    dartLabel = addLabel(kWhiteFont, tern::Point(659, 446));
    dartLabel->setString("X0");
    dartLabel->setColor(tern::Color3B(255, 0, 0));
    // The left-middle anchor pins the start of the text, so going from X9 to X10 widens it to the
    // right, away from the dart icon.
    dartLabel->setAnchorPoint(tern::Point(0, 0.5f));
    buildHealthRow();
    buildRoleSkillIcon();
}

void HudLayer::buildHealthRow() {
    hpBar = ZoScaleBar::create("ui/gameui.pvr.ccz", "value_icon_hp_empty.png", "value_icon_hp.png",
                               "value_icon_hp_empty.png", kHealthIcons);
    // With hpBar left null, updateHP does nothing and getShownHP answers 0.
    if (!hpBar) {
        tern::log("HudLayer: the health row's art is missing; health is not shown");
        return;
    }
    // Usable and active counts both start at the role's hit points for its level, so the run opens
    // with none lost.
    int hp = gameScene ? ParamManager::getRoleHP(gameScene->getRoleId(), gameScene->getRoleLv()) : 0;
    hpBar->setUseableCount(hp);
    hpBar->setActiveCount(hp);
    hpBar->setZoScaleBarPosition(tern::Point(98, 437));
    hpBar->updateScaleBar();
    // Only the batch node joins the layer; the bar object itself is kept by the reference in
    // hpBar.
    addChild(hpBar->getBatchNode(), 1);
}

void HudLayer::buildRoleSkillIcon() {
    const char* frame = gameScene ? roleSkillFrame(gameScene->getRoleId()) : nullptr;
    if (!frame) return;
    roleSkillIcon = frameSprite(frame);
    roleSkillIcon->setPosition(kRoleSkillAt);
    roleSkillIcon->setScale(kRoleSkillScale);
    addChild(roleSkillIcon, 2);
}

void HudLayer::updateHP(int hp) {
    if (!hpBar) return;
    hpBar->setActiveCount(hp);
    hpBar->updateScaleBar();
}

int HudLayer::getShownHP() const {
    return hpBar ? hpBar->getActiveCount() : 0;
}

void HudLayer::showRoleSkillCD(int seconds) {
    roleSkillCD = seconds;
    // A spent skill returns before the label and the timer are made, so they exist only once a
    // cooldown has been shown.
    if (seconds == -1) {
        roleSkillState = kSkillSpent;
        if (roleSkillIcon) roleSkillIcon->setColor(kSkillSpentTint);
        return;
    }
    roleSkillState = kSkillCooling;
    if (!roleSkillCDLabel) {
        roleSkillCDLabel = addLabel(kNumberFont, kRoleSkillAt);
        roleSkillCDLabel->setString("");
        roleSkillCDLabel->setScale(kRoleSkillScale);
        // addLabel put the label at z 2. It moves to 4 to stay readable over the timer at 3, which
        // in turn covers the icon at 2.
        reorderChild(roleSkillCDLabel, 4);
    }
    if (!roleSkillCDTimer) {
        const char* frame = gameScene ? roleSkillFrame(gameScene->getRoleId()) : nullptr;
        roleSkillCDTimer = tern::ProgressTimer::create(frameSprite(frame ? frame : "btn_skill_protect.png"));
        roleSkillCDTimer->setType(tern::ProgressTimer::Type::Radial);
        roleSkillCDTimer->setPosition(kRoleSkillAt);
        roleSkillCDTimer->setScale(kRoleSkillScale);
        addChild(roleSkillCDTimer, 3);
    }
    roleSkillCDLabel->setVisible(true);
    roleSkillCDTimer->setVisible(true);
    // A new cooldown replaces one still running; otherwise both would reach skillCDEndCallback and
    // the hero would use the skill twice.
    roleSkillCDTimer->stopAllActions();
    float s = static_cast<float>(seconds);
    // Two actions run side by side on the timer: a sweep to 100 that ends in skillCDEndCallback,
    // and a one-second tick into updateRoleSkillCD. A cooldown of 3 ticks three times, showing 2,
    // 1 and 0, while the sweep takes the same 3 seconds. The repeat count is held at 0 or more,
    // because a negative number cast to unsigned would become a huge one.
    roleSkillCDTimer->runAction(tern::Spawn::create(
        tern::Sequence::create(tern::ProgressTo::create(s, 100),
                               tern::CallFunc::create(this, &HudLayer::skillCDEndCallback)),
        tern::Repeat::create(
            tern::Sequence::create(tern::DelayTime::create(1),
                                   tern::CallFunc::create(this, &HudLayer::updateRoleSkillCD)),
            static_cast<unsigned>(std::max(seconds, 0)))));
}

void HudLayer::updateRoleSkillCD() {
    // The count stops at 0, so the label can't show a negative number of seconds.
    roleSkillCD = std::max(roleSkillCD - 1, 0);
    roleSkillCDLabel->setString(numbered("%d", roleSkillCD));
}

void HudLayer::skillCDEndCallback() {
    roleSkillState = kSkillReady;
    roleSkillCDTimer->setVisible(false);
    roleSkillCDLabel->setVisible(false);
    if (roleSkillIcon) roleSkillIcon->setColor(kSkillReadyTint);
    // The hero is called last: if doRoleSkill starts another cooldown, the state and visibility it
    // sets are not overwritten here.
    Player* hero = Player::getInstance();
    if (hero) hero->doRoleSkill();
}

// The HUD's buttons show a press by scaling and keep one picture whatever their state, so the jump
// button's ceiling picture also shows while the finger holds it.
ZoButton* HudLayer::makeButton(const std::string& frame, void (HudLayer::*handler)(tern::Ref*)) {
    // The lambda calls the member handler on a plain this, so a button must not outlive the layer.
    return ZoButton::createWithImage(frameSprite(frame), "",
                                     [this, handler](tern::Ref* sender) { (this->*handler)(sender); });
}

void HudLayer::buildMenuBar() {
    btnAttack = makeButton("btn_attack.png", &HudLayer::menuOnAttackNormal);
    btnJump = makeButton("btn_jump.png", &HudLayer::menuOnJump);
    // With jumpLeft the jump button stands at x = 80 and attack at 720, otherwise the reverse.
    // onTouchBegan splits the screen by the same flag, so each button lies in its own half.
    btnAttack->setPosition(jumpLeft ? kRightButtonX : kLeftButtonX, kButtonY);
    btnJump->setPosition(jumpLeft ? kLeftButtonX : kRightButtonX, kButtonY);
    // In the tutorial both buttons start hidden, while the skill and pause buttons are built as
    // usual.
    if (gameScene && gameScene->getIsGuide()) {
        btnAttack->setVisible(false);
        btnJump->setVisible(false);
    }
    btnSprint = sprintOffer.build(this, gameScene);
    // These fire as the finger comes down, as the screen halves do.
    ZoMenuDown* buttons = ZoMenuDown::create(btnAttack, btnJump, btnSprint);
    // With the menu at the origin, the button positions are the layer's own coordinates, which
    // showFingerAnim relies on.
    buttons->setPosition(0, 0);
    addChild(buttons, 1);
    btnPause = makeButton("btn_pause.png", &HudLayer::menuOnPause);
    btnPause->setPosition(763, 446);
    tern::Menu* pauseMenu = tern::Menu::create(btnPause);
    pauseMenu->setPosition(0, 0);
    addChild(pauseMenu, 1);
    buildSkillNode();
}

void HudLayer::buildSkillNode() {
    // The gauge's parts share this parent so that one move slides them together. From back to
    // front they are the light at -1, the mana fill at 0, the frame at 1, the button at 2 and the
    // text at 3.
    skillNode = tern::Node::create();
    skillNode->setPosition(kSkillNodeRest);
    addChild(skillNode, 0);
    skillLight = frameSprite("skill_light.png");
    skillLight->setScale(kGaugeRestScale);
    skillLight->setVisible(false);
    skillNode->addChild(skillLight, -1);
    touchSkillText = frameSprite("text_touchskill.png");
    touchSkillText->setPosition(0, 80);
    touchSkillText->setVisible(false);
    // The bobbing between 80 and 60 starts once, while the text is still hidden; later methods
    // only switch its visibility.
    touchSkillText->runAction(tern::RepeatForever::create(tern::Sequence::create(
        tern::MoveTo::create(0.3f, tern::Point(0, 60)), tern::MoveTo::create(0.3f, tern::Point(0, 80)))));
    skillNode->addChild(touchSkillText, 3);
    mpTimer = tern::ProgressTimer::create(frameSprite("role_mp_3.png"));
    mpTimer->setPercentage(0);
    mpTimer->setScale(kGaugeRestScale);
    skillNode->addChild(mpTimer, 0);
    btnSkill = makeButton("role_mp_1.png", &HudLayer::menuOnSkill);
    // The button stays closed until showMpBarAnim or setGuideLocks opens it.
    btnSkill->setEnabled(false);
    btnSkill->setScale(kGaugeRestScale);
    tern::Menu* skillMenu = tern::Menu::create(btnSkill);
    skillMenu->setPosition(0, 0);
    skillNode->addChild(skillMenu, 2);
    mpFrame = frameSprite("role_mp_2.png");
    mpFrame->setScale(kGaugeRestScale);
    skillNode->addChild(mpFrame, 1);
}

void HudLayer::buildWords() {
    itemWord = createWord("xitieshi", tern::Point(589, 296), 0.5f);
    if (itemWord) {
        // The layer listens to both words, because onMovementEvent is what hides them after
        // playing.
        itemWord->getAnimation()->connectMovementEvent(this);
        addChild(itemWord, 0);
    }
    fireWord = createWord("liehuoranshao", tern::Point(236, 42), 0.7f);
    if (fireWord) {
        fireWord->getAnimation()->connectMovementEvent(this);
        addChild(fireWord, 0);
    }
}

tern::MenuItemSprite* HudLayer::getGuideButton(guidemodel::Button button) const {
    switch (button) {
        case guidemodel::Button::Attack:
            return btnAttack;
        case guidemodel::Button::Skill:
            return btnSkill;
        case guidemodel::Button::Jump:
            break;
    }
    // Jump leaves the switch by its break and lands here, so every path returns a button field.
    return btnJump;
}

guidemodel::Locks HudLayer::getGuideLocks() const {
    guidemodel::Locks locks;
    for (auto button : {guidemodel::Button::Jump, guidemodel::Button::Attack, guidemodel::Button::Skill}) {
        tern::MenuItemSprite* item = getGuideButton(button);
        // An absent button is recorded as closed.
        locks.set(button, item && item->isEnabled());
    }
    return locks;
}

void HudLayer::setGuideLocks(const guidemodel::Locks& locks) {
    // The loop covers the same three buttons as getGuideLocks, so locks read there can be written
    // back here; an absent button is skipped.
    for (auto button : {guidemodel::Button::Jump, guidemodel::Button::Attack, guidemodel::Button::Skill})
        if (tern::MenuItemSprite* item = getGuideButton(button)) item->setEnabled(locks.isOpen(button));
}

bool HudLayer::isGuide() const {
    return gameScene && gameScene->getIsGuide();
}

void HudLayer::updateDist(double points) {
    // Sixty points make one unit of shown distance and the fraction is dropped: 25600 points read
    // as 426.
    distLabel->setString(numbered("%d", static_cast<int>(points / 60)));
}

void HudLayer::updateFight(int fight) {
    fightLabel->setString(numbered("%d", fight));
}

void HudLayer::updateScore(int score) {
    scoreLabel->setString(numbered("%d", score));
}

void HudLayer::updateDartCount(int darts) {
    dartLabel->setString(numbered("X%d", darts));
}

void HudLayer::updateMP(int percent) {
    mpTimer->setPercentage(static_cast<float>(percent));
}

// In the tutorial the skill button is opened by the lesson, not by the mana.
void HudLayer::showMpBarAnim() {
    // The parts grow from 0.7 to 1 at once, while the holder slides to its full position over half
    // a second.
    setScales({skillLight, mpTimer, btnSkill, mpFrame}, 1.0f);
    if (!isGuide()) btnSkill->setEnabled(true);
    skillLight->setVisible(true);
    touchSkillText->setVisible(true);
    skillNode->stopAllActions();
    skillNode->runAction(tern::MoveTo::create(kSkillNodeMove, kSkillNodeFull));
    // The old pulse is stopped first, since a second one running beside it would double the
    // turning speed. Each 0.4-second round turns the light by 20 degrees and dips its scale to
    // 0.95 and back, so a full turn takes 18 rounds, or 7.2 seconds.
    skillLight->stopAllActions();
    skillLight->runAction(tern::RepeatForever::create(tern::Spawn::create(
        tern::RotateBy::create(0.4f, 20),
        tern::Sequence::create(tern::ScaleTo::create(0.2f, 0.95f), tern::ScaleTo::create(0.2f, 1.0f)))));
    mpFrame->stopAllActions();
    mpFrame->runAction(tern::RepeatForever::create(
        tern::Sequence::create(tern::ScaleTo::create(0.2f, 0.9f), tern::ScaleTo::create(0.2f, 1.0f))));
}

// The pulses stop as well, so that nothing scales the gauge away from its rest size.
void HudLayer::hideMpBarAnim() {
    skillLight->stopAllActions();
    mpFrame->stopAllActions();
    setScales({skillLight, mpTimer, btnSkill, mpFrame}, kGaugeRestScale);
    // The button closes in the tutorial too, although showMpBarAnim leaves opening it there to the
    // lesson.
    btnSkill->setEnabled(false);
    skillLight->setVisible(false);
    // A slide still under way is dropped, and the gauge returns from wherever it has got to.
    skillNode->stopAllActions();
    skillNode->runAction(tern::MoveTo::create(kSkillNodeMove, kSkillNodeRest));
}

void HudLayer::showWordAni(int kind) {
    // An unknown kind is ignored, and if either armature is missing no word plays, not even the
    // one that exists.
    if (kind < kWordSkill || kind > kWordInvincible || !fireWord || !itemWord) return;
    bool fire = kind == kWordSkill;
    // Showing one word hides the other, so a new announcement replaces the last one.
    fireWord->setVisible(fire);
    itemWord->setVisible(!fire);
    if (fire) {
        fireWord->getAnimation()->playByIndex(0);
    } else {
        // Item movements are numbered from 0 but item kinds from 1: kWordSprint is 3 and plays
        // movement 2.
        itemWord->getAnimation()->playByIndex(kind - 1);
    }
}

void HudLayer::onMovementEvent(tern::Armature* armature, tern::MovementEventType type, const std::string&) {
    // Both words report here, and whichever has finished is hidden, whatever its movement is
    // called. It stays a child for showWordAni to play again.
    if (type == tern::MovementEventType::COMPLETE) armature->setVisible(false);
}

void HudLayer::showDistProg() {
    distProgVisible_ = true;
    // The total is cleared on showing and on hiding, so distance from one cycle can't leak into
    // the next.
    distTotal = 0;
    infoBar.showDistProg(true);
}

void HudLayer::hideDistProg() {
    distProgVisible_ = false;
    distTotal = 0;
    infoBar.showDistProg(false);
}

void HudLayer::addDistProg(float dx) {
    // Distance covered while the bar is hidden is not counted.
    if (!distProgVisible_) return;
    distTotal += dx;
    infoBar.setDistProgPercent(getDistProgPercent());
}

int HudLayer::getDistProgPercent() const {
    // One percent is 256 points and the fraction is dropped: 6399 points give 24 and 6400 give 25.
    return static_cast<int>(distTotal / kDistProgLength * 100);
}

void HudLayer::resetRoleSkill() {
    // This returns the state and the tint to ready without calling the hero, unlike the end of a
    // cooldown.
    roleSkillState = kSkillReady;
    if (roleSkillIcon) roleSkillIcon->setColor(kSkillReadyTint);
}

void HudLayer::pauseRoleSkill() {
    // The sweep, the tick and the end callback are all actions of this one timer, so pausing it
    // freezes the whole cooldown. The mana drain started by menuOnSkill runs on mpTimer and is
    // paused with it.
    if (roleSkillCDTimer) roleSkillCDTimer->pauseSchedulerAndActions();
    mpTimer->pauseSchedulerAndActions();
}

void HudLayer::resumeRoleSkill() {
    if (roleSkillCDTimer) roleSkillCDTimer->resumeSchedulerAndActions();
    mpTimer->resumeSchedulerAndActions();
}

void HudLayer::setJumpBtnDisplay(int state) {
    // The picture is changed only when the state differs, so repeated calls with the same state
    // cost nothing. State 1 selects the alternative picture and any other value the normal one.
    if (state != jumpBtnDisplay)
        btnJump->setImage(state == 1 ? "btn_jump_down.png" : "btn_jump.png", false, tern::Size());
    jumpBtnDisplay = state;
}

void HudLayer::showFingerAnim(int target) {
    if (!guideFinger) {
        guideFinger = frameSprite("finger.png");
        // The anchor is the picture's top-left corner, so that corner stays put while the finger
        // pulses.
        guideFinger->setAnchorPoint(tern::Point(0, 1));
        addChild(guideFinger, 3);
    }
    guideFinger->setVisible(true);
    guideFinger->stopAllActions();
    guideFinger->runAction(tern::RepeatForever::create(
        tern::Sequence::create(tern::ScaleTo::create(0.3f, 1.14f), tern::ScaleTo::create(0.5f, 1.0f))));
    // Targets 1, 2 and 3 are jump, attack and skill. The skill is located by its holder, because
    // the button's own position is relative to that holder. For any other target the finger pulses
    // where it already is.
    tern::Node* anchor = target == 1   ? static_cast<tern::Node*>(btnJump)
                         : target == 2 ? static_cast<tern::Node*>(btnAttack)
                         : target == 3 ? skillNode
                                       : nullptr;
    // A button at (80, 80) puts the finger's corner at (52, 108). The position is read once, so
    // the finger does not follow a holder that is still sliding.
    if (anchor) guideFinger->setPosition(anchor->getPosition() + kFingerOffset);
}

void HudLayer::hideFingerAnim() {
    if (!guideFinger) return;
    guideFinger->stopAllActions();
    guideFinger->setVisible(false);
}

void HudLayer::showGuideTextInfo(int n) {
    // Each instruction has its own picture, so the old sprite is replaced. hideGuideText only
    // makes it invisible, which leaves it a child until this line removes it.
    if (guideText) guideText->removeFromParent();
    guideText = frameSprite(numbered("text_guide_%d.png", n));
    guideText->setPosition(400, 80);
    addChild(guideText, 4);
}

void HudLayer::hideGuideText() {
    if (guideText) guideText->setVisible(false);
}

// Each warning blinks four times over two seconds and goes.
void HudLayer::showTips(int kind) {
    static const char* const frames[] = {"boss_come.png", "boss_leave.png", "reward_come.png"};
    static const tern::Point places[] = {tern::Point(251, 24), tern::Point(251, 24), tern::Point(510, 228)};
    // The check keeps the index inside both tables, which have three entries each and must stay in
    // step.
    if (kind < 0 || kind > 2) return;
    tern::Sprite* tip = frameSprite(frames[kind]);
    tip->setAnchorPoint(tern::Point(0, 0));
    tip->setPosition(places[kind]);
    addChild(tip, 4);
    // No field keeps the warning; it takes itself off the layer after blinking, so several can be
    // up at once.
    tip->runAction(tern::Sequence::create(tern::Blink::create(2.0f, 4), tern::RemoveSelf::create()));
}

void HudLayer::popReliveDialog() {
    screens.popReliveDialog();
}

void HudLayer::menuOnReliveCancel() {
    screens.menuOnReliveCancel();
}

void HudLayer::popGuideFinishDialog() {
    screens.popGuideFinishDialog();
}

void HudLayer::menuOnPause(tern::Ref*) {
    screens.menuOnPause();
}

void HudLayer::menuOnJump(tern::Ref*) {
    if (!gameScene) return;
    GameLayer* game = gameScene->getGameLayer();
    // In the tutorial the guide is told first, and the hero jumps after that.
    if (game && gameScene->getIsGuide()) game->stopGuideByIndex(-1);
    if (Player* hero = Player::getInstance()) hero->onJumpEvent();
}

void HudLayer::menuOnAttackNormal(tern::Ref*) {
    if (!gameScene) return;
    GameLayer* game = gameScene->getGameLayer();
    if (game && gameScene->getIsGuide()) game->stopGuideByIndex(-1);
    if (Player* hero = Player::getInstance()) hero->onAttackEvent();
}

// The hero's automatic attack runs for the skill's time at its upgrade level; the gauge drains with it.
void HudLayer::menuOnSkill(tern::Ref*) {
    GameLayer* game = gameScene ? gameScene->getGameLayer() : nullptr;
    if (game && isGuide()) game->stopGuideByIndex(-1);
    showWordAni(kWordSkill);
    // The skill can't be pressed again while the gauge drains; the next showMpBarAnim opens it
    // outside the tutorial.
    btnSkill->setEnabled(false);
    skillLight->stopAllActions();
    skillLight->setVisible(false);
    touchSkillText->setVisible(false);
    mpFrame->stopAllActions();
    // The balance held of this good serves as the skill's upgrade level.
    int level = InventoryService::getInstance()->getItemBalance(kSkillGood);
    float seconds = ParamManager::getSkillTime(level);
    // An earlier drain is stopped so that only one action writes the gauge, which then runs from
    // 100 to 0 whatever it showed before.
    mpTimer->stopAllActions();
    mpTimer->runAction(tern::ProgressFromTo::create(seconds, 100, 0));
    if (Player* hero = Player::getInstance()) hero->startAutoAttEnemy();
}

// The jump half of the screen is the jump button, the other half the attack button; x = 400 attacks.
bool HudLayer::onTouchBegan(tern::Touch* touch) {
    // Tutorial touches are claimed but trigger nothing, so there only the buttons themselves act.
    if (gameScene && gameScene->getIsGuide()) return true;
    float x = touch->getLocation().x;
    // Both bounds are exclusive, so a touch exactly on the outer edge, x = 0 or x = 800, attacks
    // as well.
    bool jump = jumpLeft ? (x > 0 && x < kScreenMiddle) : (x > kScreenMiddle && x < kScreenWidth);
    ZoButton* button = jump ? btnJump : btnAttack;
    // selected leaves the button looking pressed until onTouchEnded releases it, while activate
    // fires its handler at once.
    button->selected();
    button->activate();
    return true;
}

void HudLayer::onTouchEnded(tern::Touch*) {
    if (gameScene && gameScene->getIsGuide()) return;
    // The finger may have slid to the other half before lifting, so both buttons are checked
    // instead of going by where the touch ended.
    if (btnAttack->isSelected()) btnAttack->unselected();
    if (btnJump->isSelected()) btnJump->unselected();
}

void HudLayer::describe(tern::NodeDescription& description) const {
    tern::Layer::describe(description);
    description.kind = "HudLayer";
}
