#pragma once
// What lies behind the world: the background sprites, fixed on screen, and the far-view strips that
// scroll slower than the world. The reward map's scenery waits hidden behind the normal one.

#include <string>

#include "engine/base/Array.h"

namespace tern {
class Node;
class ParallaxNode;
}  // namespace tern

class RunScenery {
public:
    // Builds the scenery of a scenery type under the layer; false when the parallax node cannot be made.
    bool build(tern::Node* layer, int sceneryType);

    void setNormalVisible(bool visible);
    void setRewardVisible(bool visible);

    tern::ParallaxNode* getMapNode() const { return mapNode_; }
    // The background sprites (normal first, the reward one last) and the far-view strips (normal
    // first, then the four reward strips).
    tern::Array* getBgList() const { return bgList_.get(); }
    tern::Array* getViewList() const { return viewList_.get(); }

private:
    void addBackgrounds();
    void addViews(const std::string& plist, const std::string& texture, const char* frameFormat, int count,
                  int firstStrip, bool hidden);
    void setListVisible(tern::Array* list, size_t from, size_t to, bool visible);

    tern::ParallaxNode* mapNode_ = nullptr;
    tern::RefPtr<tern::Array> bgList_;
    tern::RefPtr<tern::Array> viewList_;
    int sceneryType_ = 1;
    // Scenery 3 has two background sprites and four strips, the others one sprite and two strips.
    bool wide_ = false;
};
