#pragma once
// A row of equal icons (hearts, for example): the first activeCount show the active picture, the first
// useableCount the useable picture beneath it, the rest nothing. Every sprite lives in one sprite batch
// node that the owner adds to its own layer; count changes show once updateScaleBar runs.

#include <string>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace tern {
class Sprite;
class SpriteBatchNode;
}  // namespace tern

class ZoScaleBar : public tern::Ref {
public:
    // An empty useable frame name leaves the useable layer out. Null when the batch or a frame is missing.
    static ZoScaleBar* create(tern::SpriteBatchNode* batchNode, const std::string& backgroundFrame,
                              const std::string& activeFrame, const std::string& useableFrame, int count);
    // The same with a batch node of its own for the image file.
    static ZoScaleBar* create(const std::string& imageFile, const std::string& backgroundFrame,
                              const std::string& activeFrame, const std::string& useableFrame, int count);
    bool init(tern::SpriteBatchNode* batchNode, const std::string& backgroundFrame,
              const std::string& activeFrame, const std::string& useableFrame, int count);

    int getTotalCount() const { return totalCount_; }
    int getUseableCount() const { return useableCount_; }
    void setUseableCount(int count) { useableCount_ = count; }
    int getActiveCount() const { return activeCount_; }
    void setActiveCount(int count) { activeCount_ = count; }
    float getSpace() const { return space_; }
    void setSpace(float space) { space_ = space; }
    const tern::Point& getItemOffset() const { return itemOffset_; }
    void setItemOffset(const tern::Point& offset) { itemOffset_ = offset; }
    bool hasUseableLayer() const { return hasUseableLayer_; }

    tern::SpriteBatchNode* getBatchNode() const { return batchNode_.get(); }
    tern::Sprite* getBackground() const { return background_; }
    tern::Sprite* getActiveItem(int index) const;
    // Null without a useable layer.
    tern::Sprite* getUseableItem(int index) const;

    // Moves the background; the icons follow at the next updateScaleBar.
    void setZoScaleBarPosition(const tern::Point& position);
    // Lays the icons out from the background's position and shows each as the counts say.
    void updateScaleBar();

private:
    bool addIcons(const std::string& frame, int z, tern::Array* into);
    // Takes back what a failed initialisation put into the caller's batch node.
    void detachSprites();

    int totalCount_ = 0;
    int useableCount_ = 0;
    int activeCount_ = 0;
    float space_ = 0;
    tern::Point itemOffset_;
    tern::RefPtr<tern::SpriteBatchNode> batchNode_;
    tern::RefPtr<tern::Array> activeItems_;
    tern::RefPtr<tern::Array> useableItems_;
    tern::Sprite* background_ = nullptr;
    bool hasUseableLayer_ = false;
};
