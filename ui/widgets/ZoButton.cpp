#include "ui/widgets/ZoButton.h"

#include <cmath>

#include "engine/actions/IntervalActions.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"

using namespace tern;

namespace {
constexpr const char* kFontName = "Marker Felt";
constexpr float kFontSize = 28;
constexpr int kDecorationZ = 1;
}  // namespace

// Null when the frame is not loaded. A plain sprite keeps the picture's own size and ignores
// `size`.
Node* ZoButton::makeImage(const std::string& frameName, bool nineSlice, const Size& size) {
    if (!nineSlice) return Sprite::createWithSpriteFrameName(frameName);
    Scale9Sprite* image = Scale9Sprite::createWithSpriteFrameName(frameName);
    if (image) image->setPreferredSize(size);
    return image;
}

ZoButton* ZoButton::create(const std::string& frameName, const std::string& text, Callback handler,
                           bool nineSlice, const Size& size) {
    return createWithImage(makeImage(frameName, nineSlice, size), text, std::move(handler));
}

ZoButton* ZoButton::createWithImage(Node* image, const std::string& text, Callback handler) {
    if (!image) return nullptr;
    // One image only: the look never changes with selection or disabling.
    return createObjectWith<ZoButton>([&](ZoButton& button) {
        return button.initWithImages(image, nullptr, nullptr, std::move(handler)) &&
               button.initWithText(text);
    });
}

bool ZoButton::initWithText(const std::string& text) {
    // The label gets the button's full box, so its centre alignment centres the text whatever its
    // length.
    const Size box = getBoundingBox().size;
    textLabel_ =
        LabelTTF::create(text, kFontName, kFontSize, box, TextHAlignment::Center, TextVAlignment::Center);
    if (!textLabel_) return false;
    textLabel_->setColor(Color3B(255, 255, 255));
    textLabel_->setAnchorPoint(Point(0.5f, 0.5f));
    // Whole points keep the caption's pixels sharp.
    textLabel_->setPosition(std::floor(box.width * 0.5f), std::floor(box.height * 0.5f));
    addChild(textLabel_, kDecorationZ);
    numberLabel_ = nullptr;
    textSprite_ = nullptr;
    return true;
}

void ZoButton::setImage(const std::string& frameName, bool nineSlice, const Size& size) {
    Node* image = makeImage(frameName, nineSlice, size);
    // A frame that is not loaded keeps the old image. The caption's box is not measured again, so
    // a new image of another size needs setTextPos to recentre it.
    if (image) setNormalImage(image);
}

void ZoButton::setText(const std::string& text) {
    // Used without a null test, here and in the setters below: create gives out no button whose
    // label failed.
    textLabel_->setString(text);
}
void ZoButton::setTextColor(const Color3B& color) {
    textLabel_->setColor(color);
}
void ZoButton::setTextPos(const Point& position) {
    textLabel_->setPosition(position);
}
void ZoButton::setFontSize(float size) {
    textLabel_->setFontSize(size);
}
void ZoButton::setTextHorizontalAlignment(TextHAlignment alignment) {
    textLabel_->setHorizontalAlignment(alignment);
}

void ZoButton::setTextImage(const std::string& frameName) {
    if (textSprite_) textSprite_->setDisplayFrameWithName(frameName);
}

void ZoButton::setBMFontCString(const std::string& text) {
    if (numberLabel_) numberLabel_->setString(text);
}

void ZoButton::runMenuAction(Action* action) {
    // Runs on the picture alone, so the caption and decorations do not move with it, unlike the
    // press scaling.
    if (getNormalImage()) getNormalImage()->runAction(action);
}

void ZoButton::addNode(Node* node, const Point& position) {
    if (!node) return;
    node->setPosition(position);
    addChild(node, kDecorationZ);
}

void ZoButton::addNode(Node* node, const Point& position, int tag) {
    if (!node) return;
    node->setPosition(position);
    addChild(node, kDecorationZ, tag);
}

void ZoButton::addTextSprite(const std::string& frameName, const Point& position) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frameName);
    if (!sprite) return;
    addNode(sprite, position);
    // The latest picture is the one setTextImage changes; an earlier one stays on the button but
    // is no longer reachable through it.
    textSprite_ = sprite;
}

void ZoButton::addTextSprite(const std::string& frameName, const Point& position, int tag) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frameName);
    if (!sprite) return;
    addNode(sprite, position, tag);
    textSprite_ = sprite;
}

void ZoButton::addLblBMFont(LabelBMFont* label, const Point& position) {
    if (!label) return;
    addNode(label, position);
    numberLabel_ = label;
}

void ZoButton::addScale9Sprite(const std::string& frameName, const Point& position, const Point& size,
                               int z) {
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrameName(frameName);
    if (!sprite) return;
    // `size` arrives as a Point: x is the width and y the height.
    sprite->setPreferredSize(Size(size.x, size.y));
    sprite->setPosition(position);
    // The caller picks z, so a panel can go below the caption and decorations at 1.
    addChild(sprite, z);
}

void ZoButton::runPressAction(float scale) {
    // Two scale actions at once would fight over the same value. A release after 0.2 seconds stops
    // the unfinished press and starts from the scale reached so far.
    stopActionByTag(kPressActionTag);
    // The target is absolute, not a factor: a button given another scale of its own ends at 1
    // after a release. The elastic ease swings past the target before it settles.
    Action* action = EaseElasticOut::create(ScaleTo::create(kPressDuration, scale));
    action->setTag(kPressActionTag);
    runAction(action);
}

void ZoButton::selected() {
    if (!isEnabled()) return;
    MenuItemSprite::selected();
    runPressAction(kPressedScale);
}

void ZoButton::unselected() {
    if (!isEnabled()) return;
    MenuItemSprite::unselected();
    runPressAction(1.0f);
}

void ZoButton::describe(NodeDescription& description) const {
    MenuItemSprite::describe(description);
    description.kind = "ZoButton";
    // The text is left out when empty, as on buttons whose caption is a picture.
    if (textLabel_ && !textLabel_->getString().empty()) description.extra["text"] = textLabel_->getString();
}
