/*
 * Places a text label over an optional background picture. The text setters pass straight through
 * to the label, so init must have succeeded before one of them is called. The background keeps its
 * place whatever happens to the text.
 */
#include "ui/widgets/ZoLable.h"

#include "engine/sprites/Sprite.h"
#include "engine/text/LabelTTF.h"

using namespace tern;

ZoLable* ZoLable::node(Sprite* background, const std::string& text) {
    return createObject<ZoLable>(background, text);
}

bool ZoLable::init(Sprite* background, const std::string& text) {
    label_ = LabelTTF::create(text, "Marker Felt", 14);
    // Checked before a child is added; the setters use the label without a null test.
    if (!label_) return false;
    background_ = background;
    if (background_) {
        background_->setAnchorPoint(Point(0.5f, 0.5f));
        background_->setPosition(Point());
        addChild(background_, 0);
    }
    label_->setColor(Color3B(255, 255, 255));
    label_->setAnchorPoint(Point(0.5f, 0.5f));
    label_->setPosition(Point());
    addChild(label_, 1);
    return true;
}

void ZoLable::setText(const std::string& text) {
    label_->setString(text);
}
void ZoLable::setTextColor(const Color3B& color) {
    label_->setColor(color);
}
void ZoLable::setTextSize(float size) {
    label_->setFontSize(size);
}
// Moves the caption's centre relative to the node; the background stays.
void ZoLable::setTextPosition(const Point& position) {
    label_->setPosition(position);
}
void ZoLable::setTextHorizontalAlignment(TextHAlignment alignment) {
    label_->setHorizontalAlignment(alignment);
}

void ZoLable::describe(NodeDescription& description) const {
    description.kind = "ZoLable";
    description.extra["text"] = label_->getString();
}
