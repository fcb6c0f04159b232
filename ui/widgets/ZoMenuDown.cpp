/*
 * Activates an item as soon as the touch begins and follows that one press until it ends, is
 * cancelled or the menu leaves the scene. While a press is held, tracking_ turns further touches
 * away. These ways out share endPress, which resets the highlight and the selection.
 */
#include "ui/widgets/ZoMenuDown.h"

using namespace tern;

ZoMenuDown* ZoMenuDown::createWithItems(const std::vector<MenuItem*>& items) {
    return createObjectWith<ZoMenuDown>([&](ZoMenuDown& menu) { return menu.initWithItems(items); });
}

ZoMenuDown* ZoMenuDown::createWithArray(const Array* items) {
    if (!items) return nullptr;
    std::vector<MenuItem*> list;
    // Null entries fail the cast as well and are skipped.
    for (Ref* object : *items)
        if (auto* item = dynamic_cast<MenuItem*>(object)) list.push_back(item);
    return createWithItems(list);
}

// A menu that is itself visible must not react inside a hidden parent.
bool ZoMenuDown::isShownWithAncestors() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

bool ZoMenuDown::onTouchBegan(Touch* touch) {
    if (tracking_ || !isEnabled() || !isShownWithAncestors()) return false;
    MenuItem* item = itemForTouch(touch);
    setSelectedItem(item);
    if (!item) return false;
    // Set before activate, so that when a handler removes the menu, onExit still ends the press.
    tracking_ = true;
    RefPtr<ZoMenuDown> keep(this);  // the handler may remove the menu
    item->selected();
    item->activate();
    return true;
}

void ZoMenuDown::endPress() {
    tracking_ = false;
    if (MenuItem* item = getSelectedItem()) item->unselected();
    setSelectedItem(nullptr);
}

void ZoMenuDown::onTouchEnded(Touch*) {
    endPress();
}

void ZoMenuDown::onTouchCancelled(Touch*) {
    endPress();
}

void ZoMenuDown::onExit() {
    if (tracking_) endPress();
    Menu::onExit();
}

void ZoMenuDown::describe(NodeDescription& description) const {
    description.kind = "ZoMenuDown";
}
