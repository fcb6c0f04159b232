/*
 * Each lesson is a startStep and stopStep pair joined by index_: the first remembers the step and
 * pauses the world, the second resumes it and closes locks by that same index. Without a HUD the
 * world still pauses and resumes, but the button, finger, text and lock changes are skipped.
 * finish stands apart and leaves index_ as it is.
 */
#include "game/RunGuide.h"

#include "data/ToolsUtil.h"
#include "engine/armature/Armature.h"
#include "engine/input/MenuItem.h"
#include "game/GameLayer.h"
#include "game/RunView.h"
#include "game/model/GuideModel.h"
#include "ui/widgets/ZoButton.h"

namespace {

void setEnabled(tern::MenuItem* item, bool enabled) {
    if (item) item->setEnabled(enabled);
}

}  // namespace

void RunGuide::startStep(int index) {
    index_ = index;
    layer_.pauseGame();
    RunView* hud = layer_.getHudLayer();
    if (!hud) return;
    setEnabled(hud->getBtnPause(), false);
    openButtons(index);
}

// Relies on startStep having found a HUD, as the pointer is used here unchecked; an index without
// a step returns before that.
void RunGuide::openButtons(int index) {
    const guidemodel::Step* step = guidemodel::stepAt(index);
    if (!step) return;
    RunView* hud = layer_.getHudLayer();
    if (tern::MenuItemSprite* button = hud->getGuideButton(step->button); button && step->show)
        button->setVisible(true);
    // The locks come back by value, so a change reaches the HUD only through setGuideLocks.
    guidemodel::Locks locks = hud->getGuideLocks();
    locks.openStep(index);
    hud->setGuideLocks(locks);
    if (step->textFirst) hud->showGuideTextInfo(step->text);
    hud->showFingerAnim(step->finger);
    if (!step->textFirst) hud->showGuideTextInfo(step->text);
}

void RunGuide::stopStep() {
    layer_.resumeGame();
    RunView* hud = layer_.getHudLayer();
    if (!hud) return;
    hud->hideFingerAnim();
    setEnabled(hud->getBtnPause(), true);
    hud->hideGuideText();
    guidemodel::Locks locks = hud->getGuideLocks();
    locks.closeAfterStep(index_);
    hud->setGuideLocks(locks);
}

// The world stays paused while the end marker alone plays its farewell; the hero reacts to the
// marker only while its mark is 1.
void RunGuide::finish() {
    if (RunView* hud = layer_.getHudLayer()) {
        guidemodel::Locks locks = hud->getGuideLocks();
        locks.finish();
        hud->setGuideLocks(locks);
    }
    layer_.pauseGame();
    auto* marker = dynamic_cast<tern::Armature*>(layer_.getEndItems()->objectAtIndex(0));
    if (!marker) return;
    marker->setUserData(2);
    marker->getAnimation()->play("end-disappear");
    // Comes after pauseGame; in the other order the pause could stop the marker again.
    ToolsUtil::resumeNodeAndChildren(marker);
}
