/*
 * Shows the hero selected in the profile, a button for changing it and, on request, two rows with
 * the hero's bonuses. init must come first because it creates the sprite that updateRoleAnim uses.
 * The bonus rows exist only after initRoleExtInfo. Both update methods read the hero from the
 * profile again, so they are to be called after the selection changes.
 */
#include "ui/screens/HeroDisplay.h"

#include <cstdio>
#include <string>
#include <vector>

#include "data/ParamManager.h"
#include "data/ShownValue.h"
#include "data/UserDataManager.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/Menu.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/LabelTTF.h"
#include "ui/widgets/DialogParts.h"
#include "ui/widgets/ZoButton.h"

namespace {

const char* const kFont = "Marker Felt";

// Hero 3 gives role_3_wait_1.png.
std::string figureFrame(int hero) {
    char name[32];
    std::snprintf(name, sizeof name, "role_%d_wait_1.png", hero);
    return name;
}

tern::LabelTTF* addBonusRow(tern::Node* parent, const char* title, float y) {
    DialogParts::addPicture(parent, title, tern::Point(422, y), 1);
    tern::LabelTTF* label = tern::LabelTTF::create("", kFont, 24);
    label->setPosition(470, y);
    parent->addChild(label, 1);
    return label;
}

}  // namespace

bool HeroDisplay::init(std::function<void()> onChangeHero) {
    changeButton_ =
        ZoButton::create("btn_change_role.png", [onChangeHero = std::move(onChangeHero)](tern::Ref*) {
            // An empty function is accepted: the button is then shown but does nothing.
            if (onChangeHero) onChangeHero();
        });
    if (changeButton_) {
        changeButton_->setPosition(716, 364);
        tern::Menu* menu = tern::Menu::create(changeButton_);
        menu->setPosition(0, 0);
        addChild(menu, 2);
    }
    figure_ = tern::Sprite::create();
    // Anchored at the middle of its lower edge, so figures of different heights all stand on the
    // same line.
    figure_->setAnchorPoint(tern::Point(0.5f, 0));
    figure_->setPosition(593, 0);
    addChild(figure_, 1);
    return true;
}

void HeroDisplay::updateRoleAnim() {
    // The waiting action repeats for ever, so without this each update would add another one to
    // the sprite.
    figure_->stopAllActions();
    tern::SpriteFrame* frame = tern::SpriteFrameCache::getInstance()->spriteFrameByName(
        figureFrame(UserDataManager::sharedUserDataManager()->getRoleId()));
    // With no such frame the sprite keeps the picture it had, now without an action.
    if (!frame) return;
    figure_->setDisplayFrame(frame);
    std::vector<tern::SpriteFrame*> frames{frame};
    tern::Animation* waiting = tern::Animation::createWithSpriteFrames(frames, kFrameSeconds);
    figure_->runAction(tern::RepeatForever::create(tern::Animate::create(waiting)));
}

void HeroDisplay::initRoleExtInfo() {
    // The label doubles as the sign that the rows exist, so a second call adds nothing.
    if (goldBonus_) return;
    DialogParts::addPicture(this, "role_info_bg.png", tern::Point(450, 371), 0);
    goldBonus_ = addBonusRow(this, "text_golde_add.png", 386);
    scoreBonus_ = addBonusRow(this, "text_score_add.png", 356);
    updateRoleExtInfo();
}

void HeroDisplay::updateRoleExtInfo() {
    // Lets callers refresh before the rows are made. Testing one label is enough, as both are
    // created together.
    if (!goldBonus_) return;
    UserDataManager* profile = UserDataManager::sharedUserDataManager();
    const int hero = profile->getRoleId();
    const int level = profile->getRoleLvByRoleId(hero);
    goldBonus_->setString(ShownValue::percent(ParamManager::getRoleGoldAdd(hero, level)));
    scoreBonus_->setString(ShownValue::percent(ParamManager::getRoleScoreAdd(hero, level)));
}

void HeroDisplay::describe(tern::NodeDescription& description) const {
    tern::Node::describe(description);
    description.kind = "HeroDisplay";
}
