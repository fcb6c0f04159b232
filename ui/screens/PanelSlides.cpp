#include "ui/screens/PanelSlides.h"

#include "engine/actions/IntervalActions.h"
#include "engine/scene/Node.h"

const tern::Point PanelSlides::kRest(0, 0);
const tern::Point PanelSlides::kStoreHidden(-500, 0);
const tern::Point PanelSlides::kSideHidden(500, 0);
const tern::Point PanelSlides::kRankHidden(-500, 0);

namespace {
// Marks a group's slide, so that a new one replaces it.
constexpr int kSlideTag = 0x51de;
}  // namespace

// A new slide of a group stops the one it is still playing: two switches within a slide's time leave
// each group where the last switch sends it, never two panels at rest.
void PanelSlides::slide(tern::Node* group, const tern::Point& to, bool waitFirst) {
    if (!group) return;
    group->stopActionByTag(kSlideTag);
    tern::FiniteTimeAction* move = tern::MoveTo::create(kSlideSeconds, to);
    if (waitFirst) move = tern::Sequence::create(tern::DelayTime::create(kSlideSeconds), move);
    move->setTag(kSlideTag);
    group->runAction(move);
}

void PanelSlides::playStoreAnim(int mode) {
    const bool show = mode == kShow;
    slide(store_, show ? kRest : kStoreHidden, show);
    slide(side_, show ? kRest : kSideHidden, show);
}

void PanelSlides::playRankAnim(int mode) {
    const bool show = mode == kShow;
    slide(rank_, show ? kRest : kRankHidden, show);
}

bool PanelSlides::isSliding(const tern::Node* group) {
    return group && group->getActionByTag(kSlideTag);
}

void PanelSlides::snapTo(int content) {
    const bool store = content == kStore;
    // Slides are stopped before positions are set, because a move still running would carry its
    // group away again.
    for (tern::Node* group : {store_, side_, rank_})
        if (group) group->stopAllActions();
    if (store_) store_->setPosition(store ? kRest : kStoreHidden);
    if (side_) side_->setPosition(store ? kRest : kSideHidden);
    if (rank_) rank_->setPosition(store ? kRankHidden : kRest);
}
