#include "ui/widgets/DialogParts.h"

#include "engine/scene/Layer.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"

namespace DialogParts {

void addShade(tern::Node* parent, int z) {
    parent->addChild(tern::LayerColor::create(tern::Color4B(0, 0, 0, 122)), z);
}

void addPanel(tern::Node* parent, const std::string& frame, const tern::Size& size, const tern::Point& at,
              int z, const tern::Point& anchor) {
    tern::Scale9Sprite* panel = tern::Scale9Sprite::createWithSpriteFrameName(frame);
    if (!panel) return;
    panel->setPreferredSize(size);
    panel->setAnchorPoint(anchor);
    panel->setPosition(at);
    parent->addChild(panel, z);
}

tern::Sprite* addPicture(tern::Node* parent, const std::string& frame, const tern::Point& at, int z,
                         const tern::Point& anchor) {
    tern::Sprite* picture = tern::Sprite::createWithSpriteFrameName(frame);
    if (!picture) return nullptr;
    picture->setAnchorPoint(anchor);
    picture->setPosition(at);
    parent->addChild(picture, z);
    return picture;
}

}  // namespace DialogParts
