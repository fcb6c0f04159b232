#include "ui/screens/SettingScene.h"

#include "data/GameConfig.h"
#include "data/GameUtils.h"
#include "data/ResMgr.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/input/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "ui/widgets/DialogParts.h"
#include "ui/widgets/ZoButton.h"

namespace {

const tern::Size kSwitchSize(179, 41);
const char* const kSwitchOn = "draw_btn_1.png";
const char* const kSwitchOff = "draw_btn_3.png";
constexpr float kCentreX = 400;
constexpr float kMusicY = 274;
constexpr float kEffectY = 216;
constexpr float kJumpY = 158;

}  // namespace

tern::Scene* SettingScene::scene() {
    SettingScene* layer = create();
    tern::Scene* scene = layer ? tern::Scene::create() : nullptr;
    if (scene) scene->addChild(layer);
    return scene;
}

bool SettingScene::init() {
    if (!tern::Layer::init()) return false;
    setKeypadEnabled(true);
    buildFrame();
    musicButton_ = addSwitch(&SettingScene::menuOnMusicSwitch, kMusicY, "music_on.png");
    effectButton_ = addSwitch(&SettingScene::menuOnEffectSwitch, kEffectY, "effect_on.png");
    jumpButton_ = addSwitch(&SettingScene::menuOnJumpSwitch, kJumpY, "jump_left.png");
    updateButtons();
    return true;
}

void SettingScene::buildFrame() {
    if (tern::Sprite* background = tern::Sprite::create("bg_ui.jpg")) {
        background->setPosition(kCentreX, 240);
        addChild(background);
    }
    const tern::Point bottomLeft(0, 0);
    DialogParts::addPanel(this, "draw_bg_2.png", tern::Size(415, 230), tern::Point(193, 98), 0, bottomLeft);
    DialogParts::addPanel(this, "draw_title_bg.png", tern::Size(416, 49), tern::Point(193, 319), 0,
                          bottomLeft);
    DialogParts::addPicture(this, "title_setting.png", tern::Point(kCentreX, 340), 0);
    tern::LabelTTF* service =
        tern::LabelTTF::create(ResMgr::getInstance()->getString("customer_service"), "Marker Felt", 14);
    service->setColor(tern::Color3B(67, 31, 0));
    service->setPosition(kCentreX, 118);
    addChild(service);
    menu_ = tern::Menu::create();
    menu_->setPosition(0, 0);
    addChild(menu_, 1);
    ZoButton* back =
        ZoButton::create("btn_ui_back.png", [this](tern::Ref* sender) { menuBackCallback(sender); });
    if (!back) return;
    back->setPosition(50, 445);
    menu_->addChild(back);
}

// updateButtons then shows the switch's state by its picture and caption.
ZoButton* SettingScene::addSwitch(void (SettingScene::*handler)(tern::Ref*), float y, const char* caption) {
    ZoButton* button = GameUtils::createNormalBtn(
        kSwitchOn, [this, handler](tern::Ref* sender) { (this->*handler)(sender); }, true, kSwitchSize,
        caption);
    if (!button) return nullptr;
    button->setPosition(kCentreX, y);
    menu_->addChild(button);
    return button;
}

void SettingScene::updateButtons() {
    if (musicButton_) {
        bool on = GameConfig::isMusicOn();
        musicButton_->setImage(on ? kSwitchOn : kSwitchOff, true, kSwitchSize);
        musicButton_->setTextImage(on ? "music_on.png" : "music_off.png");
    }
    if (effectButton_) {
        bool on = GameConfig::isEffectOn();
        effectButton_->setImage(on ? kSwitchOn : kSwitchOff, true, kSwitchSize);
        effectButton_->setTextImage(on ? "effect_on.png" : "effect_off.png");
    }
    // The jump side is no on/off choice: only its caption tells the side.
    if (jumpButton_) jumpButton_->setTextImage(GameConfig::isJumpLeft() ? "jump_left.png" : "jump_right.png");
}

// Switching the music on only stores the setting, so the screen starts the music itself: the player
// hears the switch take effect at once.
void SettingScene::menuOnMusicSwitch(tern::Ref*) {
    if (GameConfig::isMusicOn()) {
        GameConfig::switchMusicOff();
    } else {
        GameConfig::switchMusicOn();
        tern::AudioEngine::getInstance()->playBackgroundMusic(kMusicFile, true);
    }
    updateButtons();
}

void SettingScene::menuOnEffectSwitch(tern::Ref*) {
    if (GameConfig::isEffectOn()) {
        GameConfig::switchEffectOff();
    } else {
        GameConfig::switchEffectOn();
    }
    updateButtons();
}

// The HUD reads the side when a run builds it, so the next run has its halves swapped.
void SettingScene::menuOnJumpSwitch(tern::Ref*) {
    if (GameConfig::isJumpLeft()) {
        GameConfig::switchJumpRight();
    } else {
        GameConfig::switchJumpLeft();
    }
    updateButtons();
}

// The popped scene takes this layer and its buttons with it; nothing is removed from inside the back
// button's own handler. A second press before the hub is back must not pop the hub as well.
void SettingScene::menuBackCallback(tern::Ref*) {
    tern::Director* director = tern::Director::getInstance();
    const auto& stack = director->getSceneStack();
    if (!stack.empty() && stack.back().get() == getParent()) director->popScene();
}

void SettingScene::describe(tern::NodeDescription& description) const {
    tern::Layer::describe(description);
    description.kind = "SettingScene";
}
