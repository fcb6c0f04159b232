#pragma once
// A nine-slice picture: stretched to any size, its corners keep their size, edges stretch along one
// axis and the centre along both.

#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/sprites/SpriteFrame.h"

namespace tern {

class Scale9Sprite : public Node {
public:
    // Insets are the centre slice in the picture's pixels (top-left origin); an empty rectangle means
    // a third of each side.
    static Scale9Sprite* create(const std::string& fileName, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    using Node::init;
    bool init(SpriteFrame* frame, const Rect& capInsets, const std::string& displayName);

    // The size to stretch to (the same as the content size). Smaller than the corners, the corners
    // shrink in proportion.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    const std::string& getDisplayName() const { return displayName_; }
    void setContentSize(const Size& size) override;
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return insets_; }
    // The picture's own size.
    Size getOriginalSize() const;
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(NodeDescription& description) const override;

private:
    static constexpr size_t kSlices = 9;
    void updateGeometry();

    RefPtr<SpriteFrame> frame_;
    std::string displayName_;
    Rect insets_;
    bool dirty_ = true;
    Vertex local_[kSlices * 4];
    Vertex world_[kSlices * 4];
    uint16_t indices_[kSlices * 6];
};

}  // namespace tern
