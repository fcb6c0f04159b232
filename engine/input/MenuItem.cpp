/*
 * Implements menu items that run a callback when activated, and two ways of showing their state.
 * MenuItem holds the callback and the enabled check; MenuItemSprite keeps up to three child images
 * and shows one of them, while MenuItemLabel scales itself when selected and recolours its label
 * when disabled. Both override the state setters and combine them with the base versions, and the
 * order of the two steps matters. The content size comes from the normal image or the label.
 */
#include "engine/input/MenuItem.h"

namespace tern {

namespace {
constexpr int kNormalTag = 0x1;
constexpr int kSelectedTag = 0x2;
constexpr int kDisabledTag = 0x3;
}  // namespace

MenuItem* MenuItem::create(Callback callback) {
    return createObjectWith<MenuItem>(
        [&](MenuItem& item) { return item.initWithCallback(std::move(callback)); });
}

bool MenuItem::initWithCallback(Callback callback) {
    // Centred, as the align methods of Menu expect: they set each item's position to the middle of
    // its slot.
    setAnchorPoint(Point(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> self(this);  // the callback may remove the item
    // Runs a copy, because the callback may lead to cleanup() or a new callback, which would
    // destroy the function object while it is running.
    auto callback = callback_;
    callback(this);
}

void MenuItem::cleanup() {
    Node::cleanup();
    // Only an item that holds keepAlive_ loses its callback here; the others can still be
    // activated after a cleanup. The callback is dropped first, so it does not outlast what
    // keepAlive_ holds.
    if (!keepAlive_) return;
    callback_ = nullptr;
    keepAlive_ = nullptr;
}

// The untransformed area in the parent's coordinates, with scale left out: position (100, 50),
// size 40 by 20 and anchor (0.5, 0.5) give a corner at (80, 40).
Rect MenuItem::rect() const {
    const Point& p = getPosition();
    const Size& s = getContentSize();
    const Point& a = getAnchorPoint();
    return Rect(p.x - s.width * a.x, p.y - s.height * a.y, s.width, s.height);
}

void MenuItem::describe(NodeDescription& description) const {
    description.kind = "MenuItem";
    description.extra["enabled"] = enabled_;
}

// --- MenuItemSprite ---

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    return createObjectWith<MenuItemSprite>([&](MenuItemSprite& item) {
        return item.initWithImages(normal, selected, disabled, std::move(callback));
    });
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback) {
    // Only the normal image is required; updateImages falls back to it when either of the others
    // is null.
    if (!normal) return false;
    initWithCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    // Setting the same image again must stop here, or it would be added a second time and then
    // removed as the old one.
    if (slot == image) return;
    if (image) {
        addChild(image, 0, tag);
        image->setAnchorPoint(Point(0, 0));
        image->setPosition(Point(0, 0));
    }
    if (slot) removeChild(slot, true);
    // Assigned after the old image has been removed through the slot, and before updateImages,
    // which reads the slots. A null image just empties the slot.
    slot = image;
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, kNormalTag);
    // The size follows the normal image alone, so the touch area stays the same when another image
    // is shown. Clearing the normal image keeps the last size.
    if (normal_) setContentSize(normal_->getContentSize());
}
void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, kSelectedTag);
}
void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, kDisabledTag);
}

void MenuItemSprite::updateImages() {
    // Shows exactly one image: disabled when disabled (if any), selected while selected (if any), else
    // normal.
    Node* shown = normal_;
    // A disabled item without a disabled image shows the normal one, even if it is still selected.
    if (!isEnabled() && disabled_) {
        shown = disabled_;
    } else if (isEnabled() && isSelected() && selectedImage_) {
        shown = selectedImage_;
    }
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    // The base call goes first, since updateImages reads the state that it changes; the same holds
    // for unselected() and setEnabled().
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    // Hidden images get the value too, so one shown later already has the right opacity; setColor
    // does the same.
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setOpacity(opacity);
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setColor(color);
}

void MenuItemSprite::describe(NodeDescription& description) const {
    MenuItem::describe(description);
    description.kind = "MenuItemSprite";
}

// --- MenuItemLabel ---

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    return createObjectWith<MenuItemLabel>(
        [&](MenuItemLabel& item) { return item.initWithLabel(label, std::move(callback)); });
}

bool MenuItemLabel::initWithLabel(Node* label, Callback callback) {
    if (!label) return false;
    initWithCallback(std::move(callback));
    label_ = label;
    // Taken once, before any disabling: this is the colour that setEnabled(true) puts back.
    normalColor_ = label->getColor();
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(Point(0, 0));
    addChild(label);
    setContentSize(label->getContentSize());
    return true;
}

void MenuItemLabel::selected() {
    if (!isEnabled()) return;
    // Recorded only on the first of several calls, so the growth does not add up: a scale of 1
    // becomes 1.2 and stays 1.2 on a second call, not 1.44.
    if (!isSelected()) originalScale_ = getScale();
    MenuItem::selected();
    setScale(originalScale_ * 1.2f);
}

void MenuItemLabel::unselected() {
    if (!isEnabled()) return;
    // Without a selection before it, the call leaves the scale alone, since originalScale_ may not
    // hold the current one.
    if (isSelected()) setScale(originalScale_);
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Compared before the base call updates the state. A call that changes nothing leaves the
    // label's colour as it is.
    if (isEnabled() != enabled) label_->setColor(enabled ? normalColor_ : disabledColor_);
    MenuItem::setEnabled(enabled);
}

void MenuItemLabel::describe(NodeDescription& description) const {
    MenuItem::describe(description);
    description.kind = "MenuItemLabel";
}

}  // namespace tern
