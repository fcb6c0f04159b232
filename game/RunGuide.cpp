#include "game/RunGuide.h"

#include "data/ToolsUtil.h"
#include "engine/armature/Armature.h"
#include "engine/input/MenuItem.h"
#include "game/GameLayer.h"
#include "ui/run/HudLayer.h"

namespace {

enum class GuideButton { Jump, Attack, Skill };

struct GuideStep {
    GuideButton button;
    bool show;       // made visible as well as pressable
    int finger;      // the HUD's pointing target
    int text;        // the instruction shown
    bool textFirst;  // the instruction appears before the finger
};

// What each tutorial marker teaches: which button it opens up and where the finger points.
const GuideStep kGuideSteps[] = {
    {GuideButton::Jump, true, 1, 1, false},   {GuideButton::Jump, false, 1, 2, false},
    {GuideButton::Jump, false, 1, 3, false},  {GuideButton::Jump, false, 1, 4, false},
    {GuideButton::Jump, false, 1, 5, false},  {GuideButton::Jump, false, 1, 6, false},
    {GuideButton::Attack, true, 2, 7, false}, {GuideButton::Attack, true, 2, 8, false},
    {GuideButton::Skill, true, 3, 9, false},  {GuideButton::Attack, false, 2, 10, true},
};
constexpr int kGuideStepCount = static_cast<int>(sizeof(kGuideSteps) / sizeof(kGuideSteps[0]));

tern::MenuItemSprite* guideButton(HudLayer* hud, GuideButton button) {
    switch (button) {
        case GuideButton::Jump:
            return hud->getBtnJump();
        case GuideButton::Attack:
            return hud->getBtnAttack();
        case GuideButton::Skill:
            return hud->getBtnSkill();
    }
    return nullptr;
}

void setEnabled(tern::MenuItem* item, bool enabled) {
    if (item) item->setEnabled(enabled);
}

}  // namespace

void RunGuide::startStep(int index) {
    index_ = index;
    layer_.pauseGame();
    HudLayer* hud = layer_.getHudLayer();
    if (!hud) return;
    setEnabled(hud->getBtnPause(), false);
    openButtons(index);
}

void RunGuide::openButtons(int index) {
    if (index < 0 || index >= kGuideStepCount) return;
    HudLayer* hud = layer_.getHudLayer();
    const GuideStep& step = kGuideSteps[index];
    tern::MenuItemSprite* button = guideButton(hud, step.button);
    if (button) {
        if (step.show) button->setVisible(true);
        button->setEnabled(true);
    }
    if (step.textFirst) hud->showGuideTextInfo(step.text);
    hud->showFingerAnim(step.finger);
    if (!step.textFirst) hud->showGuideTextInfo(step.text);
}

void RunGuide::stopStep() {
    layer_.resumeGame();
    HudLayer* hud = layer_.getHudLayer();
    if (!hud) return;
    hud->hideFingerAnim();
    setEnabled(hud->getBtnPause(), true);
    hud->hideGuideText();
    closeButtonsAfter(index_);
}

// After some steps the jump button stays off so that the next lesson is the attack or the skill.
void RunGuide::closeButtonsAfter(int index) {
    switch (index) {
        case 1:
        case 3:
        case 4:
            setEnabled(layer_.getHudLayer()->getBtnJump(), false);
            break;
        case 6:
        case 7:
        case 8:
        case 9:
            setEnabled(layer_.getHudLayer()->getBtnJump(), true);
            break;
        default:
            break;
    }
}

// The world stays paused while the end marker alone plays its farewell; the hero reacts to the
// marker only while its mark is 1.
void RunGuide::finish() {
    HudLayer* hud = layer_.getHudLayer();
    if (hud) {
        setEnabled(hud->getBtnJump(), false);
        setEnabled(hud->getBtnAttack(), false);
    }
    layer_.pauseGame();
    auto* marker = dynamic_cast<tern::Armature*>(layer_.getEndItems()->objectAtIndex(0));
    if (!marker) return;
    marker->setUserData(2);
    marker->getAnimation()->play("end-disappear");
    ToolsUtil::resumeNodeAndChildren(marker);
}
