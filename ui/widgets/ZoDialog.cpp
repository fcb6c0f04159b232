#include "ui/widgets/ZoDialog.h"

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"

using namespace tern;

ZoDialog* ZoDialog::create(ZoCallback outsideHandler, bool closeOnOutside) {
    return createObject<ZoDialog>(std::move(outsideHandler), closeOnOutside);
}

bool ZoDialog::init(ZoCallback outsideHandler, bool closeOnOutside) {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchMode(TouchMode::OneByOne);  // one by one swallows what the dialog claims
    setKeypadEnabled(true);
    setTouchEnabled(true);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    closeOnOutside_ = closeOnOutside;
    enabled_ = true;
    const Size win = Director::getInstance()->getWinSize();
    setContentSize(win);
    setPosition(win.width / 2, win.height / 2);
    selectedItem_ = nullptr;
    outsideHandler_ = std::move(outsideHandler);
    return true;
}

void ZoDialog::removeChild(Node* child, bool) {
    Layer::removeChild(child, true);
}

// Takes the first enabled item in child order. A plain child or a disabled item only records its z
// and the search goes on, so a disabled button at z 0 or above still counts as content.
MenuItem* ZoDialog::itemForTouch(int& outZ, Touch* touch) {
    outZ = -1;
    const Point location = touch->getLocation();
    for (Node* child : getChildren()) {
        if (!child->isVisible()) continue;
        const Size& size = child->getContentSize();
        if (!Rect(0, 0, size.width, size.height).containsPoint(child->convertToNodeSpace(location))) continue;
        outZ = child->getZOrder();
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item && item->isEnabled()) return item;
    }
    return nullptr;
}

void ZoDialog::select(MenuItem* item) {
    selectedItem_ = item;
    if (item) item->selected();
}

void ZoDialog::unselectCurrent() {
    if (selectedItem_) selectedItem_->unselected();
}

// One finger at a time works the dialog: while it is down a second finger presses nothing, and only
// the first releases (and so activates) the button it rests on.
bool ZoDialog::onTouchBegan(Touch* touch) {
    if (pressingTouch_ >= 0) return true;
    pressingTouch_ = touch->getID();
    int outZ = -1;
    MenuItem* item = itemForTouch(outZ, touch);
    if (item) {
        select(item);
        return true;
    }
    selectedItem_ = nullptr;
    // Only a touch that misses every child at z >= 0 (the dialog's content) counts as outside.
    if (closeOnOutside_ && outZ < 0) {
        RefPtr<ZoDialog> keep(this);
        outsideHandler_();
        getRemoved();
    }
    return true;
}

void ZoDialog::onTouchMoved(Touch* touch) {
    if (touch->getID() != pressingTouch_) return;
    int outZ = -1;
    MenuItem* item = itemForTouch(outZ, touch);
    if (item == selectedItem_.get()) return;
    unselectCurrent();
    select(item);
}

void ZoDialog::onTouchEnded(Touch* touch) {
    if (touch->getID() != pressingTouch_) return;
    pressingTouch_ = -1;
    if (!selectedItem_) return;
    RefPtr<ZoDialog> keep(this);  // the item's handler may close the dialog
    RefPtr<MenuItem> item = selectedItem_;
    item->unselected();
    // Only a release on the item still under the finger activates it: a window that grows in (or a
    // button that moves) under a resting finger buys nothing the finger no longer touches.
    int outZ = -1;
    if (itemForTouch(outZ, touch) == item.get()) item->activate();
}

void ZoDialog::onTouchCancelled(Touch* touch) {
    if (touch->getID() != pressingTouch_) return;
    pressingTouch_ = -1;
    unselectCurrent();
}

// A window takes every touch while it is on screen, so fingers already resting on what it covers lose
// their touch: a card pressed before the window opened is not bought by lifting the finger after.
void ZoDialog::onEnter() {
    Layer::onEnter();
    Director::getInstance()->getTouchDispatcher().cancelOtherTouches();
}

void ZoDialog::onExit() {
    unselectCurrent();
    selectedItem_ = nullptr;
    pressingTouch_ = -1;
    Layer::onExit();
}

void ZoDialog::getRemoved() {
    RefPtr<ZoDialog> keep(this);
    stopAllActions();
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
}

void ZoDialog::closeWith(const ZoCallback& handler) {
    // The handler comes by reference and may be a member of this very dialog, so the dialog must
    // outlive the call.
    RefPtr<ZoDialog> keep(this);
    handler();
    removeFromParentAndCleanup(true);
}

void ZoDialog::describe(NodeDescription& description) const {
    description.kind = "ZoDialog";
}
