/*
 * Runs a placeholder hub scene whose single button starts a normal run. Setup loads the sprite
 * sheets, then builds the button from them. Entering the scene pushes the optional first scene
 * once; the button pushes runs on top, so the hub stays on the director's stack to return to.
 */
#include "hosts/runner/StandInHub.h"

#include "engine/core/Director.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "game/GameScene.h"

namespace {

// The hub's own sheet, and those the start scene loads for the windows of every screen (the run's
// pause menu, result screen and purchase dialog among them).
const char* const kSheets[] = {"ui/mainui.plist", "ui/commonbg.plist", "ui/commonui.plist",
                               "ui/gametext.plist", "ui/otherui.plist"};
const char* const kPlayFrame = "btn_ui_play.png";
// The button's touch area when its picture is missing.
const tern::Size kButtonSize(220, 96);

tern::Node* buttonImage() {
    tern::Sprite* sprite = tern::Sprite::createWithSpriteFrameName(kPlayFrame);
    if (sprite) return sprite;
    // An empty sprite has no size of its own, so the button would have no area to press without
    // this one.
    tern::Sprite* blank = tern::Sprite::create();
    blank->setContentSize(kButtonSize);
    return blank;
}

}  // namespace

StandInHub* StandInHub::create(tern::Scene* first) {
    return tern::createObject<StandInHub>(first);
}

bool StandInHub::init(tern::Scene* first) {
    if (!tern::Scene::init()) return false;
    setTag(kHubTag);
    first_ = first;
    // Sheets come before the button, because buttonImage looks its frame up by name.
    for (const char* sheet : kSheets) tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    startButton_ = tern::MenuItemSprite::create(buttonImage(), buttonImage(), nullptr,
                                                [this](tern::Ref*) { startRun(); });
    startButton_->setPosition(kStartX, kStartY);
    tern::Menu* menu = tern::Menu::create(startButton_);
    menu->setPosition(0, 0);
    addChild(menu);
    return true;
}

void StandInHub::onEnter() {
    tern::Scene::onEnter();
    if (!first_) return;
    // Taken out of the member before the push, so that when the first scene pops and the hub is
    // entered again, it is not pushed a second time.
    tern::RefPtr<tern::Scene> first = std::move(first_);
    tern::Director::getInstance()->pushScene(first.get());
}

void StandInHub::startRun() {
    if (GameScene* run = GameScene::createRunScene(false)) tern::Director::getInstance()->pushScene(run);
}

void StandInHub::describe(tern::NodeDescription& description) const {
    tern::Scene::describe(description);
    description.kind = "StandInHub";
}
