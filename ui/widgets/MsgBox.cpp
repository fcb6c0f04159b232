#include "ui/widgets/MsgBox.h"

#include "data/GameUtils.h"
#include "data/UserDataManager.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/widgets/ZoButton.h"

using namespace tern;

namespace {
// Anchored at the lower left corner, so `position` is a corner and not the middle. A frame that is
// not loaded is skipped.
void addPanel(Node* parent, const char* frame, const Size& size, const Point& position) {
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrameName(frame);
    if (!panel) return;
    panel->setPreferredSize(size);
    panel->setAnchorPoint(Point(0, 0));
    panel->setPosition(position);
    parent->addChild(panel, 1);
}
}  // namespace

MsgBox* MsgBox::createWith(int kind, ZoCallback confirm, ZoCallback cancel) {
    return createObject<MsgBox>(kind, std::move(confirm), std::move(cancel));
}

bool MsgBox::init(int kind, ZoCallback confirm, ZoCallback cancel) {
    // The base receives the cancel handler before it is moved into cancel_ below; after the move
    // the parameter may be empty.
    if (!ZoDialog::init(cancel, false)) return false;
    kind_ = kind;
    confirm_ = std::move(confirm);
    cancel_ = std::move(cancel);
    addFrame();
    // Another kind keeps the bare frame and its button.
    if (kind_ == kKindTutorialEnd) addTutorialEnd();
    return true;
}

void MsgBox::addFrame() {
    addPanel(this, "draw_bg_2.png", Size(421, 232), Point(190, 105));
    // The body reaches up to 105 + 232 = 337, so the title bar at 330 overlaps it by 7 points and
    // leaves no gap.
    addPanel(this, "draw_title_bg.png", Size(421, 47), Point(190, 330));
    ZoButton* confirm = GameUtils::createNormalBtn(
        "draw_btn_1.png", [this](Ref*) { menuOkCallback(); }, true, Size(140, 47), "text_confirm.png");
    if (!confirm) return;
    confirm->setPosition(400, 140);
    addChild(confirm, 1);
}

void MsgBox::addTutorialEnd() {
    addPicture("guide_title.png", 350);
    // The first finish of the tutorial earns a reward, which the tip announces.
    const bool first = UserDataManager::sharedUserDataManager()->getIsFirst();
    addPicture(first ? "guide_end_tips_1.png" : "guide_end_tips.png", 265);
}

void MsgBox::addPicture(const char* frame, float y) {
    Sprite* picture = Sprite::createWithSpriteFrameName(frame);
    if (!picture) return;
    // x 400 is the middle of the panels, which run from 190 to 611.
    picture->setPosition(400, y);
    addChild(picture, 1);
}

void MsgBox::menuOkCallback() {
    closeWith(confirm_);
}

void MsgBox::menuCancelCallback() {
    closeWith(cancel_);
}

void MsgBox::describe(NodeDescription& description) const {
    description.kind = "MsgBox";
    // Not "kind": that field of a tree dump names the node's class.
    description.extra["box_kind"] = static_cast<double>(kind_);
}
