#pragma once
// A caption on an optional background picture, both centred on the node's position.

#include <string>

#include "engine/scene/Node.h"
#include "engine/text/TextAlignment.h"

namespace tern {
class LabelTTF;
class Sprite;
}  // namespace tern

class ZoLable : public tern::Node {
public:
    // `background` may be null.
    static ZoLable* node(tern::Sprite* background, const std::string& text);
    using tern::Node::init;
    bool init(tern::Sprite* background, const std::string& text);

    void setText(const std::string& text);
    void setTextColor(const tern::Color3B& color);
    void setTextSize(float size);
    void setTextPosition(const tern::Point& position);
    void setTextHorizontalAlignment(tern::TextHAlignment alignment);

    tern::Sprite* getBackground() const { return background_; }
    tern::LabelTTF* getLabel() const { return label_; }
    void describe(tern::NodeDescription& description) const override;

private:
    tern::Sprite* background_ = nullptr;
    tern::LabelTTF* label_ = nullptr;
};
