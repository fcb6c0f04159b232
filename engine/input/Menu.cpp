#include "engine/input/Menu.h"

#include "engine/input/Touch.h"
#include "engine/widgets/ScrollView.h"

namespace tern {

Menu* Menu::create() {
    return createWithItems({});
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    return createObjectWith<Menu>([&](Menu& menu) { return menu.initWithItems(items); });
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setTouchPriority(TouchDispatcher::kMenuPriority);
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Menus sit at the screen's centre by default, items placed relative to it.
    setPosition(getContentSize().width / 2, getContentSize().height / 2);
    for (MenuItem* item : items)
        if (item) addChild(item);
    return true;
}

bool Menu::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    // Done before the walk because the first match in child order wins where items overlap.
    sortAllChildren();
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Point local = item->convertToNodeSpace(touch->getLocation());
        const Size& s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

// A menu inside a clipping scroll view (a row of a table) is seen only inside the view: a touch
// outside it lands on what is drawn there, never on an item scrolled out of sight.
bool Menu::isShownAt(Point location) const {
    for (const Node* n = this; n; n = n->getParent()) {
        const auto* scroll = dynamic_cast<const ScrollView*>(n);
        if (scroll && scroll->isClippingToBounds() && !scroll->getViewRectInWorld().containsPoint(location))
            return false;
    }
    return true;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (tracking_ || !enabled_ || !isShownOnScreen() || !isShownAt(touch->getLocation())) return false;
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_) return false;
    tracking_ = true;
    selectedItem_->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    MenuItem* current = itemForTouch(touch);
    if (current == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    // The item need not be the one first pressed: sliding from one item to another moves the
    // highlight, and the release then activates the second. Off all items this becomes null.
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    tracking_ = false;
    RefPtr<MenuItem> item = selectedItem_;
    selectedItem_ = nullptr;
    if (!item) return;
    item->unselected();
    // Only a release on the item that is still under the finger activates it.
    if (itemForTouch(touch) == item.get() && isShownAt(touch->getLocation())) item->activate();
}

void Menu::onTouchCancelled(Touch*) {
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::onExit() {
    // Leaving in mid-touch takes the highlight off, so the item does not come back still selected.
    if (tracking_) {
        if (selectedItem_) selectedItem_->unselected();
        tracking_ = false;
    }
    selectedItem_ = nullptr;
    Layer::onExit();
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starts at minus one padding because the loop adds one per child, one more than there are
    // gaps. Heights 20 and 30 with padding 5 give 55: y starts at 27.5, the centres fall at 17.5
    // and -12.5, and the column runs from 27.5 down to -27.5.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Same sum as for the column, but from left to right: widths 40 and 60 with padding 5 give
    // 105, x starts at -52.5 and the centres fall at -32.5 and 22.5.
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::describe(NodeDescription& description) const {
    description.kind = "Menu";
}

}  // namespace tern
