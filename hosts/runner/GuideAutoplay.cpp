/*
 * Finds which lesson button the tutorial's finger points at and presses it by tapping its centre
 * through FrameInput. The HUD is read afresh on each call, so followPrompt makes no touch for a
 * hidden finger or a locked button. Only the pause counter and the lesson count last between
 * frames.
 */
#include "hosts/runner/GuideAutoplay.h"

#include <limits>

#include "engine/input/MenuItem.h"
#include "engine/sprites/Sprite.h"
#include "hosts/runner/FrameInput.h"
#include "ui/run/HudLayer.h"

namespace {

const guidemodel::Button kButtons[] = {guidemodel::Button::Jump, guidemodel::Button::Attack,
                                       guidemodel::Button::Skill};

tern::Point centreOf(const tern::Node& node) {
    const tern::Size& size = node.getContentSize();
    return node.convertToWorldSpace(tern::Point(size.width / 2, size.height / 2));
}

// The finger points from above left at a button: the shown button nearest to it.
const guidemodel::Button* pointedAt(const HudLayer& hud) {
    const tern::Sprite* finger = hud.getGuideFinger();
    if (!finger || !finger->isVisible()) return nullptr;
    // The finger's position is in its parent's space, so the parent converts it to world space,
    // which centreOf uses too.
    tern::Point tip = finger->getParent()->convertToWorldSpace(finger->getPosition());
    const guidemodel::Button* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const guidemodel::Button& button : kButtons) {
        const tern::MenuItemSprite* item = hud.getGuideButton(button);
        if (!item || !item->isVisible()) continue;
        float distance = tip.distance(centreOf(*item));
        // The strict comparison keeps the earlier button of kButtons when two are equally near.
        if (distance < best) {
            best = distance;
            nearest = &button;
        }
    }
    return nearest;
}

}  // namespace

void GuideAutoplay::followPrompt(const HudLayer& hud) {
    const guidemodel::Button* button = pointedAt(hud);
    if (!button) {
        looked_ = 0;
        return;
    }
    // With kPause at 20, 19 calls return here and the 20th presses. The count restarts even if the
    // button is locked, so the next try comes 20 calls later.
    if (++looked_ < kPause) return;
    looked_ = 0;
    if (press(hud, *button)) ++lessons_;
}

bool GuideAutoplay::isOpen(const HudLayer& hud, guidemodel::Button button) {
    const tern::MenuItemSprite* item = hud.getGuideButton(button);
    return item && item->isVisible() && item->isEnabled();
}

bool GuideAutoplay::promptedAt(const HudLayer& hud, tern::Point& at) {
    const guidemodel::Button* button = pointedAt(hud);
    if (!button || !isOpen(hud, *button)) return false;
    at = centreOf(*hud.getGuideButton(*button));
    return true;
}

bool GuideAutoplay::press(const HudLayer& hud, guidemodel::Button button) {
    if (!isOpen(hud, button)) return false;
    FrameInput::tap(centreOf(*hud.getGuideButton(button)));
    return true;
}
