#include "ui/screens/HelpScene.h"

#include "data/GameUtils.h"
#include "engine/core/Director.h"
#include "engine/input/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "game/GameScene.h"
#include "ui/widgets/DialogParts.h"
#include "ui/widgets/ZoButton.h"

namespace {

const char* const kHelpSheet = "ui/helpui.plist";
constexpr float kCentreX = 400;

// The help screen's scene is the top of the stack while it is shown; once it has been left (by the
// back key or the tutorial) another press must not act on the scene below.
bool isOnTop(const tern::Node* scene) {
    const auto& stack = tern::Director::getInstance()->getSceneStack();
    return !stack.empty() && stack.back().get() == scene;
}

}  // namespace

tern::Scene* HelpScene::scene() {
    HelpScene* layer = create();
    tern::Scene* scene = layer ? tern::Scene::create() : nullptr;
    if (scene) scene->addChild(layer);
    return scene;
}

bool HelpScene::init() {
    if (!tern::Layer::init()) return false;
    setKeypadEnabled(true);
    tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kHelpSheet);
    if (tern::Sprite* background = tern::Sprite::create("bg_ui.jpg")) {
        background->setPosition(kCentreX, 240);
        addChild(background);
    }
    const tern::Point bottomCentre(0.5f, 0);
    DialogParts::addPanel(this, "draw_bg_2.png", tern::Size(677, 400), tern::Point(kCentreX, 15), 0,
                          bottomCentre);
    float originY = tern::Director::getInstance()->getVisibleOrigin().y;
    DialogParts::addPicture(this, "help_bg.png", tern::Point(420, originY + 201), 0);
    DialogParts::addPanel(this, "draw_title_bg.png", tern::Size(677, 51), tern::Point(kCentreX, 405), 0,
                          bottomCentre);
    DialogParts::addPicture(this, "title_help.png", tern::Point(kCentreX, 430), 0);
    menu_ = tern::Menu::create();
    menu_->setPosition(0, 0);
    addChild(menu_, 1);
    addButton(ZoButton::create("btn_ui_back.png", [this](tern::Ref* sender) { menuBackCallback(sender); }),
              tern::Point(56, 403));
    guideButton_ = GameUtils::createNormalBtn(
        "draw_btn_1.png", [this](tern::Ref* sender) { menuGuideCallback(sender); }, true, tern::Size(209, 47),
        "text_guide.png");
    addButton(guideButton_, tern::Point(kCentreX, 40));
    return true;
}

void HelpScene::addButton(ZoButton* button, const tern::Point& at) {
    if (!button) return;
    button->setPosition(at);
    menu_->addChild(button);
}

// The tutorial replaces the help screen rather than going over it: when the tutorial's end pops its
// scene, the hub below is what comes back.
void HelpScene::menuGuideCallback(tern::Ref*) {
    if (!isOnTop(getParent())) return;
    GameScene* run = GameScene::createRunScene(true);
    if (run) tern::Director::getInstance()->replaceScene(run);
}

void HelpScene::menuBackCallback(tern::Ref*) {
    if (isOnTop(getParent())) tern::Director::getInstance()->popScene();
}

void HelpScene::describe(tern::NodeDescription& description) const {
    tern::Layer::describe(description);
    description.kind = "HelpScene";
}
